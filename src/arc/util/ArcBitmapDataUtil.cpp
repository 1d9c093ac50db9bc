/*
 * Blends one bitmap into another, compares two, replaces a colour, and builds sheets of spaced
 * frames or of a brush in rotated copies. Blending clips and rounds its area first, then mixes
 * each pixel channel by channel. The sheet builder places its frames and then has
 * `copyBorderPixels` fill the borders from the frame edges, so both must compute the same frame
 * positions. Blending, colour replacement and border filling write into the bitmap they are given;
 * the others leave their inputs' pixels alone.
 */
#include "arc/util/ArcBitmapDataUtil.h"

#include <algorithm>
#include <cmath>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Matrix.h"
#include "lang/Num.h"
#include "lang/Object.h"

namespace arc {

using lang::num::toInt;

namespace {

int channel(uint32_t pixel, int shift) {
    return int((pixel >> shift) & 0xFF);
}

// The shifts follow the order of the multipliers: red, green, blue, alpha. Each channel is clamped
// because a multiplier outside 0 .. 256 can push the blend out of a byte, and the excess would
// spill into other channels.
uint32_t mergePixel(uint32_t source, uint32_t dest, const int (&multipliers)[4]) {
    static constexpr int shifts[4] = {16, 8, 0, 24};
    uint32_t             result = 0;
    for (int k = 0; k < 4; ++k) {
        int value = ArcBitmapDataUtil::mergeColorComponent(channel(source, shifts[k]), channel(dest, shifts[k]),
                                                           multipliers[k]);
        result |= uint32_t(std::clamp(value, 0, 255)) << shifts[k];
    }
    return result;
}

// Differing colours give an opaque pixel of channel differences, and an alpha difference is then
// dropped; equal colours give white with the alpha difference. For 0xFF102030 and 0xFF102010 the
// result is 0xFF000020.
uint32_t differencePixel(uint32_t first, uint32_t second) {
    if ((first & 0xFFFFFF) != (second & 0xFFFFFF)) {
        return 0xFF000000u | uint32_t(ArcBitmapDataUtil::getDiff(channel(first, 16), channel(second, 16))) << 16 |
               uint32_t(ArcBitmapDataUtil::getDiff(channel(first, 8), channel(second, 8))) << 8 |
               uint32_t(ArcBitmapDataUtil::getDiff(channel(first, 0), channel(second, 0)));
    }
    return uint32_t(ArcBitmapDataUtil::getDiff(channel(first, 24), channel(second, 24))) << 24 | 0xFFFFFF;
}

/// Clips one axis of the area to both bitmaps, moving the destination with the source's start; false when nothing
/// is left.
bool clipMergeAxis(double& source, double& length, double& dest, double sourceSize, double destSize) {
    // Cutting off a negative start shortens the length and moves the other start along, so the
    // same pixels still line up. Source -3, length 10, dest 2 with sizes 20 and 8 become source 0,
    // length 7, dest 5; the last step then cuts the length to min(7, 20, 3) = 3.
    if (source < 0) {
        dest -= source;
        length += source;
        source = 0;
    }
    if (dest < 0) {
        source -= dest;
        length += dest;
        dest = 0;
    }
    length = std::min({length, sourceSize - source, destSize - dest});
    return length > 0;
}

bool clipMergeArea(const dais::BitmapData& source, dais::Rectangle& rect, const dais::BitmapData& dest,
                   dais::Point& point) {
    bool across = clipMergeAxis(rect.x, rect.width, point.x, source.get_width(), dest.get_width());
    bool down = clipMergeAxis(rect.y, rect.height, point.y, source.get_height(), dest.get_height());
    return across && down;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int nearest(double value) {
    return lang::num::floorInt(value + 0.5);
}

}  // namespace

// The caller's `rect` and `point` are themselves clipped and rounded, so they can come back
// changed even when nothing is drawn.
void ArcBitmapDataUtil::merge(const dais::BitmapData& source, dais::Rectangle& rect, dais::BitmapData& dest,
                              dais::Point& point, int redMultiplier, int greenMultiplier, int blueMultiplier,
                              int alphaMultiplier) {
    if (!clipMergeArea(source, rect, dest, point)) return;
    // In a source 10 wide, x 2.5 with width 7.5 passes the first clip but rounds to 3 and 8, which
    // ends at 11; the second clip cuts the width to 7.
    rect.setTo(nearest(rect.x), nearest(rect.y), nearest(rect.width), nearest(rect.height));
    point.setTo(nearest(point.x), nearest(point.y));
    // Rounding can push the area one pixel past an edge again.
    if (!clipMergeArea(source, rect, dest, point)) return;
    const int multipliers[4] = {redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier};
    int       width = int(rect.width), height = int(rect.height);
    dest.lock();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            int      destX = int(point.x) + i, destY = int(point.y) + j;
            uint32_t sourcePixel = source.getPixel32(int(rect.x) + i, int(rect.y) + j);
            dest.setPixel32(destX, destY, mergePixel(sourcePixel, dest.getPixel32(destX, destY), multipliers));
        }
    }
    dest.unlock();
}

