#pragma once

#include <memory>

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

class ArcInput;

/// One direction of the mouse wheel, with a press state of its own: pressed while the wheel turns that way in the
/// evaluations of its action, released otherwise.
class ArcActionInputDigitalMouseWheel : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalMouseWheel";

    ArcActionInputDigitalMouseWheel() = default;

protected:
    friend struct lang::MakeAccess;
    /// `positive`: deltas above 0 (true) or below 0 (false).
    void construct(bool positive, int triggerState);

public:
    /// Advanced only by `update`, one press or release per evaluation.
    std::shared_ptr<ArcInput> input;
    /// 1 or -1.
    int sign = 1;

    void update() override;
    bool check(ArcAction& action) override;
};

}  // namespace arc
