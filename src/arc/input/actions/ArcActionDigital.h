#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/input/actions/ArcAction.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "lang/Callback.h"

namespace arc {

class ArcActionInputDigital;
class IArcInput;

/// An on/off action: `triggered` in the frames where one of its inputs is in its trigger state. The add operations
/// return the action, so bindings chain: `jump->addKey(ArcKey::X, 2)->addGamepad(ArcGamepadInputID::A, 2)`.
class ArcActionDigital : public ArcAction {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionDigital";
    using Callback = lang::Callback<void(const std::shared_ptr<ArcActionDigital>&)>;

    ArcActionDigital() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(const std::optional<std::string>& actionName = "", Callback actionCallback = nullptr);

public:
    /// Called with the action every time `check` answers true (also from the frame cache); null for none.
    Callback callback;

    std::shared_ptr<ArcActionDigital> add(const std::shared_ptr<ArcActionInputDigital>& input);
    /// A keyboard key (ArcKey codes) in a press state (2 just pressed, 1 pressed, 0 released, -1 just released).
    std::shared_ptr<ArcActionDigital> addKey(int keyCode, int trigger);
    /// A logical gamepad input (ArcGamepadInputID) on the first active gamepad by default.
    std::shared_ptr<ArcActionDigital> addGamepad(int inputID, int trigger,
                                                 int gamepadID = ArcInputDeviceID::FIRST_ACTIVE);
    /// A mouse button: -1 left, -2 middle, -3 right.
    std::shared_ptr<ArcActionDigital> addMouse(int buttonID, int trigger);
    /// Wheel deltas above 0 (`positive`) or below 0.
    std::shared_ptr<ArcActionDigital> addMouseWheel(bool positive, int trigger);
    /// Any object with a press state, which its owner advances.
    std::shared_ptr<ArcActionDigital> addInput(const std::shared_ptr<IArcInput>& watched, int trigger);

    bool check() override;
    /// Forgets the callback, then destroys the inputs.
    void onDestroy() override;
};

}  // namespace arc
