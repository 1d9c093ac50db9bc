#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/input/actions/ArcAction.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "lang/Callback.h"

namespace arc {

class ArcActionInputAnalog;

/// An action that also reports x and y: the values of the last added of its inputs that triggered in the frame,
/// 0 and 0 when none did. Triggers of analog inputs are movement states: 2 just moved, 1 moving, -1 just stopped,
/// 0 not moving. Axis: 0 x, 1 y, 2 both, 3 either.
class ArcActionAnalog : public ArcAction {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionAnalog";
    using Callback = lang::Callback<void(const std::shared_ptr<ArcActionAnalog>&)>;

    ArcActionAnalog() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(const std::optional<std::string>& actionName = "", Callback actionCallback = nullptr);

public:
    /// Called with the action every time `check` answers true; null for none.
    Callback callback;

    double get_x() const { return analogX().value_or(0); }
    double get_y() const { return analogY().value_or(0); }

    std::shared_ptr<ArcActionAnalog> add(const std::shared_ptr<ArcActionInputAnalog>& input);
    /// A stick, trigger, the d-pad or a pointer axis (ArcGamepadInputID) of a gamepad.
    std::shared_ptr<ArcActionAnalog> addGamepad(int inputID, int trigger, int axis = 3,
                                                int gamepadID = ArcInputDeviceID::FIRST_ACTIVE);
    std::shared_ptr<ArcActionAnalog> addMouseMotion(int trigger, int axis = 3, int pixelsPerUnit = 10,
                                                    double deadZone = 0.1, bool invertY = false, bool invertX = false);
    std::shared_ptr<ArcActionAnalog> addMouseClickAndDragMotion(int buttonID, int trigger, int axis = 3,
                                                                int pixelsPerUnit = 10, double deadZone = 0.1,
                                                                bool invertY = false, bool invertX = false);
    std::shared_ptr<ArcActionAnalog> addMousePosition(int trigger, int axis = 3);

    /// Clears the values, then evaluates.
    void update() override;
    bool check() override;
    void onDestroy() override;
    /// "ArcAction(ANALOG) name:move x/y:0.5,null"
    std::string toString() const override;
};

}  // namespace arc
