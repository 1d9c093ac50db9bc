/*
 * Writes the four multipliers or the four offsets of a caller's transform in place, and tests
 * whether a transform departs from the neutral values, multiplier 1 and offset 0. The setters hand
 * back the same object, so calls can be chained, and each leaves the other group untouched. The
 * RGBA tests reuse the RGB ones and add the alpha channel.
 */
#pragma once

#include "dais/geom/ColorTransform.h"

namespace arc {

/// Fills in and inspects the platform's colour transform. "Differs" is exact: no tolerance, NaN differs, -0 equals 0.
class ArcColorTransformUtil {
public:
    static dais::ColorTransform& setMultipliers(dais::ColorTransform& transform, double red, double green, double blue,
                                                double alpha) {
        transform.redMultiplier = red;
        transform.greenMultiplier = green;
        transform.blueMultiplier = blue;
        transform.alphaMultiplier = alpha;
        return transform;
    }
    static dais::ColorTransform& setOffsets(dais::ColorTransform& transform, int red, int green, int blue, int alpha) {
        transform.redOffset = red;
        transform.greenOffset = green;
        transform.blueOffset = blue;
        transform.alphaOffset = alpha;
        return transform;
    }
    static bool hasRGBMultipliers(const dais::ColorTransform& t) {
        return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
    }
    // A transform that only fades, with alpha 0.5 and the colours at 1, is true here and false in
    // hasRGBMultipliers.
    static bool hasRGBAMultipliers(const dais::ColorTransform& t) {
        return hasRGBMultipliers(t) || t.alphaMultiplier != 1;
    }
    static bool hasRGBOffsets(const dais::ColorTransform& t) {
        return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0;
    }
    static bool hasRGBAOffsets(const dais::ColorTransform& t) { return hasRGBOffsets(t) || t.alphaOffset != 0; }
};

}  // namespace arc
