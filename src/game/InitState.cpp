#include "game/InitState.h"

#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/RatioScaleMode.h"
#include "arc/SignalFrontEnd.h"
#include "dais/filters/BlurFilter.h"
#include "dais/filters/ShaderFilter.h"
#include "dais/utils/Assets.h"
#include "game/EndingState.h"
#include "game/MenuState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/ScoreState.h"
#include "game/ZelState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/SheetBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/shaders/Scanline.h"
#include "lang/Class.h"

namespace game {

void InitState::create() {
    ArcState::create();
    // The stage music is counted through while the logos show, not when "Start Game" starts its track.
    dais::Assets::measureMusicAhead();
    installFilters();
    Reg::init();
    // The game's hooks for the whole run, held by the registry: a reset that runs this set-up again replaces them.
    Reg::hooks.disconnectAll();
    Reg::hooks += arc::ArcG::signals->postGameReset->connect([] { helpers::SheetBox::destroyInstance(); });
    helpers::SheetBox::get_instance();
    helpers::HighScoreBox::get_instance();
    Reg::hooks +=
        arc::ArcG::signals->preStateCreate->connect([](std::shared_ptr<arc::ArcState> state) { preState(state); });
    helpers::ControlBox::setupManager();
    installHandOvers();
    arc::ArcG::switchState(lang::make<ZelState>());
}

void InitState::preState(const std::shared_ptr<arc::ArcState>& state) {
    arc::ArcG::set_scaleMode(lang::make<arc::RatioScaleMode>(false));
    // Exactly the play state: a subclass keeps the sounds it has.
    if (state && typeid(*state) == typeid(PlayState) && Reg::soundBank) Reg::soundBank->loadSounds();
}

void InitState::installFilters() {
    std::vector<std::shared_ptr<dais::BitmapFilter>> filters;
    filters.push_back(lang::make<dais::ShaderFilter>(lang::make<shaders::Scanline>()));
    filters.push_back(lang::make<dais::BlurFilter>(1.0, 1.0, 1));
    arc::ArcG::game->setFilters(filters);
    arc::ArcG::game->filtersEnabled = false;
}

void InitState::installHandOvers() {
    PlayState::makeMenu = [] { return std::static_pointer_cast<arc::ArcState>(lang::make<MenuState>()); };
    helpers::levelstuff::LevelManager::makeScoreEntry = [](int score, int combo, lang::Callback<void()> onDone) {
        return std::static_pointer_cast<arc::ArcState>(lang::make<ScoreState>(score, combo, true, onDone));
    };
    helpers::levelstuff::LevelManager::makeEnding = [](int score, int combo) {
        return std::static_pointer_cast<arc::ArcState>(lang::make<EndingState>(score, combo));
    };
}

}  // namespace game
