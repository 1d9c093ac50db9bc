#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dais/geom/Matrix.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcSprite;

/// The gradient box and the per-colour alphas (0..1) and ratios (0..255) handed to the platform's gradient fill.
struct ArcGradientMatrix {
    dais::Matrix        matrix;
    std::vector<double> alpha;
    std::vector<int>    ratio;
};

/// Linear gradients through a list of 0xAARRGGBB colours, rendered into new bitmaps and offered as colour lists, as
/// sprites, or laid over bitmaps and sprites. Rotation is in degrees: 0 runs left to right, 90 top down, 180 right
/// to left. A chunk size above 1 renders the gradient height / chunk size rows high and stretches every row into a
/// band of that many rows (only ever vertically); the rows left over at the bottom stay transparent.
///
/// A width or height of 0 is raised to 1. Negative sizes and chunk sizes below 1 are refused with lang::Error: they
/// would ask the platform for an endless or unbounded bitmap.
class ArcGradient {
public:
    ArcGradient() = delete;

    /// Ratios spread evenly: two colours (and also one or none) give [0, 255], three [0, 127, 255].
    static ArcGradientMatrix createGradientMatrix(int width, int height, const std::vector<uint32_t>& colors,
                                                  int chunkSize = 1, int rotation = 90);
    /// The colour at x = 0 of every row of the rendered gradient, top to bottom.
    static std::vector<uint32_t> createGradientArray(int width, int height, const std::vector<uint32_t>& colors,
                                                     int chunkSize = 1, int rotation = 90, bool interpolate = true);
    /// A new sprite at (0, 0) showing the rendered gradient.
    static std::shared_ptr<ArcSprite> createGradientArcSprite(int width, int height,
                                                              const std::vector<uint32_t>& colors, int chunkSize = 1,
                                                              int rotation = 90, bool interpolate = true);
    /// A new transparent bitmap of the gradient; `interpolate` false mixes light intensities (linear RGB).
    static std::shared_ptr<dais::BitmapData> createGradientBitmapData(int width, int height,
                                                                      const std::vector<uint32_t>& colors,
                                                                      int chunkSize = 1, int rotation = 90,
                                                                      bool interpolate = true);
    /// Stamps a gradient (no bigger than the sprite's box) into the sprite's graphic at (destX, destY).
    static ArcSprite* overlayGradientOnArcSprite(ArcSprite* dest, int width, int height,
                                                 const std::vector<uint32_t>& colors, int destX = 0, int destY = 0,
                                                 int chunkSize = 1, int rotation = 90, bool interpolate = true);
    /// Blends a gradient (no bigger than the bitmap) over the bitmap at (destX, destY).
    static dais::BitmapData& overlayGradientOnBitmapData(dais::BitmapData& dest, int width, int height,
                                                         const std::vector<uint32_t>& colors, int destX = 0,
                                                         int destY = 0, int chunkSize = 1, int rotation = 90,
                                                         bool interpolate = true);
};

}  // namespace arc
