/*
 * Turns a window size into the game area's size, scale and offset, then moves the game root to
 * that offset. A measurement runs these steps in a fixed order, because the scale needs the game
 * size and the offset needs both the device and game sizes. Changing an alignment later repeats
 * only the offset and the move, using the sizes already stored.
 */
#include "arc/BaseScaleMode.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/math/ArcPoint.h"
#include "lang/Num.h"

namespace arc {
namespace {

/// The offset of an area of `size` in a space of `device` for an alignment: 0, centred (rounded up), or the end.
double alignedOffset(int align, double device, double size) {
    switch (align) {
        case 0:
            return 0;
        case 1:
            // Rounding up keeps the offset whole: device 801 and size 800 give 0.5, so 1; an
            // oversized area gives a negative offset.
            return lang::num::toInt(std::ceil((device - size) * 0.5));
        default:
            return device - size;
    }
}

}  // namespace

void BaseScaleMode::construct() {
    verticalAlign_ = ArcVerticalAlign::CENTER;
    horizontalAlign_ = ArcHorizontalAlign::CENTER;
    deviceSize = ArcPoint::get(0, 0);
    gameSize = ArcPoint::get(0, 0);
    scale = ArcPoint::get(0, 0);
    offset = ArcPoint::get(0, 0);
}

void BaseScaleMode::onMeasure(int width, int height) {
    // Restored before anything is measured, since updateGameSize overrides and the scale both read
    // the current game size.
    ArcG::width = ArcG::initialWidth;
    ArcG::height = ArcG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int width, int height) {
    gameSize->set(width, height);
}

void BaseScaleMode::updateDeviceSize(int width, int height) {
    deviceSize->set(width, height);
}

void BaseScaleMode::updateScaleOffset() {
    scale->set_x(gameSize->get_x() / (ArcG::width * ArcG::initialZoom));
    scale->set_y(gameSize->get_y() / (ArcG::height * ArcG::initialZoom));
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    offset->set_x(alignedOffset(static_cast<int>(horizontalAlign_), deviceSize->get_x(), gameSize->get_x()));
}

void BaseScaleMode::updateOffsetY() {
    // TOP, CENTER, BOTTOM line up with LEFT, CENTER, RIGHT.
    offset->set_y(alignedOffset(static_cast<int>(verticalAlign_), deviceSize->get_y(), gameSize->get_y()));
}

void BaseScaleMode::updateGamePosition() {
    if (!ArcG::game) return;
    ArcG::game->set_x(offset->get_x());
    ArcG::game->set_y(offset->get_y());
}

ArcHorizontalAlign BaseScaleMode::set_horizontalAlign(ArcHorizontalAlign align) {
    horizontalAlign_ = align;
    // The points are null until construct has run; before that the alignment is only stored.
    if (offset) {
        updateOffsetX();
        updateGamePosition();
    }
    return align;
}

ArcVerticalAlign BaseScaleMode::set_verticalAlign(ArcVerticalAlign align) {
    verticalAlign_ = align;
    if (offset) {
        updateOffsetY();
        updateGamePosition();
    }
    return align;
}

}  // namespace arc
