#pragma once

#include <memory>

#include "arc/input/actions/ArcActionInputDigital.h"

namespace arc {

class IArcInput;

/// Any object with a press state (an on-screen button, a key): read, never advanced; its owner advances it.
class ArcActionInputDigitalIArcInput : public ArcActionInputDigital {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputDigitalIArcInput";

    ArcActionInputDigitalIArcInput() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(std::shared_ptr<IArcInput> watched, int triggerState);

public:
    /// Shared, not owned; null after `destroy`.
    std::shared_ptr<IArcInput> input;

    bool check(ArcAction& action) override;
    /// Lets go of the watched object without destroying it.
    void onDestroy() override;
};

}  // namespace arc
