/*
 * Keeps the ordered frames cut from one graphic, with a hash of the named ones beside the list.
 * Construction files the collection with its graphic; after that the adding methods build a frame,
 * clamp its region through checkFrame and hand it to pushFrame, which refuses a taken name,
 * appends the frame and has its matrices cached. Empty frames skip pushFrame and go straight into
 * the list. Destruction empties both containers and drops the graphic.
 */
#include "arc/graphics/frames/ArcFramesCollection.h"

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Error.h"

namespace arc {

void ArcFramesCollection::construct(std::shared_ptr<ArcGraphic> parent, std::optional<ArcFrameCollectionType> type,
                                    ArcPoint* border) {
    this->parent = std::move(parent);
    this->type = std::move(type);
    this->border = border != nullptr ? border : ArcPoint::get(0, 0);
    if (this->parent) this->parent->addFrameCollection(self<ArcFramesCollection>());
}

ArcFramesCollection::FramePtr ArcFramesCollection::getByName(const std::string& name) const {
    auto found = framesHash.find(name);
    return found != framesHash.end() ? found->second : nullptr;
}

ArcFramesCollection::FramePtr ArcFramesCollection::getByIndex(int index) const {
    if (index < 0 || index >= get_numFrames()) return nullptr;
    return frames[static_cast<size_t>(index)];
}

// Compares the names the frames carry now, in list order, whereas getByName reads the hash filled
// when a frame was pushed. An unnamed frame matches no string.
int ArcFramesCollection::getIndexByName(const std::string& name) const {
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

int ArcFramesCollection::getFrameIndex(const FramePtr& frame) const {
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == frame) return static_cast<int>(i);
    }
    return -1;
}

ArcRect* ArcFramesCollection::checkFrame(ArcRect* frame, const std::optional<std::string>&) const {
    double w = parent ? parent->width : 0, h = parent ? parent->height : 0;
    // Both edges are clamped first and the size is taken from them, so a region that starts
    // outside loses the part outside instead of being shifted. On a graphic 100 wide, x = -5 with
    // width 20 gives edges 0 and 15, hence width 15. Without a parent both limits are 0 and the
    // rectangle collapses.
    double left = ArcMath::bound(frame->x, 0.0, w);
    double top = ArcMath::bound(frame->y, 0.0, h);
    double right = ArcMath::bound(frame->x + frame->width, 0.0, w);
    double bottom = ArcMath::bound(frame->y + frame->height, 0.0, h);
    return frame->set(left, top, right - left, bottom - top);
}

ArcFramesCollection::FramePtr ArcFramesCollection::pushFrame(const FramePtr& frame) {
    if (frame->name) {
        // The given frame is dropped in favour of the one already filed, so callers must go on
        // with the returned frame, not with their own.
        if (auto taken = getByName(*frame->name)) return taken;
    }
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesHash[*frame->name] = frame;
    return frame;
}

ArcFramesCollection::FramePtr ArcFramesCollection::addSpriteSheetFrame(ArcRect* region) {
    auto frame = lang::make<ArcFrame>(parent);
    frame->set_frame(checkFrame(region));
    // checkFrame changed the region in place, so this is the clamped size: a frame cut at the
    // graphic's edge has a smaller source size, not a trimmed margin.
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

ArcFramesCollection::FramePtr ArcFramesCollection::addEmptyFrame(const ArcRect* size) {
    auto frame = lang::make<ArcFrame>(parent);
    frame->type = ArcFrame::EMPTY;
    frame->set_frame(ArcRect::get(0, 0, 0, 0));
    frame->sourceSize->set(size->width, size->height);
    frames.push_back(frame);
    return frame;
}

ArcFramesCollection::FramePtr ArcFramesCollection::addAtlasFrame(ArcRect* frame, ArcPoint* sourceSize, ArcPoint* offset,
                                                                 const std::optional<std::string>& name, int angle,
                                                                 bool flipX, bool flipY) {
    if (name) {
        if (auto taken = getByName(*name)) {
            // The caller handed these over: they go back to their pools even when no frame is made.
            ArcDestroyUtil::put(frame);
            ArcDestroyUtil::put(sourceSize);
            ArcDestroyUtil::put(offset);
            return taken;
        }
    }
    auto result = lang::make<ArcFrame>(parent, angle, flipX, flipY);
    result->name = name;
    // The coordinates are copied into the frame's own points, which is why the caller's two can go
    // back to their pool below. Only the region is clamped; the source size stays as given.
    result->sourceSize->set(sourceSize->get_x(), sourceSize->get_y());
    result->offset->set(offset->get_x(), offset->get_y());
    result->set_frame(checkFrame(frame, name));
    ArcDestroyUtil::put(sourceSize);
    ArcDestroyUtil::put(offset);
    return pushFrame(result);
}

std::shared_ptr<ArcFramesCollection> ArcFramesCollection::addBorder(ArcPoint*) {
    throw lang::Error("To be overriden in subclasses");
}

void ArcFramesCollection::onDestroy() {
    // The frames are destroyed while the list still holds them; the hash and the parent pointer
    // keep further references and are released afterwards.
    ArcDestroyUtil::destroyArray(&frames);
    border = ArcDestroyUtil::put(border);
    framesHash.clear();
    parent = nullptr;
    type.reset();
}

bool ArcFramesCollection::sameRect(const ArcRect* first, const ArcRect* second) {
    return ArcMath::equal(first->x, second->x) && ArcMath::equal(first->y, second->y) &&
           ArcMath::equal(first->width, second->width) && ArcMath::equal(first->height, second->height);
}

bool ArcFramesCollection::samePoint(const ArcPoint* first, const ArcPoint* second) {
    return ArcMath::equal(first->get_x(), second->get_x()) && ArcMath::equal(first->get_y(), second->get_y());
}

std::string ArcFramesCollection::toString() const {
    std::string list = "[";
    for (size_t i = 0; i < frames.size(); ++i) list.append(i ? "," : "").append(frames[i]->toString());
    return ArcDebugText::of({{"frames", list + "]"}, {"type", type ? type->toString() : "null"}});
}

}  // namespace arc
