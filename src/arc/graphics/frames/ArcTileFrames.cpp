/*
 * Cuts graphics, atlas frames and lists of existing frames into grids of equally sized tiles, and
 * joins several such sets into one new bitmap. The cutting factories first look for a set with the
 * same region, tile size, spacing and border among those filed with the graphic; failing that they
 * take over the given points, round them down and add the tiles row by row, an order
 * getByTilePosition relies on. Sets made by fromFrames only borrow their frames, which changes how
 * they are destroyed. Padded variants cut cells that include the border and then shrink them with
 * addTileBorder.
 */
#include "arc/graphics/frames/ArcTileFrames.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcBitmapDataUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "lang/Num.h"

namespace arc {

using lang::num::toInt;

void ArcTileFrames::construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border) {
    ArcFramesCollection::construct(std::move(parent), ArcFrameCollectionType::TILES, border);
}

bool ArcTileFrames::equals(ArcPoint* tileSize, ArcRect* region, const std::shared_ptr<ArcFrame>& atlasFrame,
                           ArcPoint* tileSpacing, ArcPoint* border) const {
    // A set with neither region nor atlas frame matches no request. This covers destroyed sets,
    // which their graphic may still list, and it must come first because the tile size and parent
    // read below are null by then.
    if (this->region == nullptr && !this->atlasFrame) return false;
    // With an atlas frame the caller's region is ignored: the frame's stored rectangle is what
    // fromFrame copied into the set.
    if (atlasFrame) region = atlasFrame->get_frame();
    // Defaults only for the comparison: plain values, so that nothing of the caller's is put back early.
    ArcRect  wholeGraphic;
    ArcPoint zero;
    if (region == nullptr) wholeGraphic.set(0, 0, parent->width, parent->height);
    const ArcRect*  wantedRegion = region != nullptr ? region : &wholeGraphic;
    const ArcPoint* wantedSpacing = tileSpacing != nullptr ? tileSpacing : &zero;
    const ArcPoint* wantedBorder = border != nullptr ? border : &zero;
    // The atlas frame is compared by identity, so a set cut from a plain region is not handed out
    // for a frame covering the same pixels, nor the other way round.
    return atlasFrame == this->atlasFrame && this->region != nullptr && sameRect(this->region, wantedRegion) &&
           samePoint(this->tileSize, tileSize) && samePoint(this->tileSpacing, wantedSpacing) &&
           samePoint(this->border, wantedBorder);
}

ArcTileFrames::Ptr ArcTileFrames::findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* tileSize,
                                            ArcRect* region, const std::shared_ptr<ArcFrame>& atlasFrame,
                                            ArcPoint* tileSpacing, ArcPoint* border) {
    for (const auto& collection : graphic->getFramesCollections(ArcFrameCollectionType::TILES)) {
        auto tiles = std::dynamic_pointer_cast<ArcTileFrames>(collection);
        if (tiles && tiles->equals(tileSize, region, atlasFrame, tileSpacing, border)) return tiles;
    }
    return nullptr;
}

namespace {

void floorPoint(ArcPoint* point) {
    point->set_x(std::floor(point->get_x()));
    point->set_y(std::floor(point->get_y()));
}

/// The values a lookup was given go back to their pools when a set already made is found, unless they are that
/// set's own.
ArcTileFrames::Ptr reuse(const ArcTileFrames::Ptr& found, ArcPoint* tileSize, ArcRect* region, ArcPoint* tileSpacing) {
    if (tileSize != found->tileSize) ArcDestroyUtil::put(tileSize);
    if (region != found->region) ArcDestroyUtil::put(region);
    if (tileSpacing != found->tileSpacing) ArcDestroyUtil::put(tileSpacing);
    return found;
}

/// Tiles that fit along one axis: one when the tile has no extent, else as many tile-plus-spacing steps as fit.
int tileCount(double tile, double spacing, double length) {
    if (tile == 0) return 1;
    // The last tile needs no spacing after it, so one spacing is added to the length before
    // dividing. Length 34 with tile 16 and spacing 2 gives 36 / 18 = 2 tiles; without the addition
    // it would give 1. A remainder too small for a whole tile is left uncut.
    return toInt((length + spacing) / (tile + spacing));
}

}  // namespace

