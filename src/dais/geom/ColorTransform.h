#pragma once

namespace dais {

/// Per-channel colour change: channel' = channel * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    /// This transform becomes: `second` first, then this one (a parent concatenates its child).
    void concat(const ColorTransform& second) {
        redOffset += second.redOffset * redMultiplier;
        greenOffset += second.greenOffset * greenMultiplier;
        blueOffset += second.blueOffset * blueMultiplier;
        alphaOffset += second.alphaOffset * alphaMultiplier;
        redMultiplier *= second.redMultiplier;
        greenMultiplier *= second.greenMultiplier;
        blueMultiplier *= second.blueMultiplier;
        alphaMultiplier *= second.alphaMultiplier;
    }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace dais
