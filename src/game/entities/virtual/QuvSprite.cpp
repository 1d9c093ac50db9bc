#include "game/entities/virtual/QuvSprite.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace game::entities::virtual_ {

namespace {

/// floor(v + 0.5): halves go up.
double nearest(double value) {
    return std::floor(value + 0.5);
}

double snap(double value, double step) {
    return step * nearest(value / step);
}

/// Whether the pixel lies in a solid tile of the level as the screen wraps it: an x past either edge reads the
/// column at the other edge of the same row, not a cell of the row above or below.
bool isSolidAcrossTheEdges(const helpers::levelstuff::CollisionArray& grid, double x, double y) {
    const double span = grid.tileToPixel(grid.get_width());
    if (span > 0) x -= std::floor(x / span) * span;
    return grid.isPointInSolid(x, y);
}

}  // namespace

void QuvSprite::construct(double x, double y, const arc::ArcGraphicSource& graphic) {
    ArcSprite::construct(x, y, graphic);
    _defaultCollisions = get_allowCollisions();
    sigKilled = lang::make<Signal>();
    sigDefeated = lang::make<Signal>();
    roundPosition();
    tileCoords = {lang::num::toInt(get_x() / Reg::TILE_WIDTH), lang::num::toInt(get_y() / Reg::TILE_HEIGHT)};
}

void QuvSprite::onDestroy() {
    if (sigKilled) sigKilled->removeAll();
    if (sigDefeated) sigDefeated->removeAll();
    subSprites.clear();
    ArcSprite::onDestroy();
}

int QuvSprite::get_centerX() const {
    return lang::num::toInt(get_x() + get_width() * 0.5);
}

int QuvSprite::get_centerY() const {
    return lang::num::toInt(get_y() + get_height() * 0.5);
}

int QuvSprite::set__dir(int value) {
    set_flipX(autoFlip && value < 0);
    return _dir = value;
}

bool QuvSprite::set_wraps(bool value) {
    _doWrap = value;
    return wraps = value;
}

const QuvSprite::TileCoords& QuvSprite::get_tileCoords() {
    tileCoords.x = lang::num::toInt((get_x() + fixCenterH) / Reg::TILE_WIDTH);
    tileCoords.y = lang::num::toInt((get_y() + fixCenterV) / Reg::TILE_HEIGHT);
    return tileCoords;
}

void QuvSprite::kill() {
    // A listener may destroy this sprite or make its owner drop it.
    lang::CallOut guard(*this);
    sigKilled->dispatch(self<QuvSprite>());
    if (!guard.destroyed()) ArcSprite::kill();
}

void QuvSprite::reset(double x, double y) {
    ArcSprite::reset(x, y);
    enableCollisions();
    _doWrap = wraps;
}

bool QuvSprite::screenWrap(bool left, bool right, bool top, bool bottom) {
    if (!_doWrap) return false;
    if (fixWidth == 0) setFixedValues();
    bool moved = false;
    if (left && get_x() + frameWidth * 0.5 <= 0) {
        set_x(arc::ArcG::width);
        moved = true;
    } else if (right && get_x() >= arc::ArcG::width) {
        set_x(0);
        moved = true;
    }
    if (top && get_y() + frameHeight * 0.5 <= 0) {
        set_y(arc::ArcG::height);
        moved = true;
    } else if (bottom && get_y() >= arc::ArcG::height - fixCenterV) {
        teleport(get_x(), fixCenterV);
        moved = true;
    }
    if (!moved) return false;
    nudgeOutOfGround();
    return true;
}

void QuvSprite::defeat() {
    _doWrap = false;
    sigDefeated->dispatch(self<QuvSprite>());
}

void QuvSprite::bounce(double speed) {
    velocity->set_y(-speed);
}

void QuvSprite::teleport(double x, double y) {
    setPosition(x, y);
    last->set(x, y);
}

void QuvSprite::setFixedValues() {
    fixWidth = lang::num::toInt(get_width());
    fixHeight = lang::num::toInt(get_height());
    fixCenterH = lang::num::floorInt(get_width() * 0.5);
    fixCenterV = lang::num::floorInt(get_height() * 0.5);
}

void QuvSprite::flipDirection() {
    set__dir(_dir < 0 ? 1 : -1);
}

void QuvSprite::roundPosition() {
    set_x(snap(get_x(), Reg::TILE_WIDTH * 0.5));
    roundPositionY();
}

void QuvSprite::roundPositionY() {
    set_y(snap(get_y(), Reg::TILE_HEIGHT * 0.5));
}

arc::ArcPoint* QuvSprite::roundToGrid(arc::ArcPoint* point) const {
    point->set(snap(point->get_x(), Reg::TILE_WIDTH), snap(point->get_y(), Reg::TILE_HEIGHT));
    return point;
}

void QuvSprite::snapLeftEdgeToGrid() {
    set_x(snap(get_x(), Reg::TILE_WIDTH));
}

void QuvSprite::enableCollisions() {
    set_allowCollisions(_defaultCollisions);
}

void QuvSprite::disableCollisions() {
    set_allowCollisions(NONE);
}

void QuvSprite::nudgeOutOfGround() {
    const auto& grid = Reg::collisionArray;
    if (!grid) return;
    const TileCoords& tile = get_tileCoords();
    double            foot = get_y() + fixHeight;
    double            nudged = get_x();
    if (isSolidAcrossTheEdges(*grid, get_x() + fixWidth, foot)) {
        nudged = (tile.x + 1) * Reg::TILE_WIDTH - fixWidth;
    } else if (isSolidAcrossTheEdges(*grid, get_x(), foot)) {
        nudged = tile.x * Reg::TILE_WIDTH;
    }
    // At or past the right edge the next wrap would carry the sprite to the left side: one that walked out through
    // the left edge over a floor would come back where it left, again and again.
    if (nudged < arc::ArcG::width) set_x(nudged);
}

}  // namespace game::entities::virtual_
