/*
 * Builds a pause menu on the first opening and connects its entries to closing the overlay or
 * signalling an exit. The controls are fetched before the menu is built, since the menu's checks
 * read them, and are set up again on later openings. Each update first shows or hides the panel
 * according to the shoot control, then runs the base update.
 */
#include "game/substates/PauseSubState.h"

#include <utility>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/text/ArcText.h"
#include "arc/util/ArcSignal.h"
#include "game/PlayState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/Controller.h"
#include "game/helpers/gui/MenuBox.h"
#include "lang/OwnerLink.h"

namespace game::substates {

void PauseSubState::construct(arc::ArcState* parent) {
    ArcSubState::construct(0);
    _parent = lang::ownerLink(parent, "A pause menu's parent");
    sigPickedExit = lang::make<arc::ArcSignal0>();
}

void PauseSubState::create() {
    ArcSubState::create();
    useMenuControls();
    // A callback set before the first opening is kept, and then onOpen is not run by the opening
    // itself.
    if (!openCallback) openCallback = lang::Callback<void()>::bind(this, &PauseSubState::onOpen);

    _bg = lang::make<arc::ArcSprite>(0, 0);
    _bg->loadGraphic(std::string("assets/images/gui/pausebg.png"));
    _bg->scrollFactor->set(0, 0);
    _bg->screenCenter();

    _title = lang::make<arc::ArcText>(0, 0, 0, std::string("Pause"), 16, true);
    _title->setFormat(std::string("assets/fonts/ARCADE_N.TTF"), 16);
    _title->screenCenter();
    // Must follow screenCenter, which also sets y; the title then sits 8 px below the panel's top
    // edge.
    _title->set_y(_bg->get_y() + 8);
    _title->scrollFactor->set(0, 0);
    add(_bg);
    add(_title);

    _menu = lang::make<helpers::gui::MenuBox>(this);
    auto* controls = _controlBox.get();
    using Control = helpers::gui::MenuBox::Control;
    // The checks hold the pointer taken above, not the _controlBox field, but look up each action
    // when called, so an action replaced by initMenuSet is the one they read.
    _menu->setControls(Control::of(controls, [controls] { return controls->up->triggered; }),
                       Control::of(controls, [controls] { return controls->down->triggered; }),
                       Control::of(controls, [controls] { return controls->confirm->triggered; }),
                       Control::of(controls, [controls] { return controls->cancel->triggered; }));
    _menu->addItem("Resume", helpers::gui::MenuItem::Callback::bind(this, &PauseSubState::resumeGame));
    _menu->addItem("Quit", helpers::gui::MenuItem::Callback::bind(this, &PauseSubState::quitGame));
    // The menu is placed 40 px below the panel's top: 8 for the title and 32 more.
    _menu->positionBox(arc::ArcG::width / 2.0, _title->get_y() + 32);
    add(_menu);
}

void PauseSubState::onOpen() {
    showThings();
    useMenuControls();
}

void PauseSubState::useMenuControls() {
    _controlBox = helpers::ControlBox::get_instance();
    _controlBox->initMenuSet();
}

void PauseSubState::update(double elapsed) {
    if (helpers::Controller::pressedShoot()) {
        hideThings();
    } else if (helpers::Controller::justReleasedShoot()) {
        showThings();
    }
    ArcSubState::update(elapsed);
}

void PauseSubState::onDestroy() {
    // The signal is shared and may outlive this menu, so its listeners are removed here.
    if (sigPickedExit) sigPickedExit->removeAll();
    _controlBox = nullptr;
    _bg = nullptr;
    _title = nullptr;
    _menu = nullptr;
    _parent.reset();
    ArcSubState::onDestroy();
}

// The null checks let this run before create has built the panel or after onDestroy has dropped
// it.
void PauseSubState::showThings() {
    if (_bg) _bg->set_visible(true);
    if (_title) _title->set_visible(true);
}

void PauseSubState::hideThings() {
    if (_bg) _bg->set_visible(false);
    if (_title) _title->set_visible(false);
}

void PauseSubState::resumeGame(const lang::Dynamic&) {
    close();
}

// Only tells the listeners; it does not close the overlay itself.
void PauseSubState::quitGame(const lang::Dynamic&) {
    sigPickedExit->dispatch();
}

void PauseSubState::restartStage() {
    // Only emptied, the slot would leave the track playing on its own under the one the new stage starts.
    if (auto music = std::exchange(arc::ArcG::sound->music, nullptr)) {
        music->stop();
        music->set_group(nullptr);
    }
    // Nothing is restarted when the parent is already gone or is not a PlayState.
    if (auto play = std::dynamic_pointer_cast<PlayState>(_parent.lock())) play->restartCurrentStage();
}

}  // namespace game::substates
