/*
 * Number helpers for rounding, limits, wrapping, point tests, distances and fast sine. The
 * functions keep no state. Distances start at a sprite's origin point and go through two shared
 * helpers: one truncates the length to an int, the other compares squares and needs no root.
 * Functions that take an ArcPoint also release it if it is weak.
 */
#include "arc/math/ArcMath.h"

#include <cmath>
#include <cstdint>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/ArcRect.h"
#include "arc/math/IArcSteerable.h"
#include "dais/geom/Rectangle.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace arc {

double ArcMath::roundDecimal(double value, int precision) {
    double mult = 1.0;
    for (int i = 0; i < precision; ++i) mult *= 10.0;
    // Halves go up, also below zero: at precision 0, 2.5 gives 3 and -2.5 gives -2. A precision of
    // 0 or less rounds to whole numbers.
    return std::floor(value * mult + 0.5) / mult;
}

// An empty limit is not applied. The upper one is applied last, so it wins when the two cross: 5
// with lower 10 and upper 3 gives 3.
double ArcMath::bound(double value, std::optional<double> lower, std::optional<double> upper) {
    double lowerBound = (lower && *lower > value) ? *lower : value;
    return (upper && lowerBound > *upper) ? *upper : lowerBound;
}

bool ArcMath::inBounds(double value, std::optional<double> lower, std::optional<double> upper) {
    return (!lower || value >= *lower) && (!upper || value <= *upper);
}

bool ArcMath::isOdd(double n) {
    // The fraction is dropped first, so 3.7 counts as odd; the lowest bit is also right for
    // negative numbers.
    return (lang::num::toInt(n) & 1) != 0;
}

bool ArcMath::isEven(double n) {
    return (lang::num::toInt(n) & 1) == 0;
}

int ArcMath::numericComparison(double a, double b) {
    if (b > a) return -1;
    if (a > b) return 1;
    return 0;
}

// All four edges count as inside.
bool ArcMath::pointInCoordinates(double px, double py, double rx, double ry, double rw, double rh) {
    return px >= rx && px <= rx + rw && py >= ry && py <= ry + rh;
}

bool ArcMath::pointInArcRect(double px, double py, const ArcRect* rect) {
    return pointInCoordinates(px, py, rect->x, rect->y, rect->width, rect->height);
}

bool ArcMath::mouseInArcRect(const ArcPointerPosition& mouse, bool worldPosition, const ArcRect* rect) {
    if (rect == nullptr) return true;
    if (worldPosition) return pointInArcRect(mouse.x, mouse.y, rect);
    return pointInArcRect(mouse.screenX, mouse.screenY, rect);
}

bool ArcMath::pointInRectangle(double px, double py, const dais::Rectangle& rect) {
    return pointInCoordinates(px, py, rect.x, rect.y, rect.width, rect.height);
}

int ArcMath::maxAdd(int value, int amount, int upper, int lower) {
    int sum = lang::num::addWrap(value, amount);
    if (sum > upper) return upper;
    if (sum < lower) return lower;
    return sum;
}

int ArcMath::wrap(int value, int lower, int upper) {
    // 64-bit, so the full int range (2^32 values) and far-away values neither overflow nor divide by zero.
    int64_t range = int64_t{upper} - lower + 1;
    // Happens when lower is exactly upper + 1.
    if (range == 0) throw lang::Error("Mod by 0 Error.");
    int64_t v = value;
    // The remainder of a negative number is negative in C++, so v is first raised by whole ranges.
    // For -30 in 0..359, 30 / 360 + 1 truncates to 1, and v becomes 330.
    if (v < lower)
        v += range * static_cast<int64_t>(
                         (static_cast<double>(lower) - static_cast<double>(v)) / static_cast<double>(range) + 1);
    return static_cast<int>(lower + (v - lower) % range);
}

double ArcMath::remapToRange(double value, double inStart, double inEnd, double outStart, double outEnd) {
    // Values outside the input range are extrapolated, not clamped; inStart and inEnd must differ.
    return outStart + (value - inStart) * ((outEnd - outStart) / (inEnd - inStart));
}

