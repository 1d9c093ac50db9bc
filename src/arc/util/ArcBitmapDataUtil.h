#pragma once

#include <memory>

namespace dais {
class BitmapData;
}

namespace arc {

class ArcPoint;
class ArcRect;

/// Bitmap helpers of the engine: copies of sprite sheets with gaps and repeated edge pixels around every frame,
/// so that filtered or scaled drawing never samples a neighbouring frame, and sheets of baked rotations.
class ArcBitmapDataUtil {
public:
    ArcBitmapDataUtil() = delete;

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
