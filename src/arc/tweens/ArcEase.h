#pragma once

#include "lang/Callback.h"

namespace arc {

/// An easing function: the linear progress of a tween (0 at its start, 1 at its end) to the factor by which its
/// values have moved. An empty one means linear. A user's curve is user code like any callback: it may end its
/// tween or the tween's manager while it runs.
using ArcEaseFunction = lang::Callback<double(double)>;

/// The 37 easing functions. None clamps its argument or its result: back and elastic overshoot inside 0..1, and
/// arguments outside 0..1 go through the same formula.
class ArcEase {
public:
    ArcEase() = delete;

    // constants
    static constexpr double PI2 = 1.5707963267948966;
    /// Ends and centres of the four arcs of the bounce curve.
    static constexpr double B1 = 1 / 2.75;
    static constexpr double B2 = 2 / 2.75;
    static constexpr double B3 = 1.5 / 2.75;
    static constexpr double B4 = 2.5 / 2.75;
    static constexpr double B5 = 2.25 / 2.75;
    static constexpr double B6 = 2.625 / 2.75;
    // A setting a program may change at run time; read at each use.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Read on every call of the elastic functions, so a new value applies from the next call.
    static inline double ELASTIC_AMPLITUDE = 1.0;
    static inline double ELASTIC_PERIOD = 0.4;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);
    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

private:
    /// Four parabolic arcs of equal curvature, shared by the bounce functions.
    static double bounce(double x);
};

}  // namespace arc
