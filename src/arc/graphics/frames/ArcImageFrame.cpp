/*
 * Gives out collections that hold a single frame, and shares them between users of the same image.
 * The factories reduce their input to a graphic and a region, search the collections filed with
 * that graphic, and build a new one only when none matches. Regions with pixels and pixel-less
 * sizes are searched separately, told apart by the type of the frame. Padded images first get an
 * enlarged copy of the bitmap, cached under its own key, and then a frame that leaves the padding
 * out through addImageBorder.
 */
#include "arc/graphics/frames/ArcImageFrame.h"

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcBitmapDataUtil.h"

namespace arc {

void ArcImageFrame::construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border) {
    ArcFramesCollection::construct(std::move(parent), ArcFrameCollectionType::IMAGE, border);
}

ArcImageFrame::Ptr ArcImageFrame::findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcRect* region,
                                            ArcPoint* border) {
    // A missing border is compared as (0, 0) from the stack, so a lookup takes nothing from the
    // point pool and has nothing to give back.
    ArcPoint        zero;
    const ArcPoint* wanted = border != nullptr ? border : &zero;
    for (const auto& collection : graphic->getFramesCollections(ArcFrameCollectionType::IMAGE)) {
        auto image = std::dynamic_pointer_cast<ArcImageFrame>(collection);
        // A destroyed collection may still be listed by its graphic but has no frame left, so the
        // frame is tested before it is read. Empty frames are passed over because their stored
        // rectangle is 0 by 0 and says nothing about their size.
        if (!image || !image->get_frame() || image->get_frame()->type == ArcFrame::EMPTY) continue;
        if (sameRect(image->get_frame()->get_frame(), region) && samePoint(image->border, wanted)) return image;
    }
    return nullptr;
}

ArcImageFrame::Ptr ArcImageFrame::findEmptyFrame(const std::shared_ptr<ArcGraphic>& graphic, const ArcRect* size) {
    for (const auto& collection : graphic->getFramesCollections(ArcFrameCollectionType::IMAGE)) {
        auto image = std::dynamic_pointer_cast<ArcImageFrame>(collection);
        if (!image || !image->get_frame() || image->get_frame()->type != ArcFrame::EMPTY) continue;
        // An empty frame keeps its size only in sourceSize. It is compared exactly here, without
        // the tolerance of sameRect.
        ArcPoint* sourceSize = image->get_frame()->sourceSize;
        if (sourceSize->get_x() == size->width && sourceSize->get_y() == size->height) return image;
    }
    return nullptr;
}

ArcImageFrame::Ptr ArcImageFrame::fromGraphic(const std::shared_ptr<ArcGraphic>& graphic, ArcRect* region) {
    if (!graphic) return nullptr;
    // The search runs on a pooled copy, or on the whole graphic's rectangle, so the caller's
    // region is still untouched when a new collection has to be built from it.
    ArcRect* lookup =
        region != nullptr ? ArcRect::get()->copyFrom(region) : ArcRect::get(0, 0, graphic->width, graphic->height);
    Ptr found = findFrame(graphic, lookup);
    lookup->put();
    if (found) return found;
    auto collection = lang::make<ArcImageFrame>(graphic);
    if (region == nullptr) {
        region = ArcRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // Zero means "up to the edge": on a graphic 100 wide, a region at x = 30 with width 0
        // becomes 70 wide.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    collection->addSpriteSheetFrame(region);
    return collection;
}

ArcImageFrame::Ptr ArcImageFrame::fromRectangle(const ArcGraphicSource& source, ArcRect* region) {
    return fromGraphic(ArcG::bitmap->add(source, false), region);
}

ArcImageFrame::Ptr ArcImageFrame::fromImage(const ArcGraphicSource& source) {
    return fromRectangle(source);
}

ArcImageFrame::Ptr ArcImageFrame::fromFrame(const std::shared_ptr<ArcFrame>& source) {
    ArcRect* rect = source->get_frame();
    if (Ptr found = findFrame(source->parent, rect)) return found;
    auto collection = lang::make<ArcImageFrame>(source->parent);
    // The rectangle belongs to the source frame, which returns it to the pool when destroyed, so
    // the new frame needs its own copy. Angle and flips are not carried over.
    collection->addSpriteSheetFrame(ArcRect::get(rect->x, rect->y, rect->width, rect->height));
    return collection;
}

ArcImageFrame::Ptr ArcImageFrame::fromEmptyFrame(const std::shared_ptr<ArcGraphic>& graphic, const ArcRect* size) {
    if (!graphic || size == nullptr) return nullptr;
    if (Ptr found = findEmptyFrame(graphic, size)) return found;
    auto collection = lang::make<ArcImageFrame>(graphic);
    collection->addEmptyFrame(size);
    return collection;
}

ArcImageFrame::Ptr ArcImageFrame::fromBitmapAddSpacesAndBorders(const ArcGraphicSource& source, ArcPoint* border,
                                                                ArcRect* region) {
    auto graphic = ArcG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    // Border and region are part of the key, so the same padding of the same graphic is made once
    // and then found in the bitmap cache.
    std::string key =
        ArcG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), nullptr, nullptr, border, region);
    auto bordered = ArcG::bitmap->get(key);
    if (!bordered) {
        auto bitmap = ArcBitmapDataUtil::addSpacesAndBorders(graphic->get_bitmap(), nullptr, nullptr, border, region);
        bordered = ArcG::bitmap->add(bitmap, false, key);
    }
    // The whole padded copy becomes a frame first, then the border is taken off it. A 32 by 32
    // image with border (1, 1) gives a 34 by 34 copy and a final frame of 32 by 32 at (1, 1).
    Ptr collection = fromGraphic(bordered);
    if (border == nullptr || !collection) return collection;
    return collection->addImageBorder(border);
}

ArcImageFrame::Ptr ArcImageFrame::fromFrameAddSpacesAndBorders(const std::shared_ptr<ArcFrame>& source,
                                                               ArcPoint*                        border) {
    return fromBitmapAddSpacesAndBorders(source->paint(), border);
}

bool ArcImageFrame::equals(ArcRect* rect, ArcPoint* border) const {
    // The comparison must come before the two arguments are released, since a pooled object may be
    // reused with other values. Both must be non-null.
    bool result = get_frame() && sameRect(get_frame()->get_frame(), rect) && samePoint(this->border, border);
    rect->putWeak();
    border->putWeak();
    return result;
}

std::shared_ptr<ArcFramesCollection> ArcImageFrame::addBorder(ArcPoint* border) {
    return addImageBorder(border);
}

ArcImageFrame::Ptr ArcImageFrame::addImageBorder(ArcPoint* border) {
    // Borders add up: a collection with border (1, 1) given (2, 2) is filed with (3, 3). The sum
    // goes back to the pool when a collection is found, otherwise the new one takes it over.
    ArcPoint* total = ArcPoint::get(this->border->get_x() + border->get_x(), this->border->get_y() + border->get_y());
    if (Ptr found = findFrame(parent, get_frame()->get_frame(), total)) {
        total->put();
        return found;
    }
    auto collection = lang::make<ArcImageFrame>(parent, total);
    // Only the additional border is cut off, because this frame already lacks the earlier one.
    collection->pushFrame(get_frame()->setBorderTo(border));
    return collection;
}

}  // namespace arc
