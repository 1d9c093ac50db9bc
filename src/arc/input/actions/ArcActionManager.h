#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "arc/input/IArcInputManager.h"
#include "arc/input/actions/ArcActionAnalog.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/input/actions/ResetPolicy.h"
#include "arc/util/ArcSignal.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

class ActionSetRegister;
class ArcAction;
class ArcActionSet;
class ArcGamepad;

/// The input manager of named actions. It owns an ordered list of action sets, remembers (in `register_`) which
/// set is selected for which device, keeps exactly the selected sets active and, once per step, lets the active
/// sets evaluate their actions. Its owner registers it in `ArcG::inputs` after the keyboard, mouse and gamepads,
/// so actions see the device states of the same step: `ArcG::inputs->add(make<ArcActionManager>())`.
///
/// Set indices that name no set give null, "", -1 or false; nothing here throws but a Steam set change to a set
/// that does not exist.
class ArcActionManager : public lang::Object, public IArcInputManager {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionManager";
    using SetList = lang::WalkList<std::shared_ptr<ArcActionSet>>;
    using DeviceSignal = ArcSignal3<ArcInputDevice, int, std::string>;
    using SetsSignal = ArcSignal1<SetList>;

    ArcActionManager() = default;

protected:
    friend struct lang::MakeAccess;
    /// Listens to the gamepads' connections and to state switches, and sets the Steam layer's hooks.
    void construct();

public:
    /// Stops listening, whether or not `destroy` ran.
    ~ArcActionManager() override;

    /// In the order they were added; a set's position is its index.
    SetList sets;
    /// Which index is selected for which device; null after `destroy`.
    std::shared_ptr<ActionSetRegister> register_;
    /// The "default" set that `addAction` made when there was no set; null otherwise.
    std::shared_ptr<ArcActionSet> defaultSet;
    /// Device kind, id and lower-case model name of a gamepad that went while a set was active for it.
    std::shared_ptr<DeviceSignal> deviceDisconnected;
    /// Device kind, id and lower-case model name of every gamepad that arrives.
    std::shared_ptr<DeviceSignal> deviceConnected;
    /// Nothing in the engine dispatches it.
    std::shared_ptr<SetsSignal> inputsChanged;
    /// What a state switch does to the sets; by default only the manager's own "default" set goes.
    ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

    int get_numSets() const { return static_cast<int>(sets.size()); }

    // sets
    /// The new set's index; -1 (and no change) when it is in the list already.
    int addSet(const std::shared_ptr<ArcActionSet>& set);
    /// Whether the set was in the list; a removed set is destroyed when asked. Taken by value: the caller may
    /// pass a reference into `sets` itself.
    bool removeSet(std::shared_ptr<ArcActionSet> set, bool destroy = true);
    /// Null for an index outside the list.
    std::shared_ptr<ArcActionSet> getSet(int index) const;
    /// The first set of that name; -1 for none.
    int getSetIndex(const std::string& name) const;
    /// "" for an index outside the list.
    std::string getSetName(int index) const;

    // actions
    /// Adds the action to the set at `setIndex`. Without any set, a set "default" is made first and selected for
    /// mouse, keyboard and all gamepads. False when the index names no set or the set refuses the action.
    bool addAction(const std::shared_ptr<ArcAction>& action, int setIndex = 0);
    /// Every action with the same index; false when any was refused.
    bool addActions(const std::vector<std::shared_ptr<ArcAction>>& actions, int setIndex = 0);
    /// Removes and destroys the action from the set at `setIndex`; false when it was not there.
    bool removeAction(const std::shared_ptr<ArcAction>& action, int setIndex);

    // selection
    /// Selects the set for a device kind and id (ALL: mouse, keyboard and every gamepad). Selecting a set for
    /// every device makes it the only active one.
    void activateSet(int setIndex, ArcInputDevice device, int deviceID);
    /// Deselects for mouse, keyboard and gamepads (by `deviceID`; NONE: the gamepads that held the index).
    void deactivateSet(int setIndex, int deviceID = ArcInputDeviceID::ALL);
    /// The set that serves a device kind and id; null for none.
    std::shared_ptr<ArcActionSet> getSetActivatedForDevice(ArcInputDevice device,
                                                           int            deviceID = ArcInputDeviceID::ALL) const;

    // input manager
    /// Every set in list order; the active ones evaluate their actions.
    void update() override;
    void reset() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    /// Destroys every set, drops the register and stops listening.
    void onDestroy() override;

    // JSON
    /// {"actionSets": [...]} with each set's "name", "analogActions" and "digitalActions" (names only),
    /// tab-indented.
    std::string exportToJson() const;
    /// Adds a set for every usable entry of the parsed export's "actionSets", with actions that have the given
    /// callbacks and no inputs, selected for no device; the number of sets added.
    int initFromJson(const nlohmann::ordered_json& data, const ArcActionDigital::Callback& digitalCallback = nullptr,
                     const ArcActionAnalog::Callback& analogCallback = nullptr);

    // listeners
    void onDeviceConnected(std::shared_ptr<ArcGamepad> gamepad);
    void onDeviceDisconnected(std::shared_ptr<ArcGamepad> gamepad);
    void onStateSwitched();
    void onSteamConnected(int handle);
    void onSteamDisconnected(int handle);
    void updateSteamControllers() {}
    void updateSteamOrigins() {}

private:
    /// Recomputes every set's `active` from the register.
    void onChange();
    /// The gamepads' connections and the state switches, held until destroy or the manager is let go.
    void listen();
    /// Cuts those and lets go of the Steam layer's hooks while they still call this manager.
    void stopListening();

    lang::Connections _listening;
};

}  // namespace arc