ArcTileFrames::Ptr ArcTileFrames::fromGraphic(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* tileSize,
                                              ArcRect* region, ArcPoint* tileSpacing) {
    // The lookup comes before anything is changed or taken over: on a hit the arguments go back to
    // their pools, on a miss the very same objects become the new set's own.
    if (Ptr found = findFrame(graphic, tileSize, region, nullptr, tileSpacing)) {
        return reuse(found, tileSize, region, tileSpacing);
    }
    if (region == nullptr) {
        region = ArcRect::get(0, 0, graphic->width, graphic->height);
    } else {
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    if (tileSpacing == nullptr) tileSpacing = ArcPoint::get(0, 0);
    auto tiles = lang::make<ArcTileFrames>(graphic);
    tiles->region = region;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    // Rounding happens in place on the objects the set now owns, and before the steps and counts
    // are worked out, so that tiles start on whole pixels and later lookups compare against the
    // rounded values.
    region->floor();
    floorPoint(tileSpacing);
    floorPoint(tileSize);

    double stepX = tileSize->get_x() + tileSpacing->get_x();
    double stepY = tileSize->get_y() + tileSpacing->get_y();
    int    rows = tileCount(tileSize->get_y(), tileSpacing->get_y(), region->height);
    int    columns = tileCount(tileSize->get_x(), tileSpacing->get_x(), region->width);
    // Rows are the outer loop because a tile's number is row * numCols + column: with 3 columns,
    // column 2 of row 1 is frame 5.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each tile needs a rectangle of its own, since the frame made from it keeps it.
            tiles->addSpriteSheetFrame(
                ArcRect::get(region->x + c * stepX, region->y + r * stepY, tileSize->get_x(), tileSize->get_y()));
        }
    }
    tiles->numCols = columns;
    tiles->numRows = rows;
    return tiles;
}

ArcTileFrames::Ptr ArcTileFrames::fromRectangle(const ArcGraphicSource& source, ArcPoint* tileSize, ArcRect* region,
                                                ArcPoint* tileSpacing) {
    auto graphic = ArcG::bitmap->add(source, false);
    // The lookup in fromGraphic reads the graphic without a test, so a null one has to stop here.
    if (!graphic) return nullptr;
    return fromGraphic(graphic, tileSize, region, tileSpacing);
}

ArcTileFrames::Ptr ArcTileFrames::fromFrame(const std::shared_ptr<ArcFrame>& frame, ArcPoint* tileSize,
                                            ArcPoint* tileSpacing) {
    auto graphic = frame->parent;
    if (Ptr found = findFrame(graphic, tileSize, nullptr, frame, tileSpacing)) {
        return reuse(found, tileSize, nullptr, tileSpacing);
    }
    if (tileSpacing == nullptr) tileSpacing = ArcPoint::get(0, 0);
    auto     tiles = lang::make<ArcTileFrames>(graphic);
    ArcRect* source = frame->get_frame();
    tiles->atlasFrame = frame;
    // Copied, because the source rectangle stays with the atlas frame while the set returns its
    // region to the pool on its own destruction.
    tiles->region = ArcRect::get(source->x, source->y, source->width, source->height);
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    floorPoint(tileSpacing);
    floorPoint(tileSize);

    double   stepX = tileSize->get_x() + tileSpacing->get_x();
    double   stepY = tileSize->get_y() + tileSpacing->get_y();
    // The grid is laid over the untrimmed source size, not the stored region, so a trimmed or
    // turned atlas frame has the same rows and columns as the upright image it came from.
    int      rows = tileCount(tileSize->get_y(), tileSpacing->get_y(), frame->sourceSize->get_y());
    int      columns = tileCount(tileSize->get_x(), tileSpacing->get_x(), frame->sourceSize->get_x());
    ArcRect* tileRect = ArcRect::get(0, 0, tileSize->get_x(), tileSize->get_y());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Tile positions are in the frame's source space, starting at (0, 0). One rectangle is
            // moved along for all tiles and given back after the loop.
            tileRect->x = c * stepX;
            tileRect->y = r * stepY;
            tiles->pushFrame(frame->subFrameTo(tileRect));
        }
    }
    ArcDestroyUtil::put(tileRect);
    tiles->numCols = columns;
    tiles->numRows = rows;
    return tiles;
}

ArcTileFrames::Ptr ArcTileFrames::fromFrames(const std::vector<std::shared_ptr<ArcFrame>>& frames) {
    if (frames.empty()) return nullptr;
    const auto& first = frames[0];
    for (const auto& frame : frames) {
        // The set has a single graphic and a single tile size, so one frame that differs in either
        // makes the whole request fail with null.
        if (frame->parent != first->parent || !samePoint(frame->sourceSize, first->sourceSize)) return nullptr;
    }
    auto tiles = lang::make<ArcTileFrames>(first->parent);
    // The frames still belong to the collection that made them; this flag keeps onDestroy from
    // destroying them along with the set.
    tiles->_borrowsFrames = true;
    tiles->tileSize = ArcPoint::get(first->sourceSize->get_x(), first->sourceSize->get_y());
    tiles->tileSpacing = ArcPoint::get(0, 0);
    tiles->numCols = static_cast<int>(frames.size());
    tiles->numRows = 1;
    for (const auto& frame : frames) {
        // Added directly rather than through pushFrame: their matrices are left as they are, and
        // frames sharing a name all stay in the list, with the last one winning in the hash.
        tiles->frames.push_back(frame);
        if (frame->name) tiles->framesHash[*frame->name] = frame;
    }
    return tiles;
}

