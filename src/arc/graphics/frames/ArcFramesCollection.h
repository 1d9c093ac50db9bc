#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arc/graphics/frames/ArcFrameCollectionType.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcFrame;
class ArcGraphic;
class ArcPoint;
class ArcRect;

/// The ordered frames cut from one graphic (a frame number is an index into `frames`) with an index of the named
/// ones. A collection files itself with its graphic under its kind, so that the kinds' factories hand out an
/// existing cut instead of cutting the graphic again. Rectangles and points handed to the adding operations are
/// taken over. The collection does not count as a user of its graphic.
class ArcFramesCollection : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.frames.ArcFramesCollection";
    using FramePtr = std::shared_ptr<ArcFrame>;

protected:
    friend struct lang::MakeAccess;
    /// Files the collection with the parent when both the parent and the kind are given; `border` (taken over)
    /// defaults to a pooled (0, 0).
    void construct(std::shared_ptr<ArcGraphic> parent, std::optional<ArcFrameCollectionType> type,
                   ArcPoint* border = nullptr);

public:
    int get_numFrames() const { return static_cast<int>(frames.size()); }

    // lookups; null or -1 when not found
    FramePtr getByName(const std::string& name) const;
    FramePtr getByIndex(int index) const;
    int      getIndexByName(const std::string& name) const;
    /// The index of that very frame object.
    int getFrameIndex(const FramePtr& frame) const;

    // adding; each returns the frame that is in the collection
    /// A regular frame of the region (clamped to the graphic), untrimmed.
    FramePtr addSpriteSheetFrame(ArcRect* region);
    /// An empty frame of the size's width and height; not named and not cached. The size stays the caller's.
    FramePtr addEmptyFrame(const ArcRect* size);
    /// A trimmed, maybe turned and mirrored atlas entry; a name already taken returns that frame instead. The
    /// two points are put back to their pool.
    FramePtr addAtlasFrame(ArcRect* frame, ArcPoint* sourceSize, ArcPoint* offset,
                           const std::optional<std::string>& name = std::nullopt, int angle = 0, bool flipX = false,
                           bool flipY = false);
    /// Clamps the rectangle in place to the graphic and returns it.
    ArcRect* checkFrame(ArcRect* frame, const std::optional<std::string>& name = std::nullopt) const;
    /// Appends a finished frame and caches its matrices, unless its name is taken (then that frame is returned).
    FramePtr pushFrame(const FramePtr& frame);

    /// A collection of the same kind whose frames leave out the border; the base throws.
    virtual std::shared_ptr<ArcFramesCollection> addBorder(ArcPoint* border);

    /// Destroys the frames and releases the border; the collection stays in its graphic's lists.
    void        onDestroy() override;
    std::string toString() const;

    /// Coordinates each within ArcMath::EPSILON (NaN never equal); unlike `equals`, neither argument is put back.
    static bool sameRect(const ArcRect* first, const ArcRect* second);
    static bool samePoint(const ArcPoint* first, const ArcPoint* second);

    /// Empty after `destroy`.
    std::vector<FramePtr>                     frames;
    std::unordered_map<std::string, FramePtr> framesHash;
    std::shared_ptr<ArcGraphic>               parent;
    std::optional<ArcFrameCollectionType>     type;
    ArcPoint*                                 border = nullptr;
};

}  // namespace arc
