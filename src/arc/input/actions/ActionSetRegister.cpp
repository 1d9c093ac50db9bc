/*
 * Records which action set index each input device has selected and turns these selections into
 * active flags on the sets of a list. setActivate only stores numbers; a set learns of them when
 * markActiveSets clears the flags and syncDevice raises the selected ones, so a new choice has no
 * effect on the flags before the next marking. An index of -1 stands for no selection. The Steam
 * controller change is separate: it attaches and detaches sets directly and leaves the stored
 * selections alone.
 */
#include "arc/input/actions/ActionSetRegister.h"

#include <algorithm>
#include <string>

#include "arc/ArcG.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcSteamController.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "lang/CallOut.h"
#include "lang/Error.h"

namespace arc {
namespace {

// Rejects -1 as well as a stored index that lies past the end because the list has since become
// shorter.
bool inRange(int index, const ActionSetRegister::SetList& sets) {
    return index >= 0 && static_cast<size_t>(index) < sets.size();
}

// Only raises the flag and never lowers it, so several devices can select the same set without
// undoing each other.
void markActive(int index, const ActionSetRegister::SetList& sets) {
    if (inRange(index, sets) && sets[static_cast<size_t>(index)]) sets[static_cast<size_t>(index)]->active = true;
}

}  // namespace

void ActionSetRegister::construct() {
    ArcSteamController::init();
    gamepadSets.emplace();
    steamControllerSets.emplace();
}

void ActionSetRegister::activate(int setIndex, ArcInputDevice device, int deviceID) {
    setActivate(setIndex, device, deviceID, true);
}

void ActionSetRegister::setActivate(int setIndex, ArcInputDevice device, int deviceID, bool activate) {
    // Deactivating stores -1 whichever set was selected before; setIndex is then compared only for
    // a device id of NONE, which clears the slots that hold it.
    int value = activate ? setIndex : -1;
    switch (device) {
        case ArcInputDevice::MOUSE:
            mouseSet = value;
            break;
        case ArcInputDevice::KEYBOARD:
            keyboardSet = value;
            break;
        case ArcInputDevice::GAMEPAD:
            if (deviceID == ArcInputDeviceID::NONE) {
                clearSetFromArray(setIndex, gamepadSets);
            } else if (deviceID == ArcInputDeviceID::FIRST_ACTIVE) {
                // Without a gamepad manager the id is -1, and writeSlot then drops the selection.
                writeSlot(gamepadSets, ArcG::gamepads ? ArcG::gamepads->getFirstActiveGamepadID() : -1, value);
            } else if (deviceID == ArcInputDeviceID::ALL) {
                // markSlots falls back to these slots once gamepadAllSet names no set, so choices
                // left in them would come back at that point.
                clearSetFromArray(-1, gamepadSets);
                gamepadAllSet = value;
            } else {
                writeSlot(gamepadSets, deviceID, value);
            }
            break;
        case ArcInputDevice::STEAM_CONTROLLER:
            if (deviceID == ArcInputDeviceID::NONE) {
                clearSetFromArray(setIndex, steamControllerSets);
            } else if (deviceID == ArcInputDeviceID::FIRST_ACTIVE) {
                writeSlot(steamControllerSets, ArcSteamController::getFirstActiveHandle(), value);
            } else if (deviceID == ArcInputDeviceID::ALL) {
                steamControllerAllSet = value;
                clearSetFromArray(-1, steamControllerSets);
            } else {
                writeSlot(steamControllerSets, deviceID, value);
            }
            break;
        case ArcInputDevice::ALL:
            setActivate(setIndex, ArcInputDevice::MOUSE, deviceID, activate);
            setActivate(setIndex, ArcInputDevice::KEYBOARD, deviceID, activate);
            setActivate(setIndex, ArcInputDevice::GAMEPAD, deviceID, activate);
            break;
        case ArcInputDevice::NONE:
            // The device id is passed on, so it still decides which gamepad selection is cleared;
            // mouse and keyboard are cleared regardless of it.
            setActivate(setIndex, ArcInputDevice::ALL, deviceID, false);
            break;
        default:
            break;
    }
}

void ActionSetRegister::writeSlot(std::optional<std::vector<int>>& slots, int id, int value) {
    if (id < 0) return;
    if (!slots) slots.emplace();
    auto slot = static_cast<size_t>(id);
    // The gap is filled with -1 so that ids nobody has chosen for stay unselected: writing 5 for
    // id 3 into {2} gives {2, -1, -1, 5}.
    if (slot >= slots->size()) slots->resize(slot + 1, -1);
    (*slots)[slot] = value;
}

void ActionSetRegister::markActiveSets(const SetList& sets) {
    for (const auto& set : sets) {
        // All flags must be down before the first device is synced, because the marking below can
        // only raise them.
        if (set) set->active = false;
    }
    syncDevice(ArcInputDevice::MOUSE, sets);
    syncDevice(ArcInputDevice::KEYBOARD, sets);
    syncDevice(ArcInputDevice::GAMEPAD, sets);
    syncDevice(ArcInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(ArcInputDevice device, const SetList& sets) {
    switch (device) {
        case ArcInputDevice::MOUSE:
            markActive(mouseSet, sets);
            break;
        case ArcInputDevice::KEYBOARD:
            markActive(keyboardSet, sets);
            break;
        case ArcInputDevice::GAMEPAD:
            markSlots(gamepadAllSet, gamepadSets, sets);
            break;
        case ArcInputDevice::STEAM_CONTROLLER:
            updateSteamInputs();
            markSlots(steamControllerAllSet, steamControllerSets, sets);
            break;
        default:
            break;
    }
}

void ActionSetRegister::markSlots(int allSet, const std::optional<std::vector<int>>& slots, const SetList& sets) {
    // An index for all devices that is out of range does not hide the single ones: with three
    // sets, an allSet of 4 falls through to the slots.
    if (inRange(allSet, sets)) {
        markActive(allSet, sets);
        return;
    }
    if (!slots) return;
    for (int index : *slots) markActive(index, sets);
}

void ActionSetRegister::update(const SetList& sets) {
    // A callback may add or remove sets, or destroy or drop the manager and with it this register.
    lang::CallOut guard(*this);
    guard.each(sets, [](const auto& set) {
        if (set) set->update();
    });
}

void ActionSetRegister::clearSetFromArray(int setIndex, std::optional<std::vector<int>>& slots) {
    if (!slots) return;
    for (int& slot : *slots) {
        // Clearing index 2 in {2, 0, 2} leaves {-1, 0, -1}; the list keeps its length, so the ids
        // still match their slots.
        if (setIndex == -1 || slot == setIndex) slot = -1;
    }
}

// Keeps a running sum and a sum of those sums, which makes the order count: {1, 2} ends with 3 and
// 4 and gives 4 * 256 + 3 = 1027, while {2, 1} gives 1283. An empty list gives 0, just as an
// absent one does.
int ActionSetRegister::cheapChecksum(const std::optional<std::vector<int>>& values) {
    if (!values) return 0;
    int first = 0;
    int second = 0;
    for (int value : *values) {
        // In 64 bits, so the sum cannot overflow before the remainder; C++'s % keeps the dividend's sign.
        first = static_cast<int>((static_cast<long long>(first) + value) % 255);
        second = (second + first) % 255;
    }
    // The shift is done unsigned because the second sum can be negative when the list holds -1.
    return static_cast<int>(static_cast<unsigned>(second) << 8) | first;
}

void ActionSetRegister::changeSteamControllerActionSet(int controllerHandle, int setIndex, const SetList* sets) {
    int current = ArcSteamController::getCurrentActionSet(controllerHandle);
    if (current == setIndex || !sets) return;
    if (!inRange(setIndex, *sets)) {
        // Thrown before anything is detached, so the controller stays attached to its present set.
        throw lang::Error("Action set index " + std::to_string(setIndex) + " is out of range: there are " +
                          std::to_string(sets->size()) + " action sets");
    }
    // The old set lets go of the controller before the new one takes it. This is skipped when
    // there is no current set or its index no longer lies in the list.
    if (current != -1 && inRange(current, *sets))
        (*sets)[static_cast<size_t>(current)]->attachSteamController(controllerHandle, false);
    (*sets)[static_cast<size_t>(setIndex)]->attachSteamController(controllerHandle);
}

// Drops only the per-device lists; the single indices keep their values. Marking and clearing skip
// an absent list, but a later writeSlot creates it again.
void ActionSetRegister::onDestroy() {
    gamepadSets.reset();
    steamControllerSets.reset();
}

}  // namespace arc