ArcTileFrames::Ptr ArcTileFrames::fromAtlasByPrefix(const std::shared_ptr<ArcAtlasFrames>& atlasFrames,
                                                    const std::string&                     prefix) {
    std::vector<std::shared_ptr<ArcFrame>> selected;
    for (const auto& frame : atlasFrames->frames) {
        if (frame->name && frame->name->rfind(prefix, 0) == 0) selected.push_back(frame);
    }
    if (selected.empty()) return nullptr;
    const std::string& name = *selected[0]->name;
    // The ending is measured on the first match, from the first dot after the prefix, and applied
    // to every selected name. With prefix "walk" and name "walk12.png" the dot is at 6, the ending
    // is 4 characters long and the sort number is 12. Without a dot the ending is empty.
    size_t             dot = name.find('.', prefix.size());
    if (dot == std::string::npos) dot = name.size();
    ArcFrame::sort(selected, static_cast<int>(prefix.size()), static_cast<int>(name.size() - dot));
    return fromFrames(selected);
}

ArcTileFrames::Ptr ArcTileFrames::fromBitmapAddSpacesAndBorders(const ArcGraphicSource& source, ArcPoint* tileSize,
                                                                ArcPoint* tileSpacing, ArcPoint* border,
                                                                ArcRect* region) {
    auto graphic = ArcG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    std::string key =
        ArcG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), tileSize, tileSpacing, border, region);
    auto copy = ArcG::bitmap->get(key);
    if (!copy) {
        auto bitmap =
            ArcBitmapDataUtil::addSpacesAndBorders(graphic->get_bitmap(), tileSize, tileSpacing, border, region);
        copy = ArcG::bitmap->add(bitmap, false, key);
    }
    int  bx = border ? toInt(border->get_x()) : 0, by = border ? toInt(border->get_y()) : 0;
    // The cells of the padded copy include the border on both sides: 16 by 16 tiles with border
    // (1, 1) are cut as 18 by 18, and addTileBorder brings them back to 16 by 16. tileSize itself
    // is only read; the new point is what fromGraphic takes over.
    auto size = ArcPoint::get(tileSize->get_x() + 2 * bx, tileSize->get_y() + 2 * by);
    auto tiles = fromGraphic(copy, size, nullptr, tileSpacing);
    if (border == nullptr) return tiles;
    return tiles->addTileBorder(border);
}

ArcTileFrames::Ptr ArcTileFrames::fromFrameAddSpacesAndBorders(const std::shared_ptr<ArcFrame>& frame,
                                                               ArcPoint* tileSize, ArcPoint* tileSpacing,
                                                               ArcPoint* border) {
    return fromBitmapAddSpacesAndBorders(frame->paint(), tileSize, tileSpacing, border);
}

ArcTileFrames::Ptr ArcTileFrames::combineTileFrames(const std::vector<Ptr>& tileSets, ArcPoint* spacing,
                                                    ArcPoint* border) {
    if (tileSets.empty() || tileSets[0]->frames.empty()) return nullptr;
    // The first frame of the first set fixes the tile size for the whole result, so the sets are
    // expected to share it.
    ArcPoint* firstSize = tileSets[0]->frames[0]->sourceSize;
    int       tw = toInt(firstSize->get_x()), th = toInt(firstSize->get_y());
    int       sx = spacing ? toInt(spacing->get_x()) : 0, sy = spacing ? toInt(spacing->get_y()) : 0;
    int       bx = border ? toInt(border->get_x()) : 0, by = border ? toInt(border->get_y()) : 0;
    int       pw = tw + 2 * bx, ph = th + 2 * by;
    if (pw <= 0 || ph <= 0) return nullptr;
    int area = 0;
    for (const auto& set : tileSets) {
        // Sums the area of the padded tiles without spacing, in wrapping 32-bit arithmetic; a
        // total that ends at zero or below is turned away after the loop.
        area = lang::num::addWrap(
            area, lang::num::mulWrap(lang::num::mulWrap(lang::num::mulWrap(set->numCols, set->numRows), ph), pw));
    }
    if (area <= 0) return nullptr;
    // At least one column: a set narrower than one padded tile would otherwise give no column at all.
    int columns = std::max(1, toInt(std::sqrt(double(area)) / pw));
    // Aims at a roughly square grid. Ten 16 by 16 tiles without border cover 2560 pixels; the root
    // is about 50.6, giving 3 columns, and 2560 / 768 rounds up to 4 rows. With spacing 2 the
    // bitmap is 52 by 70. The last two cells then have no frame, and getByTilePosition returns
    // null for them.
    int rows = toInt(std::ceil(double(area) / (double(ph) * pw * columns)));
    int width = columns * pw + (columns - 1) * sx;
    int height = rows * ph + (rows - 1) * sy;

    auto bitmap = lang::make<dais::BitmapData>(width, height, true, 0u);
    auto graphic = ArcG::bitmap->add(bitmap);
    auto tiles = lang::make<ArcTileFrames>(graphic);
    tiles->region = ArcRect::get(0, 0, width, height);
    tiles->tileSize = ArcPoint::get(tw, th);
    tiles->tileSpacing = ArcPoint::get(sx, sy);
    tiles->numCols = columns;
    tiles->numRows = rows;

    // Painting starts inside the first cell, leaving its left and top border free for
    // copyBorderPixels.
    dais::Point point(bx, by);
    for (const auto& set : tileSets) {
        for (const auto& frame : set->frames) {
            frame->paint(bitmap, &point, true);
            tiles->addAtlasFrame(ArcRect::get(point.x, point.y, tw, th), ArcPoint::get(tw, th), ArcPoint::get(0, 0));
            point.x += pw + sx;
            // Past the last column the position is at or beyond the right edge. With 3 columns of
            // 16, spacing 2 and no border the width is 52, and x runs 0, 18, 36 and then 54, which
            // starts the next row.
            if (point.x >= bitmap->get_width()) {
                point.x = bx;
                point.y += ph + sy;
            }
        }
    }
    // Runs after all tiles are painted, because the border is filled from their edge pixels.
    ArcBitmapDataUtil::copyBorderPixels(*bitmap, tw, th, sx, sy, bx, by, columns, rows);
    return tiles;
}

