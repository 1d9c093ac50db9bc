/*
 * Holds an ordered list of action sets and keeps it in step with a register that maps devices to
 * positions in that list. The methods that add, remove or select finish with `onChange`, which has
 * the register mark the active sets again; `update` then hands the list to the register for
 * evaluation. Gamepad and Steam events are passed on as device signals, and a state switch removes
 * sets as the reset policy tells. `construct` hooks up the listeners, and `stopListening` takes
 * them away on destroy and in the destructor.
 */
#include "arc/input/actions/ArcActionManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/input/actions/ActionSetRegister.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcSteamController.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

using Json = nlohmann::ordered_json;

// An absent list gives an empty array, so the exported member is an array in either case.
Json actionNames(const auto& list) {
    Json names = Json::array();
    if (list) {
        for (const auto& action : *list) names.push_back(action->name);
    }
    return names;
}

std::string lowerModelName(const ArcGamepad& gamepad) {
    std::string name = toString(gamepad.get_model());
    // The model names are ASCII; lower-cased whatever the process locale.
    for (char& c : name) {
        // Shifts a capital by the distance between the two alphabets: 'X' (88) - 65 + 97 gives 'x'
        // (120). Other characters stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace

void ArcActionManager::construct() {
    resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;
    defaultSet = nullptr;
    sets.clear();
    register_ = lang::make<ActionSetRegister>();
    deviceConnected = lang::make<DeviceSignal>();
    deviceDisconnected = lang::make<DeviceSignal>();
    inputsChanged = lang::make<SetsSignal>();
    // Comes after the signals are made, because the handlers dispatch through them without a null
    // check.
    listen();
    // The hooks are static, one for the whole process: a manager constructed later replaces the
    // binding of an earlier one.
    ArcSteamController::onControllerConnect =
        ArcSteamController::Hook::bind(this, &ArcActionManager::updateSteamControllers);
    ArcSteamController::onOriginUpdate = ArcSteamController::Hook::bind(this, &ArcActionManager::updateSteamOrigins);
}

ArcActionManager::~ArcActionManager() {
    stopListening();
}

// Runs once, from `construct`. A gamepad manager or signal front end that is null at that moment
// is not connected later, so both have to exist before this manager is made.
void ArcActionManager::listen() {
    using GamepadListener = ArcSignal1<std::shared_ptr<ArcGamepad>>::Listener;
    if (ArcG::gamepads) {
        _listening +=
            ArcG::gamepads->deviceConnected->connect(GamepadListener::bind(this, &ArcActionManager::onDeviceConnected));
        _listening += ArcG::gamepads->deviceDisconnected->connect(
            GamepadListener::bind(this, &ArcActionManager::onDeviceDisconnected));
    }
    if (ArcG::signals) {
        _listening += ArcG::signals->preStateSwitch->connect(
            ArcSignal0::Listener::bind(this, &ArcActionManager::onStateSwitched));
    }
}

// Runs from `onDestroy` and again from the destructor, so it has to be repeatable: the second time
// the hooks no longer match and stay untouched.
void ArcActionManager::stopListening() {
    _listening.disconnectAll();
    // The Steam hooks call this manager by address: they must not outlive it.
    if (ArcSteamController::onControllerConnect ==
        ArcSteamController::Hook::bind(this, &ArcActionManager::updateSteamControllers)) {
        // Cleared only while it is still this manager's binding; another manager may have set its
        // own since, and that one must stay.
        ArcSteamController::onControllerConnect = nullptr;
    }
    if (ArcSteamController::onOriginUpdate ==
        ArcSteamController::Hook::bind(this, &ArcActionManager::updateSteamOrigins)) {
        ArcSteamController::onOriginUpdate = nullptr;
    }
}

// sets

int ArcActionManager::addSet(const std::shared_ptr<ArcActionSet>& set) {
    // Compared by pointer, not by name: two different sets called the same are both accepted, and
    // `getSetIndex` then finds the earlier one.
    if (!set || std::find(sets.begin(), sets.end(), set) != sets.end()) return -1;
    sets.push_back(set);
    onChange();
    return static_cast<int>(sets.size()) - 1;
}

bool ArcActionManager::removeSet(std::shared_ptr<ArcActionSet> set, bool destroy) {
    auto found = std::find(sets.begin(), sets.end(), set);
    if (!set || found == sets.end()) return false;
    // The sets behind it move down by one, so an index a caller kept from `addSet` may name
    // another set afterwards: with three sets, removing index 0 turns 2 into 1.
    sets.erase(found);
    // Destroyed only after it has left the list, so code run by its destroy no longer finds it
    // here.
    if (destroy) ArcDestroyUtil::destroy(set);
    onChange();
    return true;
}

std::shared_ptr<ArcActionSet> ArcActionManager::getSet(int index) const {
    // The lookups answer -1 for "none"; taking it here as null lets their results be passed in
    // unchecked.
    if (index < 0 || static_cast<size_t>(index) >= sets.size()) return nullptr;
    return sets[static_cast<size_t>(index)];
}

int ArcActionManager::getSetIndex(const std::string& name) const {
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string ArcActionManager::getSetName(int index) const {
    auto set = getSet(index);
    return set ? set->name : "";
}

// actions

bool ArcActionManager::addAction(const std::shared_ptr<ArcAction>& action, int setIndex) {
    // Done before `setIndex` is looked at, so the very first action finds a set at the default
    // index 0.
    if (sets.empty()) {
        defaultSet = lang::make<ArcActionSet>("default");
        // The list was empty, so `addSet` returns 0 and the new set is selected under that index.
        activateSet(addSet(defaultSet), ArcInputDevice::ALL, ArcInputDeviceID::ALL);
    }
    auto set = getSet(setIndex);
    bool added = set && set->add(action);
    onChange();
    return added;
}

bool ArcActionManager::addActions(const std::vector<std::shared_ptr<ArcAction>>& actions, int setIndex) {
    bool all = true;
    for (const auto& action : actions) {
        // Goes on after a refusal: of three actions with the second refused, the first and third
        // are still added and the result is false.
        if (!addAction(action, setIndex)) all = false;
    }
    return all;
}

bool ArcActionManager::removeAction(const std::shared_ptr<ArcAction>& action, int setIndex) {
    auto set = getSet(setIndex);
    bool removed = set && set->remove(action);
    onChange();
    return removed;
}

// selection

void ArcActionManager::activateSet(int setIndex, ArcInputDevice device, int deviceID) {
    if (register_) register_->activate(setIndex, device, deviceID);
    onChange();
}

void ArcActionManager::deactivateSet(int setIndex, int deviceID) {
    // Deselecting is an activation for the device kind NONE; the register picks the selections to
    // clear from the index and the device ID.
    if (register_) register_->activate(setIndex, ArcInputDevice::NONE, deviceID);
    onChange();
}

// Reads the register's selections: one index each for mouse and keyboard, and for gamepads and
// Steam controllers a list of slots plus an "all" index that goes before the slot of a concrete
// ID. With `gamepadAllSet` 2 and `gamepadSets` [0, 1], gamepad 1 gets set 2; with `gamepadAllSet`
// -1 it gets set 1.
std::shared_ptr<ArcActionSet> ArcActionManager::getSetActivatedForDevice(ArcInputDevice device, int deviceID) const {
    if (!register_) return nullptr;
    const ActionSetRegister& r = *register_;
    // An absent list, a negative ID or one past the end gives -1, which `getSet` turns into null
    // at the end.
    auto                     slot = [](const std::optional<std::vector<int>>& slots, int id) {
        bool inList = slots && id >= 0 && static_cast<size_t>(id) < slots->size();
        return inList ? (*slots)[static_cast<size_t>(id)] : -1;
    };
    int index = -1;
    switch (device) {
        case ArcInputDevice::MOUSE:
            index = r.mouseSet;
            break;
        case ArcInputDevice::KEYBOARD:
            index = r.keyboardSet;
            break;
        case ArcInputDevice::GAMEPAD:
            if (deviceID == ArcInputDeviceID::NONE) return nullptr;
            if (deviceID == ArcInputDeviceID::ALL) {
                index = r.gamepadAllSet;
            } else if (deviceID == ArcInputDeviceID::FIRST_ACTIVE) {
                index = slot(r.gamepadSets, ArcG::gamepads ? ArcG::gamepads->getFirstActiveGamepadID() : -1);
            } else {
                index = r.gamepadAllSet != -1 ? r.gamepadAllSet : slot(r.gamepadSets, deviceID);
            }
            break;
        case ArcInputDevice::STEAM_CONTROLLER:
            if (deviceID == ArcInputDeviceID::NONE) return nullptr;
            if (deviceID == ArcInputDeviceID::ALL) {
                index = r.steamControllerAllSet;
            } else {
                index = r.steamControllerAllSet != -1 ? r.steamControllerAllSet : slot(r.steamControllerSets, deviceID);
            }
            break;
        case ArcInputDevice::ALL:
            // The kind ALL is answered from the gamepads' "all" index, and only for the ID ALL;
            // another ID gives null.
            index = deviceID == ArcInputDeviceID::ALL ? r.gamepadAllSet : -1;
            break;
        default:
            break;
    }
    return getSet(index);
}

// input manager

void ArcActionManager::update() {
    // The register is null after destroy, so a late update does nothing.
    if (register_) register_->update(sets);
}

void ArcActionManager::onDestroy() {
    stopListening();
    // The manager is destroyed already, so the walk goes to its end: a set's destroy is its own to override, and may
    // take sets out, which skips no other, or make the manager's owner drop it, which lets the destroy finish.
    lang::CallOut guard(*this);
    guard.each(
        sets, [](ArcActionSet& set) { set.destroy(); }, lang::Added::Step);
    sets.clear();
    defaultSet = nullptr;
    // Dropped last, so that a set's destroy calling back into the manager still finds it. From
    // here on selecting, marking and updating do nothing.
    register_ = ArcDestroyUtil::destroy(register_);
}

void ArcActionManager::onChange() {
    if (register_) register_->markActiveSets(sets);
}

// JSON

std::string ArcActionManager::exportToJson() const {
    Json list = Json::array();
    for (const auto& set : sets) {
        Json record = Json::object();
        // The ordered JSON type writes members as they were inserted, so the order of these lines
        // is the order in the text.
        record["name"] = set->name;
        record["analogActions"] = actionNames(set->analogActions);
        record["digitalActions"] = actionNames(set->digitalActions);
        list.push_back(std::move(record));
    }
    Json data = Json::object();
    data["actionSets"] = std::move(list);
    return data.dump(1, '\t');
}

int ArcActionManager::initFromJson(const nlohmann::ordered_json&     data,
                                   const ArcActionDigital::Callback& digitalCallback,
                                   const ArcActionAnalog::Callback&  analogCallback) {
    if (!data.is_object()) return 0;
    auto found = data.find("actionSets");
    if (found == data.end() || !found->is_array()) return 0;
    int count = 0;
    for (const auto& entry : *found) {
        auto set = ArcActionSet::fromJson(entry, digitalCallback, analogCallback);
        // An unusable entry is passed over and the rest are still read: three entries with a
        // nameless second one give 2.
        if (set && addSet(set) != -1) ++count;
    }
    onChange();
    return count;
}

// listeners

void ArcActionManager::onDeviceConnected(std::shared_ptr<ArcGamepad> gamepad) {
    if (!gamepad) return;
    deviceConnected->dispatch(ArcInputDevice::GAMEPAD, gamepad->id, lowerModelName(*gamepad));
}

void ArcActionManager::onDeviceDisconnected(std::shared_ptr<ArcGamepad> gamepad) {
    if (!gamepad) return;
    // Reported only when an active set serves this gamepad, be it through its own slot or the
    // "all" index.
    auto set = getSetActivatedForDevice(ArcInputDevice::GAMEPAD, gamepad->id);
    if (set && set->active)
        deviceDisconnected->dispatch(ArcInputDevice::GAMEPAD, gamepad->id, lowerModelName(*gamepad));
}

void ArcActionManager::onStateSwitched() {
    switch (resetOnStateSwitch) {
        case ResetPolicy::NONE:
            // Returns instead of breaking, because the default set stays in the list and
            // `defaultSet` must go on naming it.
            return;
        // Each round takes out the front set, so the loop ends with an empty list.
        case ResetPolicy::ALL_SETS:
            while (!sets.empty()) removeSet(sets.front(), true);
            break;
        case ResetPolicy::DEFAULT_SET_ONLY:
            if (defaultSet) removeSet(defaultSet, true);
            break;
    }
    // Both removing policies end here; a pointer left behind would keep a destroyed set alive.
    defaultSet = nullptr;
}

void ArcActionManager::onSteamConnected(int handle) {
    if (!register_) return;
    // An "all" selection covers the new handle, so it is selected again as a whole; otherwise only
    // the handle's own set is selected again, if it is active.
    if (register_->steamControllerAllSet != -1) {
        activateSet(register_->steamControllerAllSet, ArcInputDevice::STEAM_CONTROLLER, ArcInputDeviceID::ALL);
    } else if (auto set = getSetActivatedForDevice(ArcInputDevice::STEAM_CONTROLLER, handle); set && set->active) {
        activateSet(getSetIndex(set->name), ArcInputDevice::STEAM_CONTROLLER, handle);
    }
    // Goes out whether or not a set serves the handle.
    deviceConnected->dispatch(ArcInputDevice::STEAM_CONTROLLER, handle, "");
}

void ArcActionManager::onSteamDisconnected(int handle) {
    // Negative numbers are special IDs, such as -2 for the first active controller, and name no
    // single one that could have gone.
    if (handle < 0) return;
    auto set = getSetActivatedForDevice(ArcInputDevice::STEAM_CONTROLLER, handle);
    if (set && set->active) deviceDisconnected->dispatch(ArcInputDevice::STEAM_CONTROLLER, handle, "");
}

}  // namespace arc
