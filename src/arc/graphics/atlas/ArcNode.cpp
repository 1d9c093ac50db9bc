/*
 * Reads one rectangle of the packing tree and turns the bitmap packed there into frames. The node
 * keeps no frames itself: each request looks its key up again in the atlas's collection, so it
 * depends on the atlas pointer and key that `onDestroy` clears.
 */
#include "arc/graphics/atlas/ArcNode.h"

#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Num.h"

namespace arc {

using lang::num::toInt;

void ArcNode::construct(ArcRect* rect, ArcAtlas* atlas, bool filled, std::string key, bool rotated) {
    this->rect = rect;
    this->atlas = atlas;
    this->filled = filled;
    this->key = std::move(key);
    this->rotated = rotated;
}

int ArcNode::get_x() const {
    return toInt(rect->x);
}
int ArcNode::get_y() const {
    return toInt(rect->y);
}
int ArcNode::get_width() const {
    return toInt(rect->width);
}
int ArcNode::get_height() const {
    return toInt(rect->height);
}

int ArcNode::set_width(int value) {
    rect->width = value;
    return value;
}

int ArcNode::set_height(int value) {
    rect->height = value;
    return value;
}

// An exact fit counts. Only the size is compared, so a filled or divided node can answer true;
// `get_isEmpty` covers that part.
bool ArcNode::canPlace(int width, int height) const {
    return rect->width >= width && rect->height >= height;
}

namespace {

std::shared_ptr<ArcFrame> frameOf(ArcAtlas* atlas, const std::string& key) {
    if (atlas == nullptr) return nullptr;
    auto frames = atlas->getAtlasFrames();
    return frames ? frames->getByName(key) : nullptr;
}

}  // namespace

std::shared_ptr<ArcImageFrame> ArcNode::getImageFrame() {
    auto frame = frameOf(atlas, key);
    return frame ? ArcImageFrame::fromFrame(frame) : nullptr;
}

std::shared_ptr<ArcTileFrames> ArcNode::getTileFrames(ArcPoint* tileSize, ArcPoint* tileSpacing, ArcPoint* border) {
    auto frame = frameOf(atlas, key);
    if (!frame) return nullptr;
    auto tiles = ArcTileFrames::fromFrame(frame, tileSize, tileSpacing);
    if (border != nullptr) tiles = tiles->addTileBorder(border);
    return tiles;
}

// The children are let go without a call to their `onDestroy` here. The size getters and
// `canPlace` read through `rect`, so they belong before this call.
void ArcNode::onDestroy() {
    key.clear();
    left = nullptr;
    right = nullptr;
    rect = ArcDestroyUtil::put(rect);
    atlas = nullptr;
}

}  // namespace arc