// A weighted mean in 256ths: 256 gives the source, 0 the dest, and 64 with source 200 and dest 100
// gives (12800 + 19200) / 256 = 125. The sum is unsigned so that extreme multipliers wrap instead
// of overflowing a signed int; it is read as signed again before the division, which rounds toward
// zero.
int ArcBitmapDataUtil::mergeColorComponent(int source, int dest, int multiplier) {
    uint32_t sum = uint32_t(source) * uint32_t(multiplier) + uint32_t(dest) * uint32_t(256 - multiplier);
    return int32_t(sum) / 256;
}

// The same pointer or equal pixels give 0, different widths -3, different heights -4; the width is
// tested first and wins when both differ. Otherwise the result is a new bitmap of the differences,
// in which matching pixels stay transparent.
ArcBitmapDataUtil::Comparison ArcBitmapDataUtil::compare(const std::shared_ptr<dais::BitmapData>& first,
                                                         const std::shared_ptr<dais::BitmapData>& second) {
    if (first == second) return 0;
    if (first->get_width() != second->get_width()) return -3;
    if (first->get_height() != second->get_height()) return -4;
    auto result = lang::make<dais::BitmapData>(first->get_width(), first->get_height(), true, 0u);
    bool differs = false;
    for (int x = 0; x < first->get_width(); ++x) {
        for (int y = 0; y < first->get_height(); ++y) {
            uint32_t a = first->getPixel32(x, y), b = second->getPixel32(x, y);
            if (a == b) continue;
            differs = true;
            result->setPixel32(x, y, differencePixel(a, b));
        }
    }
    if (!differs) return 0;
    return result;
}

// A negative difference wraps so that it fits a byte, which makes the order of the arguments
// matter: 20 and 10 give 10, but 10 and 20 give 246.
int ArcBitmapDataUtil::getDiff(int first, int second) {
    int difference = first - second;
    return difference < 0 ? difference + 256 : difference;
}

double ArcBitmapDataUtil::getMemorySize(const dais::BitmapData& bitmap) {
    return double(int32_t(uint32_t(bitmap.get_width()) * uint32_t(bitmap.get_height()) * 4u));
}

// Without `fetchPositions` the result is empty when no pixel matched and holds an empty list when
// one did; with it, the list is always present and has a point for each replaced pixel. Colours
// must match in all 32 bits, alpha included.
std::optional<std::vector<ArcPoint*>> ArcBitmapDataUtil::replaceColor(dais::BitmapData& bitmap, uint32_t color,
                                                                      uint32_t newColor, bool fetchPositions,
                                                                      const ArcRect* region) {
    std::optional<std::vector<ArcPoint*>> positions;
    if (fetchPositions) positions.emplace();
    int startX = 0, startY = 0, width = bitmap.get_width(), height = bitmap.get_height();
    if (region) {
        startX = toInt(region->x);
        startY = toInt(region->y);
        width = std::min(toInt(region->width), width);
        height = std::min(toInt(region->height), height);
    }
    // Only the part of the region inside the bitmap is scanned: positions outside it hold no pixel to replace.
    int  endX = std::min(startX + width, bitmap.get_width()), endY = std::min(startY + height, bitmap.get_height());
    bool changed = false;
    bitmap.lock();
    // The ends come from the unclamped start, so a region at y -5 with height 10 covers rows 0 ..
    // 4 of a tall enough bitmap, not 0 .. 9.
    for (int y = std::max(startY, 0); y < endY; ++y) {
        for (int x = std::max(startX, 0); x < endX; ++x) {
            if (bitmap.getPixel32(x, y) != color) continue;
            bitmap.setPixel32(x, y, newColor);
            changed = true;
            if (positions) positions->push_back(ArcPoint::get(x, y));
        }
    }
    bitmap.unlock();
    if (changed && !positions) positions.emplace();
    return positions;
}

