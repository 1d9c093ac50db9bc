/*
 * Shows the control box's action map as a menu and changes it one input at a time. Choosing an
 * action opens the single prompt substate; its `sigRemapped` signal brings the input to
 * `processRemap`, which offers it to the control box and rewrites the entry from the stored map.
 * The labels hold no state of their own, so each change goes to the control box first and to the
 * text second.
 */
#include "game/RemapState.h"

#include "arc/ArcG.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/util/ArcSignal.h"
#include "game/MenuState.h"
#include "game/Reg.h"
#include "game/RemapSubState.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/gui/MenuBox.h"

namespace game {
namespace {

using helpers::ControlBox;
using Callback = helpers::gui::MenuItem::Callback;

}  // namespace

void RemapState::construct() {
    ArcState::construct(0);
    _inputDelay = 0.1;
}

void RemapState::create() {
    ArcState::create();
    _menuMap.clear();
    // The same prompt is opened for every remap, so closing it must not destroy it: its
    // `onDestroy` empties `sigRemapped` and would cut the listener connected below.
    destroySubStates = false;
    _subRemap = lang::make<RemapSubState>();
    _listening += _subRemap->sigRemapped->connect(this, &RemapState::processRemap);

    auto controls = ControlBox::get_instance();
    controls->initMenuSet();
    controls->initGameplaySet(false);
    // The control box outlives every screen: the connection leaves no listener of this one behind.
    _listening += controls->sigActionMapChanged->connect(this, &RemapState::regenerateMenuLabels);

    _menu = lang::make<helpers::gui::MenuBox>(this);
    auto* box = controls.get();
    using Control = helpers::gui::MenuBox::Control;
    // Each control looks up its action in the control box when it is asked, not now, so action
    // objects replaced later are still the ones read.
    _menu->setControls(Control::of(box, [box] { return box->up->triggered; }),
                       Control::of(box, [box] { return box->down->triggered; }),
                       Control::of(box, [box] { return box->confirm->triggered; }),
                       Control::of(box, [box] { return box->cancel->triggered; }));
    for (const char* name : ACTIONS) {
        const std::string action = name;
        _menuMap[action] = _menu->addItem(
            labelFor(action, ""), Callback::of(this, [this, action](const lang::Dynamic&) { remapAction(action); }));
    }
    _menu->addItem("Restore Defaults", Callback::bind(this, &RemapState::restoreDefaults));
    _menu->addItem("Save and Exit", Callback::bind(this, &RemapState::saveAndExit));
    // Placed after the last `addItem`, so the height is that of the full menu: 100 pixels on a
    // screen of 240 give a top of 120 - 50 = 70.
    _menu->positionBox(arc::ArcG::width * 0.5, arc::ArcG::height * 0.5 - _menu->get_height() * 0.5);
    add(_menu);
}

std::string RemapState::labelFor(const std::string& action, const std::string& padPrefix) {
    std::string label = action + ": ";
    // A map read from an old or edited save may lack an action: it shows no inputs.
    if (const auto* inputs = ControlBox::get_instance()->inputsOf(action)) {
        for (const auto& thing : *inputs) {
            const auto& names = thing.isGamepad ? arc::ArcGamepadInputID::toStringMap() : arc::ArcKey::toStringMap();
            auto        found = names.find(thing.inputID);
            // With a prefix, a gamepad input without a name shows its number, 42 as "PAD_42";
            // without one, an unnamed input is left out, as an unnamed key is.
            if (thing.isGamepad && !padPrefix.empty()) {
                label += padPrefix + (found != names.end() ? found->second : std::to_string(thing.inputID)) + ",";
            } else if (found != names.end()) {
                label += found->second + ",";
            }
        }
    }
    // Drops the comma after the last input. An action without inputs ends in ": " and stays as it
    // is.
    if (!label.empty() && label.back() == ',') label.pop_back();
    return label;
}

void RemapState::update(double elapsed) {
    // The base update waits too. With steps of 0.04 the delay goes 0.06, 0.02, -0.02, and the
    // fourth call is the first to reach the menu.
    if (_inputDelay > 0) {
        _inputDelay -= elapsed;
        return;
    }
    ArcState::update(elapsed);
}

void RemapState::remapAction(const std::string& action) {
    // Set before each opening, because the prompt builds its text from it and clears it on
    // closing.
    _subRemap->currentAction = action;
    openSubState(_subRemap);
}

void RemapState::processRemap(std::string action, int inputID, bool isGamepad) {
    // Refused when it would leave a menu action without any input; the entries stay as they are then.
    if (!ControlBox::get_instance()->addInputThing({action, inputID, isGamepad})) return;
    if (Reg::soundBank) Reg::soundBank->playSound("select", true);
    generateMenuLabelForAction(action);
}

void RemapState::generateMenuLabelForAction(const std::string& action) {
    auto entry = _menuMap.find(action);
    // The control box's map may hold actions that have no entry in this menu; they are passed
    // over.
    if (entry == _menuMap.end() || !entry->second) return;
    entry->second->forceValue(lang::Dynamic(labelFor(action, "PAD_")));
}

// The argument is ignored and the whole map is gone through; an action absent from the map keeps
// its old text.
void RemapState::regenerateMenuLabels(std::string) {
    for (const auto& [action, inputs] : ControlBox::get_instance()->actionMap) generateMenuLabelForAction(action);
}

void RemapState::restoreDefaults(const lang::Dynamic&) {
    ControlBox::get_instance()->restoreDefaultControls();
    regenerateMenuLabels("");
}

void RemapState::saveAndExit(const lang::Dynamic&) {
    ControlBox::get_instance()->saveControls();
    arc::ArcG::switchState(lang::make<MenuState>());
}

void RemapState::onDestroy() {
    _listening.disconnectAll();
    // With `destroySubStates` off, the prompt is this screen's to destroy.
    if (_subRemap) _subRemap->destroy();
    _subRemap = nullptr;
    _menu = nullptr;
    _menuMap.clear();
    ArcState::onDestroy();
}

}  // namespace game
