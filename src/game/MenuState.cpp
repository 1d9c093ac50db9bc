#include "game/MenuState.h"

#include <cmath>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/text/ArcText.h"
#include "dais/utils/Assets.h"
#include "game/CharacterSelectState.h"
#include "game/PlayState.h"
#include "game/Reg.h"
#include "game/RemapState.h"
#include "game/ScoreState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SaveSlots.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/gui/MenuBox.h"
#include "keel/System.h"

namespace game {

using Callback = helpers::gui::MenuItem::Callback;

namespace {
constexpr const char* BACKDROP = "assets/images/bg.png";
constexpr const char* FRONT_BACKDROP = "assets/images/bg2.png";
/// The sound entry's values, "ON" then "OFF".
constexpr int SOUND_ON = 0;
constexpr int SOUND_OFF = 1;
/// One step of the engine's volume keys.
constexpr double VOLUME_STEP = 0.1;

/// Whether the engine's volume is down to nothing: its keys leave a rounding remainder at the bottom, where its
/// overlay shows no bar either.
bool volumeDown(double volume) {
    return volume < VOLUME_STEP / 2;
}

/// Whether what the game plays is heard: the game's sound switch is on and the engine is neither muted nor at
/// volume 0 (its keys and its saved settings set both).
bool soundHeard() {
    const auto& front = arc::ArcG::sound;
    return Reg::soundEnabled && front && !front->muted && !volumeDown(front->get_volume());
}

/// Undoes what keeps the engine silent as its own keys would, so that its overlay shows the change and then saves
/// it with the volume: from volume 0 one step up (which unmutes too), else out of mute.
void unsilenceEngine() {
    const auto& front = arc::ArcG::sound;
    if (!front) return;
    if (volumeDown(front->get_volume())) {
        front->changeVolume(VOLUME_STEP);
    } else if (front->muted) {
        front->toggleMuted();
    }
}
}  // namespace

void MenuState::decodeBackdropsAhead() {
    dais::Assets::decodeAhead({BACKDROP, FRONT_BACKDROP});
}

void MenuState::create() {
    ArcState::create();
    if (arc::ArcG::get_mouse()) arc::ArcG::get_mouse()->set_visible(false);
    arc::ArcG::autoPause = false;
    readCompletionFlag();

    _controlBox = helpers::ControlBox::get_instance();
    _controlBox->initMenuSet();

    _background = lang::make<arc::ArcBackdrop>(std::string(BACKDROP), -10, 0);
    _background->velocity->set_x(-20);
    _background2 = lang::make<arc::ArcBackdrop>(std::string(FRONT_BACKDROP), -30, 0);
    _background->set_x(_background->get_x() + 32);
    _background2->velocity->set_x(-30);
    add(_background);
    add(_background2);

    _logo = lang::make<arc::ArcSprite>();
    _logo->loadGraphic(std::string("assets/images/logo.png"));
    _logo->set_x(std::floor(arc::ArcG::width / 2.0 - _logo->get_width() / 2.0));
    _logo->set_y(32);
    add(_logo);

    _menu = lang::make<helpers::gui::MenuBox>(this);
    _menu->setCursor(lang::make<arc::ArcText>(0, 0, 0, std::string(">")));
    auto* controls = _controlBox.get();
    using Control = helpers::gui::MenuBox::Control;
    _menu->setControls(Control::of(controls, [controls] { return controls->up->triggered; }),
                       Control::of(controls, [controls] { return controls->down->triggered; }),
                       Control::of(controls, [controls] { return controls->confirm->triggered; }),
                       Control::of(controls, [controls] { return controls->cancel->triggered; }));
    _menu->addItem("Start Game", Callback::bind(this, &MenuState::startGame));
    _menu->addItem("High Scores", Callback::bind(this, &MenuState::showScores));
    _soundEntry =
        _menu->addValueItem({lang::Dynamic("ON"), lang::Dynamic("OFF")}, Callback::bind(this, &MenuState::toggleSound),
                            "Sound: ", "", soundHeard() ? SOUND_ON : SOUND_OFF);
    const bool full = arc::ArcG::get_fullscreen();
    _menu->addValueItem({lang::Dynamic(full ? "ON" : "OFF"), lang::Dynamic(full ? "OFF" : "ON")},
                        Callback::bind(this, &MenuState::toggleFullscreen), "Fullscreen: ", "", 0);
    _menu->addItem("Remap Controls", Callback::bind(this, &MenuState::remapControls));
    _menu->addItem("Quit Game", Callback::bind(this, &MenuState::quitGame));
    _menu->positionBox(arc::ArcG::width / 2.0, _logo->get_y() + _logo->get_height() + 24);
    add(_menu);
    _menu->flyInOptions();

    auto version = lang::make<arc::ArcText>(arc::ArcG::width, arc::ArcG::height, 0, std::string(VERSION));
    version->set_font(std::string("assets/fonts/ARCADE_N.TTF"));
    version->set_x(version->get_x() - (version->get_width() + 4));
    version->set_y(version->get_y() - (version->get_height() + 2));
    add(version);
}

void MenuState::readCompletionFlag() {
    auto saveBox = helpers::SaveBox::get_instance();
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    if (saveBox->load()) {
        const lang::Dynamic beat = saveBox->getSaveObject("beat");
        if (!beat.isNull()) {
            Reg::gameBeaten = beat.toString() == "true";
            return;
        }
    }
    saveBox->setSaveSlot(helpers::SaveSlots::game);
    saveBox->addSaveObject("beat", lang::Dynamic(false));
    saveBox->save();
    Reg::gameBeaten = false;
}

void MenuState::update(double elapsed) {
    // The engine's mute and volume keys work on this screen too, before the state's step.
    showSoundAsHeard();
    if (_inputDelay > 0) {
        _inputDelay -= elapsed;
        return;
    }
    ArcState::update(elapsed);
}

void MenuState::startGame(const lang::Dynamic&) {
    PlayState::decodeBackdropAhead();
    if (Reg::gameBeaten) {
        arc::ArcG::switchState(lang::make<CharacterSelectState>());
    } else {
        arc::ArcG::switchState(lang::make<PlayState>(PlayerTypes::Health, true));
    }
}

void MenuState::showScores(const lang::Dynamic&) {
    arc::ArcG::switchState(lang::make<ScoreState>(-1, -1, false, nullptr));
}

void MenuState::toggleSound(const lang::Dynamic& value) {
    const bool on = value.toString() == "ON";
    // The entry shows what is heard, so a value that agrees with it (the entry's start) changes nothing.
    if (on == soundHeard()) return;
    const bool wasOn = Reg::soundEnabled;
    Reg::soundEnabled = on;
    if (!on) return;
    unsilenceEngine();
    // The entry's blip came while the game's sound was still off: turning it on is heard with a blip of its own.
    if (!wasOn && Reg::soundBank) Reg::soundBank->playSound("blip");
}

void MenuState::showSoundAsHeard() {
    if (_soundEntry) _soundEntry->showValueAt(soundHeard() ? SOUND_ON : SOUND_OFF);
}

void MenuState::toggleFullscreen(const lang::Dynamic& value) {
    arc::ArcG::set_fullscreen(value.toString() == "ON");
}

void MenuState::toggleScanlines(const lang::Dynamic& value) {
    arc::ArcG::game->filtersEnabled = value.toString() == "ON";
}

void MenuState::remapControls(const lang::Dynamic&) {
    arc::ArcG::switchState(lang::make<RemapState>());
}

void MenuState::quitGame(const lang::Dynamic&) {
    keel::System::end(0);
}

void MenuState::onDestroy() {
    _background = nullptr;
    _background2 = nullptr;
    _logo = nullptr;
    _menu = nullptr;
    _soundEntry = nullptr;
    _controlBox = nullptr;
    ArcState::onDestroy();
}

}  // namespace game