double ArcMath::vectorLength(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

int lengthToInt(double dx, double dy) {
    return lang::num::toInt(std::sqrt(dx * dx + dy * dy));
}

// An offset of 3, 4 against distance 5 compares 25 with 25: within when inclusive, not otherwise.
bool within(double dx, double dy, double distance, bool inclusive) {
    double limit = distance * distance, squared = dx * dx + dy * dy;
    return inclusive ? limit >= squared : limit > squared;
}

}  // namespace

int ArcMath::distanceBetween(const IArcSteerable& spriteA, const IArcSteerable& spriteB) {
    return lengthToInt(spriteA.originPointX() - spriteB.originPointX(),
                       spriteA.originPointY() - spriteB.originPointY());
}

bool ArcMath::isDistanceWithin(const IArcSteerable& spriteA, const IArcSteerable& spriteB, double distance,
                               bool inclusive) {
    return within(spriteA.originPointX() - spriteB.originPointX(), spriteA.originPointY() - spriteB.originPointY(),
                  distance, inclusive);
}

int ArcMath::distanceToPoint(const IArcSteerable& sprite, ArcPoint* target) {
    // The coordinates are read before putWeak, which may hand the point back to its pool; callers
    // must not use a weak point afterwards.
    double dx = sprite.originPointX() - target->get_x(), dy = sprite.originPointY() - target->get_y();
    target->putWeak();
    return lengthToInt(dx, dy);
}

bool ArcMath::isDistanceToPointWithin(const IArcSteerable& sprite, ArcPoint* target, double distance, bool inclusive) {
    double dx = sprite.originPointX() - target->get_x(), dy = sprite.originPointY() - target->get_y();
    target->putWeak();
    return within(dx, dy, distance, inclusive);
}

int ArcMath::distanceToMouse(const IArcSteerable& sprite, const ArcPointerPosition& mouse) {
    return lengthToInt(sprite.originPointX() - mouse.screenX, sprite.originPointY() - mouse.screenY);
}

bool ArcMath::isDistanceToMouseWithin(const IArcSteerable& sprite, const ArcPointerPosition& mouse, double distance,
                                      bool inclusive) {
    return within(sprite.originPointX() - mouse.screenX, sprite.originPointY() - mouse.screenY, distance, inclusive);
}

int ArcMath::getDecimals(double n) {
    std::string text = lang::num::formatFloat(n);
    auto        first = text.find('.');
    if (first == std::string::npos) return 0;
    auto second = text.find('.', first + 1);
    // Counts the characters after the point: "1.25" has 4, the point is at index 1, so 4 - 1 - 1
    // is 2.
    return static_cast<int>((second == std::string::npos ? text.size() : second) - first - 1);
}

bool ArcMath::equal(double a, double b, double tolerance) {
    // A difference equal to the tolerance still counts as equal; NaN never does.
    return std::fabs(a - b) <= tolerance;
}

double ArcMath::fastSin(double n) {
    double t = n * 0.3183098862;
    // Fold into [-1, 1] by an even number of half turns.
    if (t > 1) {
        // Clearing the lowest bit makes the shift even, which keeps the sign of the sine: 1.5
        // becomes -0.5 and 2.5 becomes 0.5.
        t -= lang::num::toInt(std::ceil(t)) & ~1;
    } else if (t < -1) {
        t += lang::num::toInt(std::ceil(-t)) & ~1;
    }
    // At t = 0.5 the polynomial gives 0.5 * 2.0 = 1, the sine of a quarter turn. The negative
    // branch mirrors it, so -0.5 gives -1.
    if (t > 0) return t * (3.1 + t * (0.5 + t * (-7.2 + t * 3.6)));
    return t * (3.1 - t * (0.5 + t * (7.2 + t * 3.6)));
}

double ArcMath::sinh(double n) {
    return (std::exp(n) - std::exp(-n)) * 0.5;
}

int ArcMath::absInt(int n) {
    // The smallest int has no positive counterpart, so subWrap replaces a plain minus, whose
    // overflow would be undefined.
    return n > 0 ? n : lang::num::subWrap(0, n);
}

}  // namespace arc
