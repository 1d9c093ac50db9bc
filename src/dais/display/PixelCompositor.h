#pragma once

#include <cstdint>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/display/DrawSettings.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/TriangleCulling.h"

namespace dais {

/// Pixel arithmetic shared by everything that draws into a pixel buffer: blend modes, colour transforms, the
/// conversion to and from premultiplied alpha, and drawing a bitmap or a premultiplied layer through
/// `DrawSettings`.
class PixelCompositor {
public:
    /// An integer rectangle of target pixels.
    struct Region {
        int  x = 0, y = 0, width = 0, height = 0;
        bool isEmpty() const { return width <= 0 || height <= 0; }
    };

    /// `src` drawn over `dst` with `mode`; both non-premultiplied 0xAARRGGBB.
    static uint32_t blend(uint32_t dst, uint32_t src, BlendMode mode);
    /// Each channel times its multiplier plus its offset, rounded and kept within 0..255.
    static uint32_t transform(uint32_t color, const ColorTransform& transform);
    static uint32_t premultiply(uint32_t color);
    static uint32_t unpremultiply(uint32_t color);

    /// Throws lang::Error when the target has no pixels to draw into.
    static void requireTarget(const PixelSpan& target);
    /// The target pixels a draw may change: the target's bounds within the settings' clip rectangle.
    static Region drawRegion(const PixelSpan& target, const DrawSettings& settings);
    /// Draws a non-premultiplied bitmap into the target; an empty source draws nothing.
    static void drawImage(const PixelSpan& target, const PixelSpan& source, const DrawSettings& settings);
    /// Draws triangles textured with a non-premultiplied bitmap: `positions` holds x, y per vertex in the source's
    /// own space (the settings' matrix places them), `uvs` u, v per vertex (0 to 1 across the bitmap), `indices`
    /// three per triangle (a triangle naming a missing vertex is left out). Outside 0 to 1 the bitmap repeats with
    /// `repeat`, else its edge pixels stretch. Triangle edges are not antialiased, so a mesh shows no seams; the
    /// triangles are laid over one another first, then over the target with the colour transform and blend mode.
    static void drawTexturedTriangles(const PixelSpan& target, const PixelSpan& source,
                                      const std::vector<double>& positions, const std::vector<double>& uvs,
                                      const std::vector<uint32_t>& indices, bool repeat, TriangleCulling culling,
                                      const DrawSettings& settings);
    /// Blends a premultiplied layer (native ARGB32, `layerStride` pixels a row) that covers `region` of the target,
    /// applying the settings' colour transform and blend mode. Layer pixels that are fully transparent change
    /// nothing.
    static void compositeLayer(const PixelSpan& target, const uint32_t* layer, int layerStride, const Region& region,
                               const DrawSettings& settings);
};

}  // namespace dais
