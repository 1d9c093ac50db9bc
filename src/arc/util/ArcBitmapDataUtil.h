#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "dais/geom/Matrix.h"

namespace dais {
class BitmapData;
class Point;
class Rectangle;
}  // namespace dais

namespace arc {

class ArcPoint;
class ArcRect;

/// Bitmap helpers of the engine: copies of sprite sheets with gaps and repeated edge pixels around every frame,
/// so that filtered or scaled drawing never samples a neighbouring frame, and sheets of baked rotations.
class ArcBitmapDataUtil {
public:
    ArcBitmapDataUtil() = delete;

    /// Either a code (0: no difference, -3: widths differ, -4: heights differ) or a new bitmap of the differences.
    using Comparison = std::variant<int, std::shared_ptr<dais::BitmapData>>;

    // pixel arithmetic
    /// Mixes the source's part `rect` into the destination at `point`, channel by channel: multiplier 256 takes the
    /// source, 0 keeps the destination. The area is first clipped to both bitmaps and rounded to whole pixels, and
    /// the caller's rectangle and point carry that clipping afterwards; nothing outside either bitmap is read or
    /// written.
    static void merge(const dais::BitmapData& source, dais::Rectangle& rect, dais::BitmapData& dest, dais::Point& point,
                      int redMultiplier, int greenMultiplier, int blueMultiplier, int alphaMultiplier);
    /// (source x multiplier + dest x (256 - multiplier)) / 256, truncated.
    static int mergeColorComponent(int source, int dest, int multiplier);
    /// 0 for the same object or equal pixels; -3 for other widths, -4 for other heights; else a bitmap that is 0
    /// where the pixels agree, opaque with the colour differences where colours differ, and white with the alpha
    /// difference where only alpha differs.
    static Comparison compare(const std::shared_ptr<dais::BitmapData>& first,
                              const std::shared_ptr<dais::BitmapData>& second);
    /// first - second, wrapped into 0..255.
    static int getDiff(int first, int second);
    /// Bytes of the pixels (4 per pixel).
    static double getMemorySize(const dais::BitmapData& bitmap);
    /// Replaces every pixel exactly equal to `color` inside the region (whole bitmap without one; only the part of
    /// the region inside the bitmap is scanned). With `fetchPositions` the replaced positions in row order (pooled
    /// points the caller puts back); without it an empty list when something changed. Null when nothing matched
    /// and positions were not asked for.
    static std::optional<std::vector<ArcPoint*>> replaceColor(dais::BitmapData& bitmap, uint32_t color,
                                                              uint32_t newColor, bool fetchPositions = false,
                                                              const ArcRect* region = nullptr);

    // frame sheets

    /// A new transparent bitmap holding the region's frames (the whole region is one frame without a frame size)
    /// with `spacing` between them and `border` columns and rows of repeated edge pixels around each. The source
    /// is not changed; the point and rectangle arguments are only read. Null for a null bitmap.
    static std::shared_ptr<dais::BitmapData> addSpacesAndBorders(const std::shared_ptr<dais::BitmapData>& bitmap,
                                                                 const ArcPoint* frameSize = nullptr,
                                                                 const ArcPoint* spacing = nullptr,
                                                                 const ArcPoint* border = nullptr,
                                                                 const ArcRect*  region = nullptr);
    /// Fills, in place, the border around every frame of a grid laid out as `addSpacesAndBorders` lays it out with
    /// copies of the frame's first and last pixel columns and rows (corners take the corner pixels).
    static dais::BitmapData& copyBorderPixels(dais::BitmapData& bitmap, int frameWidth, int frameHeight, int spaceX,
                                              int spaceY, int borderX, int borderY, int horizontalFrames,
                                              int verticalFrames);
    /// A new transparent sheet of square cells (side: the brush's larger side, x 1.5 with `autoBuffer`), rows of
    /// floor(sqrt(frames)) and enough columns for every frame; cell by cell, row after row, the brush turned about
    /// its centre by 360 / frames degrees more than in the cell before. Every cell of the grid is drawn, so extra
    /// cells go on past a full turn. Null for a null brush or a frame count below 1.
    static std::shared_ptr<dais::BitmapData> generateRotations(const std::shared_ptr<dais::BitmapData>& brush,
                                                               int frames = 16, bool antialiasing = false,
                                                               bool autoBuffer = false);
};

}  // namespace arc
