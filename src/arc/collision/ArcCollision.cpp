/*
 * Tests sprites for contact by the alpha of their pixels and builds walls of tile blocks along a
 * camera's edges. A sprite pair is narrowed step by step: boxes on the camera, their overlap, then
 * the pixels inside it, so frames are drawn only when the boxes share at least one whole pixel
 * each way. When either sprite is turned, both are rendered into pooled bitmaps, and the squares
 * around their origins replace the frame boxes. The point test reads a single pixel of one sprite.
 */
#include "arc/collision/ArcCollision.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/tile/ArcTileblock.h"
#include "arc/util/ArcBitmapDataPool.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Matrix.h"
#include "lang/Num.h"

namespace arc {

namespace {

using lang::num::toInt;

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

/// The top-left corner of the sprite's frame on the camera.
void screenCorner(const ArcSprite& sprite, const ArcCamera& camera, double& x, double& y) {
    // Only the scroll product is made whole: with x 100, factor 0.5, scroll 25 and no offset, 12.5
    // becomes 12 and the corner is 88.
    x = sprite.get_x() - toInt(sprite.scrollFactor->get_x() * camera.scroll->get_x()) - sprite.offset->get_x();
    y = sprite.get_y() - toInt(sprite.scrollFactor->get_y() * camera.scroll->get_y()) - sprite.offset->get_y();
}

/// The square around the sprite's origin that holds its frame at any angle.
Box rotationSquare(const ArcSprite& sprite, double cornerX, double cornerY) {
    double originX = sprite.origin->get_x(), originY = sprite.origin->get_y();
    // The radius is the distance from the frame's top-left corner to the origin: a 30 x 40 frame
    // with its origin at (15, 20) gives 25, so a square of side 50.
    double radius = std::sqrt(originX * originX + originY * originY);
    return {originX + cornerX - radius, originY + cornerY - radius, 2 * radius, 2 * radius};
}

/// The overlap of two boxes; empty (all 0) when they do not overlap on an axis, touching edges included.
Box intersection(const Box& a, const Box& b) {
    double left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
    double top = std::max(a.y, b.y), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

/// The sprite's frame turned by its angle about its origin, centred in a pooled scratch bitmap of the square.
std::shared_ptr<dais::BitmapData> renderTurned(const ArcSprite& sprite, const Box& square) {
    dais::Matrix matrix;
    // The order matters: the origin moves to (0, 0) so that the rotation turns about it, then to
    // the middle of the square.
    matrix.translate(-sprite.origin->get_x(), -sprite.origin->get_y());
    matrix.rotate(sprite.get_angle() * M_PI / 180);
    matrix.translate(square.width * 0.5, square.height * 0.5);
    auto scratch =
        ArcBitmapDataPool::get(lang::num::floorInt(square.width), lang::num::floorInt(square.height), true, 0u);
    scratch->draw(*sprite.get_framePixels(), &matrix, nullptr, nullptr, false);
    return scratch;
}

/// Whether any pixel of the two equally sized areas is opaque enough in both. Even pixels (in row order) are
/// tested before odd ones; a position outside a bitmap reads as transparent.
bool anyOpaquePair(const dais::BitmapData& a, int ax, int ay, const dais::BitmapData& b, int bx, int by, int width,
                   int height, int tolerance) {
    int  count = width * height;
    // Turns a row-order index into a position: with width 3, index 7 is column 1 of row 2. A
    // tolerance of 0 or less accepts even transparent pixels.
    auto opaque = [&](int index) {
        int      col = index % width, row = index / width;
        uint32_t alphaA = a.getPixel32(ax + col, ay + row) >> 24, alphaB = b.getPixel32(bx + col, by + row) >> 24;
        return int(alphaA) >= tolerance && int(alphaB) >= tolerance;
    };
    // Rounding up gives the even half the extra pixel: a count of 5 tests 0, 2, 4 here and 1, 3
    // below, so no index is missed or repeated.
    for (int i = 0; i < (count + 1) / 2; ++i) {
        if (opaque(2 * i)) return true;
    }
    for (int j = 0; j < count / 2; ++j) {
        if (opaque(2 * j + 1)) return true;
    }
    return false;
}

}  // namespace

bool ArcCollision::pixelPerfectCheck(ArcSprite* contact, ArcSprite* target, int alphaTolerance, ArcCamera* camera) {
    // A NaN angle is not 0 either.
    bool considerRotation = !(contact->get_angle() == 0) || !(target->get_angle() == 0);
    if (!camera) camera = ArcG::camera.get();
    double ax, ay, bx, by;
    screenCorner(*contact, *camera, ax, ay);
    screenCorner(*target, *camera, bx, by);
    Box boundsA{ax, ay, double(contact->frameWidth), double(contact->frameHeight)};
    Box boundsB{bx, by, double(target->frameWidth), double(target->frameHeight)};
    // One turned sprite is enough to switch both, since the boxes must describe the bitmaps that
    // are read later.
    if (considerRotation) {
        boundsA = rotationSquare(*contact, ax, ay);
        boundsB = rotationSquare(*target, bx, by);
    }
    Box overlap = intersection(boundsA, boundsB);
    // A sliver under one pixel is no contact; its size would become 0 when made whole below.
    if (overlap.width < 1 || overlap.height < 1) return false;

    // Drawing comes before the pixels are fetched, so that they belong to the current frame.
    contact->drawFrame(true);
    target->drawFrame(true);
    std::shared_ptr<dais::BitmapData> bitmapA = contact->get_framePixels(), bitmapB = target->get_framePixels();
    // This must precede the turned rendering, which dereferences the frame pixels.
    if (!bitmapA || !bitmapB) return false;
    if (considerRotation) {
        bitmapA = renderTurned(*contact, boundsA);
        bitmapB = renderTurned(*target, boundsB);
    }
    // Subtracting each box's corner turns the shared area into that bitmap's own coordinates.
    // Boxes 20 wide at x 10 and 25 overlap from 25 for 5 pixels: column 15 in the first, column 0
    // in the second.
    bool hit = anyOpaquePair(*bitmapA, toInt(overlap.x - boundsA.x), toInt(overlap.y - boundsA.y), *bitmapB,
                             toInt(overlap.x - boundsB.x), toInt(overlap.y - boundsB.y), toInt(overlap.width),
                             toInt(overlap.height), alphaTolerance);
    // Only the scratch bitmaps go back to the pool; without rotation these pointers are the
    // sprites' own frame pixels.
    if (considerRotation) {
        ArcBitmapDataPool::put(bitmapA);
        ArcBitmapDataPool::put(bitmapB);
    }
    return hit;
}

bool ArcCollision::pixelPerfectPointCheck(int pointX, int pointY, ArcSprite* target, int alphaTolerance) {
    // The point is compared with the sprite's x and y directly; camera scroll, offset and angle
    // play no part.
    if (!ArcMath::pointInCoordinates(pointX, pointY, lang::num::floorInt(target->get_x()),
                                     lang::num::floorInt(target->get_y()), toInt(target->get_width()),
                                     toInt(target->get_height()))) {
        return false;
    }
    if (ArcG::renderTile) target->drawFrame(true);
    if (!target->get_framePixels()) return false;
    uint32_t pixel = target->get_framePixels()->getPixel32(lang::num::floorInt(pointX - target->get_x()),
                                                           lang::num::floorInt(pointY - target->get_y()));
    int      alpha = int(pixel >> 24);
    // The sprite's own transparency counts once: frame pixels painted with its colour transform carry it already.
    if (ArcG::renderTile && !target->useColorTransform) alpha = toInt(target->get_alpha() * alpha);
    // The tolerance is inclusive. When the sprite's transparency is applied above, a pixel alpha
    // of 200 at sprite alpha 0.5 counts as 100 and passes a tolerance of 100.
    return alpha >= alphaTolerance;
}

std::shared_ptr<ArcGroup> ArcCollision::createCameraWall(ArcCamera* camera, bool placeOutside, int thickness,
                                                         bool adjustWorldBounds) {
    struct Wall {
        double x, y;
        int    width, height;
    };
    // The camera must not be null: unlike the sprite test, there is no fallback to the default
    // one.
    double cx = camera->get_x(), cy = camera->get_y();
    int    w = camera->get_width(), h = camera->get_height(), t = thickness;
    // Left, right, top, bottom.
    const Wall outside[4] = {
        {cx - t, cy, t, h}, {cx + w, cy, t, h}, {cx - t, cy - t, w + 2 * t, t}, {cx - t, cy + h, w + 2 * t, t}};
    // The side walls are shortened so that the full-width top and bottom own the corners: for 640
    // x 480 and thickness 2, the sides start 2 down and are 476 high. Outside, the top and bottom
    // are 644 wide instead.
    const Wall inside[4] = {
        {cx, cy + t, t, h - 2 * t}, {cx + w - t, cy + t, t, h - 2 * t}, {cx, cy, w, t}, {cx, cy + h - t, w, t}};
    auto group = lang::make<ArcGroup>();
    for (const Wall& wall : placeOutside ? outside : inside) {
        group->add(lang::make<ArcTileblock>(lang::num::floorInt(wall.x), lang::num::floorInt(wall.y), wall.width,
                                            wall.height));
    }
    if (adjustWorldBounds) {
        // Outer walls widen the world bounds by the thickness on each side so that they lie within
        // them; inner walls already fit the camera's area.
        if (placeOutside) {
            ArcG::worldBounds->set(cx - t, cy - t, w + 2 * t, h + 2 * t);
        } else {
            ArcG::worldBounds->set(cx, cy, w, h);
        }
    }
    return group;
}

}  // namespace arc
