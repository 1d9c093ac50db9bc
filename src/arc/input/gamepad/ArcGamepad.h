#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/input/gamepad/ArcGamepadAttachment.h"
#include "arc/input/gamepad/ArcGamepadDeadZoneMode.h"
#include "arc/input/gamepad/ArcGamepadModel.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace dais {
class GameInputDevice;
}

namespace arc {

class ArcGamepadAnalogList;
class ArcGamepadAnalogStick;
class ArcGamepadButton;
class ArcGamepadButtonList;
class ArcGamepadManager;
class ArcGamepadMapping;
class ArcGamepadMotionValueList;
class ArcGamepadPointerValueList;
class ArcPoint;

/// One connected controller. Once per step the manager calls `update`: every control of the platform device becomes
/// the button at its raw index (pressed while outside the dead zone), and stick axes crossing their threshold press
/// and release the stick's direction pseudo-buttons. Queries go by raw index or by logical input (ArcGamepadInputID)
/// through the model's `mapping`; nothing fails: what does not exist reads as false, 0 or -1.
///
/// State queries compare exactly: pressed (1) does not count a button in its first pressed step (2).
class ArcGamepad : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.ArcGamepad";

    ArcGamepad() = default;

protected:
    friend struct lang::MakeAccess;
    /// The gamepad at `index` of the manager (which owns it), with the model's mapping made for `attachment`.
    void construct(int index, ArcGamepadManager* manager, ArcGamepadModel model = ArcGamepadModel::XINPUT,
                   ArcGamepadAttachment attachment = ArcGamepadAttachment::NONE);

public:
    // identity and set-up
    /// The gamepad's index in the manager's list; never changes.
    int id = 0;
    /// The model the manager recognised; a later `set_model` leaves it.
    ArcGamepadModel                    detectedModel = ArcGamepadModel::XINPUT;
    std::shared_ptr<ArcGamepadMapping> mapping;
    /// False once destroyed.
    bool                   connected = true;
    ArcGamepadDeadZoneMode deadZoneMode = ArcGamepadDeadZoneMode::INDEPENDENT_AXES;
    ArcGamepadModel        get_model() const { return model_; }
    /// Replaces the mapping with a new one for the model (and the current attachment) and lays the device out for
    /// it; the buttons keep their states.
    ArcGamepadModel      set_model(ArcGamepadModel model);
    ArcGamepadAttachment get_attachment() const { return attachment_; }
    /// Stores the attachment, hands it to the current mapping and lays the device out for it.
    ArcGamepadAttachment set_attachment(ArcGamepadAttachment attachment);
    /// Has a device the platform presents in its standard controller layout list its controls in the raw order
    /// the mapping expects (ArcGamepadLayout). False, with the standard order kept, when no single order fits the
    /// mapping; true otherwise, also for a device with a raw order of its own (a plain joystick) or none.
    bool layOutDevice();
    /// The manager's global dead zone when it has one, else the gamepad's own (0.15 at start).
    double get_deadZone() const;
    /// Sets the gamepad's own dead zone, which a global one hides.
    double set_deadZone(double value);
    /// The device's name; none without a device.
    std::optional<std::string> get_name() const;
    /// A new mapping of the model, made with the current attachment; XInput's for UNKNOWN.
    std::shared_ptr<ArcGamepadMapping> createMappingForModel(ArcGamepadModel model) const;

    // query lists, made once
    std::shared_ptr<ArcGamepadButtonList>       pressed;
    std::shared_ptr<ArcGamepadButtonList>       released;
    std::shared_ptr<ArcGamepadButtonList>       justPressed;
    std::shared_ptr<ArcGamepadButtonList>       justReleased;
    std::shared_ptr<ArcGamepadAnalogList>       analog;
    std::shared_ptr<ArcGamepadMotionValueList>  motion;
    std::shared_ptr<ArcGamepadPointerValueList> pointer;

    // state
    /// Six values that `reset` clears and `anyInput` reads; nothing else writes them.
    std::vector<double> axis;
    bool                axisActive = false;
    /// The manager owns the gamepad and clears this when it destroys it, or goes without destroying it.
    ArcGamepadManager* manager = nullptr;
    /// The device read, given by the manager; null before.
    const std::shared_ptr<dais::GameInputDevice>& device() const { return _device; }
    /// One button per raw index used so far (empty slots elsewhere); only grows while the gamepad lives.
    std::vector<std::shared_ptr<ArcGamepadButton>> buttons;

