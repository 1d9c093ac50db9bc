#pragma once

#include <memory>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/graphics/frames/ArcFramesCollection.h"

namespace arc {

/// A collection of exactly one frame: a whole graphic, a region of it, or an empty frame (a size without pixels).
/// Filed with its graphic under `IMAGE`; every factory first returns a filed collection showing the same region
/// with the same border, so all users of one image of a graphic share one collection and one frame.
class ArcImageFrame : public ArcFramesCollection {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.frames.ArcImageFrame";
    using Ptr = std::shared_ptr<ArcImageFrame>;

protected:
    friend struct lang::MakeAccess;
    /// A collection without a frame, filed with the parent; `border` (taken over) defaults to (0, 0).
    void construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border = nullptr);

public:
    // factories; a given region rectangle is taken over (a zero width or height is widened to the graphic's edge)
    static Ptr fromImage(const ArcGraphicSource& source);
    static Ptr fromRectangle(const ArcGraphicSource& source, ArcRect* region = nullptr);
    /// Null for a null graphic.
    static Ptr fromGraphic(const std::shared_ptr<ArcGraphic>& graphic, ArcRect* region = nullptr);
    /// The stored region of the frame as a plain, unnamed, untrimmed frame.
    static Ptr fromFrame(const std::shared_ptr<ArcFrame>& source);
    /// Only the size's width and height are read; null for a null graphic or size.
    static Ptr fromEmptyFrame(const std::shared_ptr<ArcGraphic>& graphic, const ArcRect* size);
    /// The region (the whole bitmap by default) copied with `border` rows and columns of repeated edge pixels
    /// around it; the collection's frame covers the region's own pixels inside that copy.
    static Ptr fromBitmapAddSpacesAndBorders(const ArcGraphicSource& source, ArcPoint* border = nullptr,
                                             ArcRect* region = nullptr);
    static Ptr fromFrameAddSpacesAndBorders(const std::shared_ptr<ArcFrame>& source, ArcPoint* border = nullptr);
    /// The oldest filed collection with that region and border whose frame is not empty; the arguments are only read.
    static Ptr findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcRect* region, ArcPoint* border = nullptr);
    static Ptr findEmptyFrame(const std::shared_ptr<ArcGraphic>& graphic, const ArcRect* size);

    bool equals(ArcRect* rect, ArcPoint* border) const;
    /// A new collection whose frame is this one's less the border on every side; (0, 0) finds this collection.
    std::shared_ptr<ArcFramesCollection> addBorder(ArcPoint* border) override;
    Ptr                                  addImageBorder(ArcPoint* border);

    /// The single frame; null when there is none (also after `destroy`).
    std::shared_ptr<ArcFrame> get_frame() const { return frames.empty() ? nullptr : frames[0]; }
};

}  // namespace arc