std::shared_ptr<dais::BitmapData> ArcBitmapDataUtil::addSpacesAndBorders(
    const std::shared_ptr<dais::BitmapData>& bitmap, const ArcPoint* frameSize, const ArcPoint* spacing,
    const ArcPoint* border, const ArcRect* region) {
    if (!bitmap) return nullptr;
    double regionX = region ? region->x : 0, regionY = region ? region->y : 0;
    double regionWidth = region ? region->width : bitmap->get_width();
    double regionHeight = region ? region->height : bitmap->get_height();
    int    frameWidth = frameSize ? toInt(frameSize->get_x()) : toInt(regionWidth);
    int    frameHeight = frameSize ? toInt(frameSize->get_y()) : toInt(regionHeight);
    // A zero frame size would divide by zero: no frames fit then.
    int columns = frameWidth > 0 ? toInt(regionWidth / frameWidth) : 0;
    int rows = frameHeight > 0 ? toInt(regionHeight / frameHeight) : 0;
    int sx = spacing ? toInt(spacing->get_x()) : 0, sy = spacing ? toInt(spacing->get_y()) : 0;
    int bx = border ? toInt(border->get_x()) : 0, by = border ? toInt(border->get_y()) : 0;

    // Spacing lies only between frames, a border on both sides of each. A 64 x 32 region with 32 x
    // 32 frames, spacing 2 and border 1 gives 64 + 2 + 4 = 70 by 32 + 0 + 2 = 34.
    int  width = toInt(regionWidth + (columns - 1) * sx + 2 * bx * columns);
    int  height = toInt(regionHeight + (rows - 1) * sy + 2 * by * rows);
    auto result = lang::make<dais::BitmapData>(width, height, true, 0u);
    result->lock();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            dais::Rectangle source(regionX + i * frameWidth, regionY + j * frameHeight, frameWidth, frameHeight);
            // With those numbers the frames start at x 1 and 37, which leaves columns 0, 33, 36
            // and 69 for borders and 34 and 35 as the transparent gap.
            dais::Point     dest(i * (frameWidth + 2 * bx + sx) + bx, j * (frameHeight + 2 * by + sy) + by);
            result->copyPixels(*bitmap, source, dest);
        }
    }
    result->unlock();
    copyBorderPixels(*result, frameWidth, frameHeight, sx, sy, bx, by, columns, rows);
    return result;
}

dais::BitmapData& ArcBitmapDataUtil::copyBorderPixels(dais::BitmapData& bitmap, int frameWidth, int frameHeight,
                                                      int spaceX, int spaceY, int borderX, int borderY,
                                                      int horizontalFrames, int verticalFrames) {
    bitmap.lock();
    double fullWidth = bitmap.get_width(), fullHeight = bitmap.get_height();
    for (int i = 0; i < horizontalFrames; ++i) {
        int left = borderX + i * (frameWidth + 2 * borderX + spaceX);
        int right = left + frameWidth - 1;
        for (int k = 1; k <= borderX; ++k) {
            // Source and target are strips of the same bitmap one pixel wide, and k starts at 1,
            // so they do not overlap.
            bitmap.copyPixels(bitmap, {double(left), 0, 1, fullHeight}, {double(left - k), 0});
            bitmap.copyPixels(bitmap, {double(right), 0, 1, fullHeight}, {double(right + k), 0});
        }
    }
    // Rows come after columns and span the full width, so they take along the side borders just
    // filled; that is how the corners get their pixels.
    for (int j = 0; j < verticalFrames; ++j) {
        int top = borderY + j * (frameHeight + 2 * borderY + spaceY);
        int bottom = top + frameHeight - 1;
        for (int k = 1; k <= borderY; ++k) {
            bitmap.copyPixels(bitmap, {0, double(top), fullWidth, 1}, {0, double(top - k)});
            bitmap.copyPixels(bitmap, {0, double(bottom), fullWidth, 1}, {0, double(bottom + k)});
        }
    }
    bitmap.unlock();
    return bitmap;
}

std::shared_ptr<dais::BitmapData> ArcBitmapDataUtil::generateRotations(const std::shared_ptr<dais::BitmapData>& brush,
                                                                       int frames, bool antialiasing, bool autoBuffer) {
    if (!brush || frames < 1) return nullptr;
    int cell = std::max(brush->get_width(), brush->get_height());
    // A square's diagonal is about 1.41 times its side, so the larger cell leaves room for turned
    // corners: 20 becomes 30.
    if (autoBuffer) cell = toInt(cell * 1.5);
    int          rows = toInt(std::sqrt(static_cast<double>(frames)));
    // Rounded up so that the grid holds at least `frames` cells. The loops draw into every cell,
    // so spare ones go past a full turn: 5 frames give 2 rows of 3 and a step of 72, and the sixth
    // cell, at 360, repeats the first.
    int          columns = static_cast<int>(std::ceil(static_cast<double>(frames) / rows));
    auto         result = lang::make<dais::BitmapData>(columns * cell, rows * cell, true, 0u);
    double       step = 360.0 / frames;
    int          centerX = toInt(brush->get_width() * 0.5), centerY = toInt(brush->get_height() * 0.5);
    int          cellCenter = toInt(cell * 0.5);
    double       angle = 0;
    dais::Matrix matrix;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            matrix.identity();
            // The order matters: the brush's centre goes to the origin, turns there and then moves
            // to its cell's centre. Turning first would swing the brush around its top-left
            // corner.
            matrix.translate(-centerX, -centerY);
            matrix.rotate(angle * M_PI / 180);
            matrix.translate(cellCenter + column * cell, cellCenter + row * cell);
            result->draw(*brush, &matrix, nullptr, nullptr, antialiasing);
            angle += step;
        }
    }
    return result;
}

}  // namespace arc