    // per step
    /// Polls every control of the device, then advances every button's state once. Nothing without a device.
    void update();
    /// Every button back to released, `axis` to zeros.
    void reset();
    /// Marks the gamepad disconnected and drops its buttons, axes and manager.
    void onDestroy() override;
    /// "(id: 0 | model: XINPUT | deadZone: 0.15)"
    std::string toString() const;

    // press states
    /// ANY (-2) and NONE (-1) ask the state's list; any other input goes through the mapping to its button.
    bool checkStatus(int inputID, int status) const;
    /// Whether the button at the raw index exists and is in exactly that state.
    bool checkStatusRaw(int rawID, int status) const;
    /// Whether some button has the state in the wide sense (1 also counts just pressed, 0 just released).
    bool anyButton(int state = 1) const;
    /// `anyButton()`, or some `axis` entry not 0.
    bool anyInput() const;
    bool anyPressed(const std::vector<int>& inputIDs) const;
    bool anyJustPressed(const std::vector<int>& inputIDs) const;
    bool anyJustReleased(const std::vector<int>& inputIDs) const;
    bool anyPressedRaw(const std::vector<int>& rawIDs) const;
    bool anyJustPressedRaw(const std::vector<int>& rawIDs) const;
    bool anyJustReleasedRaw(const std::vector<int>& rawIDs) const;
    /// The lowest raw index whose button is down (pressed or just pressed); -1 for none.
    int firstPressedRawID() const;
    int firstJustPressedRawID() const;
    int firstJustReleasedRawID() const;
    /// The mapping's logical input for the raw result (-1 included).
    int firstPressedID() const;
    int firstJustPressedID() const;
    int firstJustReleasedID() const;
    /// The button at the raw index, made there first when missing; null for a negative index.
    std::shared_ptr<ArcGamepadButton> getButton(int rawID);

    // values
    /// The control's value with no dead zone, negated for a flipped stick axis; 0 without an enabled device or
    /// outside its controls.
    double getAxisValue(int rawID) const;
    /// `getAxisValue` outside the dead zone, else 0.
    double getAxisRaw(int rawID) const;
    /// `getAxisRaw` of the input's raw index (triggers, tilt, pointer).
    double getAxis(int inputID) const;
    /// The axis alone against the dead zone.
    double getAnalogAxisValueIndependent(int rawID) const;
    /// The axis's full value while the stick's (x, y) length is beyond the dead zone, else 0.
    double getAnalogAxisValueCircular(const ArcGamepadAnalogStick* stick, int rawID) const;
    /// The stick's x (or y) value by `deadZoneMode`; 0 for no stick.
    double getAnalogXAxisValue(const ArcGamepadAnalogStick* stick) const;
    double getAnalogYAxisValue(const ArcGamepadAnalogStick* stick) const;
    double getXAxisRaw(const ArcGamepadAnalogStick* stick) const { return getAnalogXAxisValue(stick); }
    double getYAxisRaw(const ArcGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
    /// The stick of LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK; 0 for any other input.
    double getXAxis(int inputID) const;
    double getYAxis(int inputID) const;
    /// A pooled point holding both values of the input's stick; the caller puts it back.
    ArcPoint* getAnalogAxes(int inputID) const;
    double    applyAxisFlip(double value, int rawID) const;

    // sticks
    bool                   isAxisForAnalogStick(int rawID) const;
    ArcGamepadAnalogStick* getAnalogStickByAxis(int rawID) const;
    /// Presses or releases the direction pseudo-buttons of the stick owning the axis as it crosses the threshold.
    void handleAxisMove(int rawID, double newValue, double oldValue);
    void handleAxisMoveSub(const ArcGamepadAnalogStick& stick, int rawID, double value, double oldValue,
                           double sign = 1);

private:
    // The manager attaches the device as it gives a platform device this gamepad.
    friend class ArcGamepadManager;

    std::shared_ptr<dais::GameInputDevice> _device;
    double                                 _deadZone = 0.15;

    /// The button at the raw index; null outside the array or in an empty slot.
    ArcGamepadButton* buttonAt(int rawID) const;
    /// The lowest raw index whose button matches; -1 for none.
    template <class Test>
    int firstRawID(Test test) const;
    template <class Test>
    bool anyRaw(const std::vector<int>& rawIDs, Test test) const;
    template <class Test>
    bool                        anyMapped(const std::vector<int>& inputIDs, Test test) const;
    const ArcGamepadButtonList* listOf(int status) const;

    ArcGamepadModel      model_ = ArcGamepadModel::XINPUT;
    ArcGamepadAttachment attachment_ = ArcGamepadAttachment::NONE;
};

}  // namespace arc
