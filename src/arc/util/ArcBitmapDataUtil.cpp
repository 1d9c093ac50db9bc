#include "arc/util/ArcBitmapDataUtil.h"

#include <algorithm>
#include <cmath>

#include "lang/Num.h"
#include "lang/Object.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "dais/geom/Matrix.h"

namespace arc {

using num::toInt;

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

    int  width = toInt(regionWidth + (columns - 1) * sx + 2 * bx * columns);
    int  height = toInt(regionHeight + (rows - 1) * sy + 2 * by * rows);
    auto result = make<dais::BitmapData>(width, height, true, 0u);
    result->lock();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            dais::Rectangle source(regionX + i * frameWidth, regionY + j * frameHeight, frameWidth, frameHeight);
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
            bitmap.copyPixels(bitmap, {double(left), 0, 1, fullHeight}, {double(left - k), 0});
            bitmap.copyPixels(bitmap, {double(right), 0, 1, fullHeight}, {double(right + k), 0});
        }
    }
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
    if (autoBuffer) cell = toInt(cell * 1.5);
    int          rows = toInt(std::sqrt(static_cast<double>(frames)));
    int          columns = static_cast<int>(std::ceil(static_cast<double>(frames) / rows));
    auto         result = make<dais::BitmapData>(columns * cell, rows * cell, true, 0u);
    double       step = 360.0 / frames;
    int          centerX = toInt(brush->get_width() * 0.5), centerY = toInt(brush->get_height() * 0.5);
    int          cellCenter = toInt(cell * 0.5);
    double       angle = 0;
    dais::Matrix matrix;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            matrix.identity();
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
