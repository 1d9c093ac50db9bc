#pragma once

#include <memory>

#include "arc/tweens/ArcTween.h"

namespace arc {

/// Runs one number from a start value to an end value and hands it to a function after every step: the sound
/// fades and the pauses of a chain.
class NumTween : public ArcTween {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.misc.NumTween";

    NumTween() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        ArcTween::construct(std::move(options), manager);
    }

public:
    /// The function may be null; starts the tween.
    std::shared_ptr<NumTween> tween(double fromValue, double toValue, double duration,
                                    const TweenFunction& tweenFunction = nullptr);
    /// During a delay the function keeps receiving the value of the last step (the start value at first).
    void update(double elapsed) override;
    void onDestroy() override;

    /// The current value.
    double value = 0;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    TweenFunction _tweenFunction;
    double        _start = 0;
    double        _range = 0;
};

}  // namespace arc
