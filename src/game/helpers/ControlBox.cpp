#include "game/helpers/ControlBox.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "arc/ArcG.h"
#include "arc/input/ArcInput.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SavedControls.h"
#include "lang/CallOut.h"

namespace game::helpers {

namespace {

constexpr int JUST_RELEASED = arc::ArcInput::JUST_RELEASED;
constexpr int PRESSED = arc::ArcInput::PRESSED;
constexpr int JUST_PRESSED = arc::ArcInput::JUST_PRESSED;

const char* const SAVE_KEY = "actionMap";

}  // namespace

const std::vector<std::string>& ControlBox::entryNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [entry, key] : SavedControls::defaultKeys()) list.push_back(entry);
        return list;
    }();
    return names;
}

bool ControlBox::isRequired(const std::string& entry) {
    return SavedControls::isRequired(entry);
}

std::shared_ptr<ControlBox> ControlBox::get_instance() {
    if (!_instance) _instance = lang::make<ControlBox>();
    return _instance;
}

void ControlBox::staticInit() {
    _instance = nullptr;
    _manager = nullptr;
}

void ControlBox::setupManager() {
    if (_manager) return;
    _manager = lang::make<arc::ArcActionManager>();
    get_instance()->loadControls();
    arc::ArcG::inputs->add(_manager);
}

void ControlBox::construct() {
    for (const std::string& entry : entryNames()) actionMap.emplace_back(entry, InputList());
    sigActionMapChanged = lang::make<arc::ArcSignal1<std::string>>();
    restoreDefaultControls();
}

ControlBox::InputList* ControlBox::inputsOf(const std::string& entry) {
    for (auto& [name, list] : actionMap) {
        if (name == entry) return &list;
    }
    return nullptr;
}

std::shared_ptr<arc::ArcGamepad> ControlBox::get_gamepad() const {
    auto pad = arc::ArcG::gamepads ? arc::ArcG::gamepads->getFirstActiveGamepad() : nullptr;
    if (pad) pad->set_deadZone(0.1);
    return pad;
}

void ControlBox::initGameplaySet(bool activate, bool reload) {
    if (reload) loadControls();
    moveLeft = makeAction("left", "left", PRESSED);
    moveRight = makeAction("right", "right", PRESSED);
    jump = makeAction("jump", "jump", JUST_PRESSED);
    shoot = makeAction("shoot", "shoot", JUST_PRESSED);
    pause = makeAction("pause", "pause", JUST_PRESSED);
    shootPressed = makeAction("shootPressed", "shoot", PRESSED);
    shootReleased = makeAction("shootReleased", "shoot", JUST_RELEASED);
    jumpReleased = makeAction("jumpReleased", "jump", JUST_RELEASED);
    // The gameplay set shares the latest menu set's "down"; the screens build a menu set first.
    if (!down) down = makeAction("down", "down", JUST_PRESSED);
    registerSet("gameplay", {jump, jumpReleased, shoot, moveLeft, moveRight, shootReleased, down, pause, shootPressed},
                activate);
}

void ControlBox::initMenuSet(bool activate, bool reload) {
    if (reload) loadControls();
    up = makeAction("up", "up", JUST_PRESSED);
    down = makeAction("down", "down", JUST_PRESSED);
    confirm = makeAction("confirm", "jump", JUST_PRESSED);
    cancel = makeAction("cancel", "shoot", JUST_PRESSED);
    registerSet("menu", {up, down, confirm, cancel}, activate);
}

bool ControlBox::addInputThing(const InputThing& record) {
    for (auto& [entry, list] : actionMap) {
        if (entry == record.action || !isRequired(entry)) continue;
        bool onlyInput = !list.empty() && std::all_of(list.begin(), list.end(), [&](const InputThing& bound) {
            return bound.isSameInput(record);
        });
        if (onlyInput) return false;
    }
    InputList* target = inputsOf(record.action);
    if (target && !SavedControls::holds(*target, record)) target->push_back(record);
    // The input moves out of every other entry before anyone is told, once for each removal: a listener may rewrite
    // the map, which no walk of it may then be inside of, or make the box's owner drop it (the box has no destroy).
    std::size_t removed = 0;
    for (auto& [entry, list] : actionMap) {
        if (entry == record.action) continue;
        removed += std::erase_if(list, [&](const InputThing& bound) { return bound.isSameInput(record); });
    }
    lang::CallOut guard(*this, lang::neverDestroyed);
    for (std::size_t told = 0; told < removed; ++told) sigActionMapChanged->dispatch(record.action);
    return true;
}

void ControlBox::addInputThingToAction(const InputThing& record, const Action& action, int trigger) {
    if (record.isGamepad) {
        action->addGamepad(record.inputID, trigger);
    } else {
        action->addKey(record.inputID, trigger);
    }
}

void ControlBox::restoreDefaultControls() {
    for (const auto& [entry, key] : SavedControls::defaultKeys()) *inputsOf(entry) = {InputThing{entry, key, false}};
}

void ControlBox::loadControls() {
    auto saves = SaveBox::get_instance();
    saves->setSaveSlot(SaveSlots::controls);
    if (saves->load()) {
        if (std::optional<ActionMap> stored = actionMapFromDynamic(saves->getSaveObject(SAVE_KEY))) {
            actionMap = std::move(*stored);
            return;
        }
    }
    // A first start, or a map no longer usable: the defaults, written once.
    restoreDefaultControls();
    saveControls();
}

void ControlBox::saveControls() {
    auto saves = SaveBox::get_instance();
    saves->setSaveSlot(SaveSlots::controls);
    saves->addSaveObject(SAVE_KEY, actionMapToDynamic());
    saves->save();
    // Another game's bindings stay stored when this run left its own as they were read: this game then plays with
    // those, so that a later save does not take them for a change of its own.
    lang::Dynamic stored = saves->getSaveObject(SAVE_KEY);
    if (stored == actionMapToDynamic()) return;
    if (std::optional<ActionMap> map = actionMapFromDynamic(stored)) actionMap = std::move(*map);
}

void ControlBox::addToManager(const Action& action) {
    _manager->addAction(action);
}

lang::Dynamic ControlBox::actionMapToDynamic() const {
    return SavedControls::toDynamic(actionMap);
}

std::optional<ControlBox::ActionMap> ControlBox::actionMapFromDynamic(const lang::Dynamic& value) {
    return SavedControls::fromDynamic(value);
}

ControlBox::Action ControlBox::makeAction(const std::string& name, const std::string& entry, int trigger) {
    auto action = lang::make<arc::ArcActionDigital>(name);
    if (const InputList* list = inputsOf(entry)) {
        for (const InputThing& record : *list) addInputThingToAction(record, action, trigger);
    }
    return action;
}

void ControlBox::registerSet(const std::string& name, const std::vector<Action>& actions, bool activate) {
    auto set = lang::make<arc::ArcActionSet>(name, std::optional<arc::ArcActionSet::DigitalList>(actions));
    // Every screen, level and pause builds its sets anew. The new set takes the place of the one of its name, so
    // the manager holds one set of each name however long the game runs, and the indices that select sets for the
    // devices keep naming the same places. The set replaced is dropped, not destroyed: the other set may still
    // share its "down" action.
    int index = _manager->getSetIndex(name);
    if (index == -1) {
        index = _manager->addSet(set);
    } else {
        set->active = _manager->sets[static_cast<size_t>(index)]->active;
        _manager->sets.set(static_cast<size_t>(index), set);
    }
    if (activate) _manager->activateSet(index, arc::ArcInputDevice::ALL, arc::ArcInputDeviceID::ALL);
}

}  // namespace game::helpers
