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
    _menu->addValueItem({lang::Dynamic("ON"), lang::Dynamic("OFF")}, Callback::bind(this, &MenuState::toggleSound),
                        "Sound: ", "", Reg::soundEnabled ? 0 : 1);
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
    const bool wasOn = Reg::soundEnabled;
    Reg::soundEnabled = value.toString() == "ON";
    // The entry's blip came while sound was still off: turning it on is heard with a blip of its own.
    if (Reg::soundEnabled && !wasOn && Reg::soundBank) Reg::soundBank->playSound("blip");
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
    _controlBox = nullptr;
    ArcState::onDestroy();
}

}  // namespace game
