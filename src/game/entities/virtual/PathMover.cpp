/*
 * Lets a looping path drive the sprite and keeps its picture in step with the direction.
 * `construct` only builds the path; `startMoving` sets it going. Each update compares the path's
 * node with the last one seen and touches the flips only on a change.
 */
#include "game/entities/virtual/PathMover.h"

#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcPath.h"
#include "arc/tweens/ArcTimer.h"
#include "lang/CallOut.h"

namespace game::entities::virtual_ {

void PathMover::construct(double x, double y, const Points& points, double speedFactor) {
    QuvSprite::construct(x, y);
    _speedFactor = speedFactor;
    _points = points;
    _path = lang::make<arc::ArcPath>(std::make_shared<Points>(points));
    set_path(_path);
    int count = static_cast<int>(_path->get_nodes()->size());
    _firstNodeIndex = 0;
    _lastNodeIndex = count - 1;
    _headPosition = _path->head();
    _tailPosition = _path->tail();
    // With the base speed of 30, a factor of 2 gives 60 pixels per second.
    _finalSpeed = _speedFactor * _pathSpeed;
    prevVelocity = arc::ArcPoint::get(0, 0);
    // One past the last index: with 3 points it is 3, which no node has, so the first update
    // counts as a change.
    _prevNodeIndex = count;
    _timer = lang::make<arc::ArcTimer>();
}

void PathMover::onDestroy() {
    if (prevVelocity) prevVelocity->put();
    prevVelocity = nullptr;
    set_path(nullptr);
    _path = nullptr;
    _timer = nullptr;
    QuvSprite::onDestroy();
}

void PathMover::startMoving() {
    if (_path->get_nodes()->empty()) return;
    _path->start(nullptr, _finalSpeed, arc::ArcPath::LOOP_FORWARD, false, false);
}

void PathMover::update(double elapsed) {
    // The path's completion may destroy this mover or make its owner drop it.
    lang::CallOut guard(*this);
    QuvSprite::update(elapsed);
    // The guard is asked first because `onDestroy` clears `_path`.
    if (guard.destroyed() || _prevNodeIndex == _path->nodeIndex) return;
    double vx = velocity->get_x();
    double vy = velocity->get_y();
    if (vx != 0) set_flipX(vx < 0);
    if (vy != 0) set_flipY(vy > 0);
    _prevNodeIndex = _path->nodeIndex;
    prevVelocity->set(vx, vy);
}

}  // namespace game::entities::virtual_
