#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/math/ArcMatrix.h"
#include "arc/util/IArcDestroyable.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Object.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcGraphic;
class ArcPoint;
class ArcRect;

/// One drawable region of a graphic: a rectangle of the parent bitmap (`frame`, as stored: trimmed, maybe turned
/// a quarter turn and mirrored) and where those pixels sit in the frame's own untrimmed, upright source space
/// (`sourceSize`, `offset`, `angle`, `flipX`, `flipY`). The transforms from region and parent space into source
/// space are cached once by `cacheFrameMatrix`, so drawing costs a copy of six numbers.
///
/// Matrix steps are appended after the transform a matrix already holds. Scratch members (`point1`, `point2`,
/// `rect`, `matrix`) make every operation non-reentrant for one frame; a result held in `rect` lasts until the
/// next call. The frame owns its pooled points and rectangles and returns them in `destroy`.
class ArcFrame : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.frames.ArcFrame";
    /// `type` of a frame with pixels, and of a frame that is only a size.
    static constexpr int REGULAR = 0;
    static constexpr int EMPTY = 2;

protected:
    friend struct lang::MakeAccess;
    /// `angle` is the storage angle: 0, 90 or -90 degrees.
    void construct(std::shared_ptr<ArcGraphic> parent, int angle = 0, bool flipX = false, bool flipY = false);

public:
    // region
    ArcRect* get_frame() const { return _frame; }
    /// Takes the rectangle over (no copy) and refreshes `uv`; null keeps `uv` as it was.
    ArcRect* set_frame(ArcRect* value);

    // matrices; each changes the matrix it is given and returns it
    /// Fills `blitMatrix` and `tileMatrix` from the region, `angle` and `offset`.
    void       cacheFrameMatrix();
    ArcMatrix& prepareBlitMatrix(ArcMatrix& mat, bool blit = true);
    void       fillBlitMatrix(dais::Matrix& mat) const;
    /// Region space to source space, then turned by `rotation` and mirrored where the wanted flips differ from
    /// the frame's own. Identity on the bitmap path.
    ArcMatrix& prepareMatrix(ArcMatrix& mat, int rotation = 0, bool flipX = false, bool flipY = false) const;
    ArcMatrix& rotateAndFlip(ArcMatrix& mat, int rotation = 0, bool flipX = false, bool flipY = false) const;
    ArcMatrix& prepareTransformedBlitMatrix(ArcMatrix& mat, int rotation = 0, bool flipX = false,
                                            bool flipY = false) const;
    /// The bounding box of the region under `mat`, in the scratch `rect`.
    dais::Rectangle& getDrawFrameRect(const dais::Matrix& mat);

    // pixel copies; each returns the bitmap it used (a new one when none or a disposed one was given)
    std::shared_ptr<dais::BitmapData> checkInputBitmap(std::shared_ptr<dais::BitmapData> bmd, const dais::Point& point,
                                                       int rotation = 0, bool mergeAlpha = false,
                                                       bool disposeIfNotEqual = false);
    /// The frame turned back upright (not mirrored) with its source space's origin at `point`.
    std::shared_ptr<dais::BitmapData> paint(std::shared_ptr<dais::BitmapData> bmd = nullptr,
                                            const dais::Point* point = nullptr, bool mergeAlpha = false,
                                            bool disposeIfNotEqual = false);
    std::shared_ptr<dais::BitmapData> paintRotatedAndFlipped(std::shared_ptr<dais::BitmapData> bmd = nullptr,
                                                             const dais::Point* point = nullptr, int rotation = 0,
                                                             bool flipX = false, bool flipY = false,
                                                             bool mergeAlpha = false, bool disposeIfNotEqual = false);

    // derived frames; each fills the given frame (a new one when null; a destroyed one lives again) and returns it
    std::shared_ptr<ArcFrame> copyTo(std::shared_ptr<ArcFrame> clone = nullptr);
    /// The part inside `rect` (source space); keeps this frame's source size. An empty frame when nothing is inside.
    std::shared_ptr<ArcFrame> clipTo(ArcRect* rect, std::shared_ptr<ArcFrame> clippedFrame = nullptr);
    /// The part inside `rect` (source space) as a frame whose source space is `rect` itself.
    std::shared_ptr<ArcFrame> subFrameTo(ArcRect* rect, std::shared_ptr<ArcFrame> subFrame = nullptr);
    /// The sub-frame without `border.x` columns on each side and `border.y` rows at top and bottom; keeps the name.
    std::shared_ptr<ArcFrame> setBorderTo(ArcPoint* border, std::shared_ptr<ArcFrame> frame = nullptr);

    void onDestroy() override;
    /// "(name: idle)", "(name: null)".
    std::string toString() const;

    /// Stable sort by the number between a name's first `prefixLength` and last `postfixLength` characters.
    static void sort(std::vector<std::shared_ptr<ArcFrame>>& frames, int prefixLength, int postfixLength);
    /// Negative when frame1 comes first; a name without a number counts as 0.
    static int sortByName(const ArcFrame& frame1, const ArcFrame& frame2, int prefixLength, int postfixLength);

    // scratch
    dais::Point     point1;
    dais::Point     point2;
    dais::Rectangle rect;
    ArcMatrix       matrix;

    std::optional<std::string> name;
    /// Texture coordinates of the region: x = left, y = top, width = right edge, height = bottom edge.
    ArcRect*                    uv = nullptr;
    std::shared_ptr<ArcGraphic> parent;
    int                         angle = 0;
    bool                        flipX = false;
    bool                        flipY = false;
    ArcPoint*                   sourceSize = nullptr;
    ArcPoint*                   offset = nullptr;
    int                         type = REGULAR;
    /// Region space to source space (a, b, c, d, tx, ty), whatever the render method; empty once destroyed.
    std::vector<double> tileMatrix;
    /// Parent space to source space.
    std::vector<double> blitMatrix;

private:
    std::shared_ptr<ArcFrame> prepareTarget(std::shared_ptr<ArcFrame> target);
    ArcRect*                  regionBox() const;
    void                      placeRegion(ArcFrame& target, ArcRect* frameRect);

    ArcRect* _frame = nullptr;
};

}  // namespace arc
