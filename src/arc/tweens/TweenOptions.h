#pragma once

#include <optional>

#include "arc/tweens/ArcEase.h"
#include "lang/Callback.h"

namespace arc {

class ArcTween;

/// What a tween calls when a run starts, on every step of a run but its last, and when a run ends.
using TweenCallback = lang::Callback<void(ArcTween*)>;
/// Receives the current value of a number tween after every step.
using TweenFunction = lang::Callback<void(double)>;

/// The options every tween and shortcut takes; every field may be left out. Written with designated initialisers
/// in declaration order: `TweenOptions{.ease = ArcEase::cubeOut, .onComplete = done, .startDelay = 0.5}`.
struct TweenOptions {
    /// Flags of `ArcTween` (PERSIST, LOOPING, PINGPONG, ONESHOT, optionally | BACKWARD); left out: ONESHOT.
    std::optional<int> type = std::nullopt;
    /// Left out: linear.
    // An easing curve, a pure function of the progress that the tween reads as a value.
    ArcEaseFunction ease = nullptr;
    TweenCallback   onStart = nullptr;
    TweenCallback   onUpdate = nullptr;
    TweenCallback   onComplete = nullptr;
    /// Seconds before the first run; a negative value counts as its absolute value.
    std::optional<double> startDelay = std::nullopt;
    /// Seconds before every later run.
    std::optional<double> loopDelay = std::nullopt;
};

}  // namespace arc
