#pragma once

#include <optional>

namespace dais {
struct Rectangle;
}

namespace arc {

class ArcPoint;
class ArcRect;
class IArcSteerable;
struct ArcPointerPosition;

/// Numeric functions of the engine. Pure: nothing here keeps state. Float-to-int conversions follow
/// lang::num::toInt; optional bounds are std::nullopt when absent.
class ArcMath {
public:
    static constexpr double MIN_VALUE_FLOAT = 5e-324;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int    MIN_VALUE_INT = -2147483647;
    static constexpr int    MAX_VALUE_INT = 2147483647;
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    /// Tolerance of the engine's float comparisons (inclusive).
    static constexpr double EPSILON = 0.0000001;

    /// floor(value * 10^precision + 0.5) / 10^precision; precision <= 0 rounds to a whole number.
    static double roundDecimal(double value, int precision);
    /// value raised to lower, then limited to upper; the upper bound wins when they cross.
    static double bound(double value, std::optional<double> lower = std::nullopt,
                        std::optional<double> upper = std::nullopt);
    static double lerp(double a, double b, double ratio) { return (b - a) * ratio + a; }
    static bool   inBounds(double value, std::optional<double> lower = std::nullopt,
                           std::optional<double> upper = std::nullopt);
    static bool   isOdd(double n);
    static bool   isEven(double n);
    /// -1 when b > a, 1 when a > b, else 0 (also for NaN).
    static int numericComparison(double a, double b);

    // point-in-rectangle tests: every edge counts as inside
    static bool pointInCoordinates(double px, double py, double rx, double ry, double rw, double rh);
    /// The rectangle is never released, even when weak.
    static bool pointInArcRect(double px, double py, const ArcRect* rect);
    /// True when rect is null; else the mouse's world (worldPosition) or screen position tested against rect.
    static bool mouseInArcRect(const ArcPointerPosition& mouse, bool worldPosition, const ArcRect* rect);
    static bool pointInRectangle(double px, double py, const dais::Rectangle& rect);

    /// value + amount (wrapping), limited to upper and then to lower.
    static int maxAdd(int value, int amount, int upper, int lower = 0);
    /// Folds value into lower..upper inclusive. Throws "Mod by 0 Error." for an empty range (upper = lower - 1).
    static int    wrap(int value, int lower, int upper);
    static double remapToRange(double value, double inStart, double inEnd, double outStart, double outEnd);
    static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
    static double vectorLength(double dx, double dy);

    // distances between sprite rotation centres, points and the mouse's screen position, in whole pixels;
    // the tests compare squared lengths (inclusive or strict). Weak target points are put back after reading.
    static int  distanceBetween(const IArcSteerable& spriteA, const IArcSteerable& spriteB);
    static bool isDistanceWithin(const IArcSteerable& spriteA, const IArcSteerable& spriteB, double distance,
                                 bool inclusive = false);
    static int  distanceToPoint(const IArcSteerable& sprite, ArcPoint* target);
    static bool isDistanceToPointWithin(const IArcSteerable& sprite, ArcPoint* target, double distance,
                                        bool inclusive = false);
    static int  distanceToMouse(const IArcSteerable& sprite, const ArcPointerPosition& mouse);
    static bool isDistanceToMouseWithin(const IArcSteerable& sprite, const ArcPointerPosition& mouse, double distance,
                                        bool inclusive = false);

    /// Characters after the first "." of the number's "%.15g" text (0 without one).
    static int  getDecimals(double n);
    static bool equal(double a, double b, double tolerance = EPSILON);
    /// -1 for negative numbers, else 1 (zero and NaN too).
    static int  signOf(double n) { return n < 0 ? -1 : 1; }
    static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }
    /// Polynomial sine: exact at the quarter turns, about 0.001 off in between; no table, no library sine.
    static double fastSin(double n);
    static double fastCos(double n) { return fastSin(n + 1.570796327); }
    static double sinh(double n);
    static int    maxInt(int a, int b) { return a > b ? a : b; }
    static int    minInt(int a, int b) { return a > b ? b : a; }
    /// Wrapping: -2147483648 stays -2147483648.
    static int absInt(int n);
};

}  // namespace arc