ArcTileFrames::Ptr ArcTileFrames::combineTileSets(const std::vector<ArcGraphicSource>& sources, ArcPoint* tileSize,
                                                  ArcPoint* spacing, ArcPoint* border) {
    std::vector<Ptr> sets;
    for (const auto& source : sources) {
        // Every source gets its own copy of the size, since fromRectangle keeps it or puts it
        // back; the caller's point is only read. Sources that yield no graphic are left out.
        if (auto set = fromRectangle(source, ArcPoint::get(tileSize->get_x(), tileSize->get_y()))) sets.push_back(set);
    }
    return combineTileFrames(sets, spacing, border);
}

std::shared_ptr<ArcFrame> ArcTileFrames::getByTilePosition(int column, int row) const {
    // Only the resulting index is range-checked, not the column: with 3 columns, column 3 of row 0
    // is the first tile of row 1.
    return getByIndex(lang::num::addWrap(lang::num::mulWrap(row, numCols), column));
}

std::shared_ptr<ArcFramesCollection> ArcTileFrames::addBorder(ArcPoint* border) {
    return addTileBorder(border);
}

ArcTileFrames::Ptr ArcTileFrames::addTileBorder(ArcPoint* border) {
    ArcPoint* total = ArcPoint::get(this->border->get_x() + border->get_x(), this->border->get_y() + border->get_y());
    // The border comes off both sides, so a tile of 18 with border 1 becomes 16, while the total
    // above adds it once to what was already removed. Both points are released on a hit and owned
    // by the new set otherwise.
    ArcPoint* size = ArcPoint::get(tileSize->get_x() - 2 * border->get_x(), tileSize->get_y() - 2 * border->get_y());
    if (Ptr found = findFrame(parent, size, region, atlasFrame, tileSpacing, total)) {
        size->put();
        total->put();
        return found;
    }
    auto tiles = lang::make<ArcTileFrames>(parent, total);
    // Region and spacing are copied because each set puts its own back to the pool; sharing them
    // would return one object twice. The atlas frame is reference counted and can be shared.
    tiles->region = region ? ArcRect::get(region->x, region->y, region->width, region->height) : nullptr;
    tiles->atlasFrame = atlasFrame;
    tiles->tileSize = size;
    tiles->tileSpacing = ArcPoint::get(tileSpacing->get_x(), tileSpacing->get_y());
    tiles->numRows = numRows;
    tiles->numCols = numCols;
    // setBorderTo makes new frames here, so the new set owns them even when this one only borrows
    // its own.
    for (const auto& frame : frames) tiles->pushFrame(frame->setBorderTo(border));
    return tiles;
}

void ArcTileFrames::onDestroy() {
    // Must come before the base call, which destroys whatever is still in the list; emptying it
    // first leaves borrowed frames alive for their real owner.
    if (_borrowsFrames) frames.clear();
    ArcFramesCollection::onDestroy();
    atlasFrame = nullptr;
    region = ArcDestroyUtil::put(region);
    tileSize = ArcDestroyUtil::put(tileSize);
    tileSpacing = ArcDestroyUtil::put(tileSpacing);
}

}  // namespace arc
