#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

class ArcActionSet;

/// Which set index is selected for which device: the mouse, the keyboard, every gamepad or one gamepad by id,
/// every Steam controller or one by handle. It holds positions in the manager's list, never sets: removing a set
/// shifts the meaning of the positions behind it. Indices are stored unchecked and range-checked when read.
class ActionSetRegister : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ActionSetRegister";
    using SetList = lang::WalkList<std::shared_ptr<ArcActionSet>>;

    ActionSetRegister() = default;

protected:
    friend struct lang::MakeAccess;
    /// Starts the Steam layer's controller list; nothing is selected.
    void construct();

public:
    int mouseSet = -1;
    int keyboardSet = -1;
    int gamepadAllSet = -1;
    int steamControllerAllSet = -1;
    /// Per gamepad id; -1 for none. None after `destroy`.
    std::optional<std::vector<int>> gamepadSets;
    std::optional<std::vector<int>> steamControllerSets;

    /// Selects the set for the device kind and id.
    void activate(int setIndex, ArcInputDevice device, int deviceID = ArcInputDeviceID::FIRST_ACTIVE);
    /// Selects the set (or, with `activate` false, nothing) for the device kind and id. ALL covers mouse, keyboard
    /// and gamepads; NONE deselects for ALL; a gamepad id of ALL also wipes every per-gamepad choice, and NONE
    /// clears exactly the gamepads that held the index.
    void setActivate(int setIndex, ArcInputDevice device, int deviceID = ArcInputDeviceID::FIRST_ACTIVE,
                     bool activate = true);
    /// Every set inactive, then the sets selected for mouse, keyboard, gamepads and Steam controllers active. A
    /// selection for all gamepads hides the per-gamepad ones.
    void markActiveSets(const SetList& sets);
    void syncDevice(ArcInputDevice device, const SetList& sets);
    /// Updates every set in list order, active or not (an inactive one returns at once).
    void update(const SetList& sets);
    /// Every slot holding the index (every slot for -1) becomes -1.
    static void clearSetFromArray(int setIndex, std::optional<std::vector<int>>& slots);
    /// A Fletcher-16 sum of the list; 0 for none.
    static int cheapChecksum(const std::optional<std::vector<int>>& values);
    /// Moves a Steam controller to the set at `setIndex`; throws lang::Error when `setIndex` names no set of the
    /// list (it is neither the controller's current set nor -1).
    void changeSteamControllerActionSet(int controllerHandle, int setIndex, const SetList* sets);
    // Where a Steam library would plug in; without one they do nothing.
    void             updateSteam() {}
    void             updateSteamInputs() {}
    void             updateDigitalActionOrigins() {}
    void             updateAnalogActionOrigins() {}
    std::vector<int> updateSteamOrigins() { return {}; }
    void             onDestroy() override;

private:
    /// Writes `value` into the slot of `id`, growing the list with -1 as needed; a negative id writes nothing.
    static void writeSlot(std::optional<std::vector<int>>& slots, int id, int value);
    static void markSlots(int allSet, const std::optional<std::vector<int>>& slots, const SetList& sets);
};

}  // namespace arc
