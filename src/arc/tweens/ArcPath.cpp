/*
 * Steers an object along a list of points by writing its velocity. `start` or `restart` picks the
 * first point and the direction; each `update` then measures the distance to the current point,
 * lets `advancePath` snap and step on when it is reached, and sets a new velocity. One-way ends
 * pass through `onEnd`, after which `update` calls `cancel` to stop the object. All paths share
 * one scratch point, so `referencePoint` must run directly before `calculateVelocity`, which reads
 * it. `onComplete` is user code, so the object and list are looked up again after it.
 */
#include "arc/tweens/ArcPath.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcObject.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {

namespace {

/// Scratch point shared by all paths; valid only within one path operation.
ArcPoint* sharedPoint() {
    // Scratch point from the pool, valid within one path operation.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static ArcPoint* point = ArcPoint::get(0, 0);
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    return point;
}

}  // namespace

void ArcPath::construct(const Nodes& nodes) {
    _nodes = nodes ? std::make_shared<std::vector<ArcPoint*>>(*nodes) : std::make_shared<std::vector<ArcPoint*>>();
}

ArcPath* ArcPath::reset() {
    autoCenter = true;
    return this;
}

ArcPath* ArcPath::start(const Nodes& nodes, double speed_, int mode, bool autoRotate, bool nodesAsReference) {
    if (nodes) _nodes = nodesAsReference ? nodes : std::make_shared<std::vector<ArcPoint*>>(*nodes);
    setProperties(speed_, mode, autoRotate);
    if (_nodes && !_nodes->empty()) restart();
    return this;
}

ArcPath* ArcPath::restart() {
    finished = false;
    _firstUpdate = true;
    active = _nodes && !_nodes->empty();
    if (!active) return this;
    int move = movement();
    // With 4 points a backward path starts at index 3 and counts down; a yoyo starts at 0 like the
    // forward ones and turns later.
    if (move == BACKWARD || move == LOOP_BACKWARD) {
        nodeIndex = static_cast<int>(_nodes->size()) - 1;
        _inc = -1;
    } else {
        nodeIndex = 0;
        _inc = 1;
    }
    return this;
}

ArcPath* ArcPath::setProperties(double speed_, int mode, bool autoRotate) {
    speed = std::abs(speed_);
    _mode = mode;
    _autoRotate = autoRotate;
    return this;
}

ArcPath* ArcPath::setNode(int index) {
    int last = _nodes ? static_cast<int>(_nodes->size()) - 1 : -1;
    nodeIndex = index < 0 ? 0 : (index > last ? last : index);
    // This is a full advance, so it can end the path: on a forward path of 3 points, `setNode(2)`
    // steps past the end, marks the path finished and calls `onComplete`.
    advancePath(true);
    return this;
}

void ArcPath::update(double elapsed) {
    std::shared_ptr<ArcObject> target = follower();
    if (!target) return;
    // A list emptied or shortened under a running path leaves nothing to head for: the path stops.
    if (!_nodes || nodeIndex < 0 || nodeIndex >= static_cast<int>(_nodes->size()) || !(*_nodes)[nodeIndex]) {
        cancel();
        return;
    }
    if (_firstUpdate) {
        // The old flag must be read before it is overwritten, as `onEnd` gives it back to the
        // object.
        _wasObjectImmovable = target->get_immovable();
        target->set_immovable(true);
        _firstUpdate = false;
    }
    bool      horizontalOnly = (_mode & HORIZONTAL_ONLY) != 0;
    bool      verticalOnly = (_mode & VERTICAL_ONLY) != 0;
    ArcPoint* point = referencePoint(*target);
    ArcPoint* node = (*_nodes)[nodeIndex];
    double    dx = node->get_x() - point->get_x();
    double    dy = node->get_y() - point->get_y();
    // This is the distance covered in one frame: at speed 100 and 0.016 s it is 1.6 pixels, so a
    // point 1.5 away counts as reached and one 2 away does not. Testing for an exact hit would let
    // the object run past the point. At speed 0 nothing is ever reached.
    double    reach = speed * elapsed;
    bool      reached = horizontalOnly ? std::abs(dx) < reach
                        : verticalOnly ? std::abs(dy) < reach
                                       : std::sqrt(dx * dx + dy * dy) < reach;
    if (reached) {
        lang::CallOut guard(*this);
        node = advancePath(true);
        // The completion may have destroyed or dropped this path, or destroyed or detached its object.
        if (guard.destroyed()) return;
        target = follower();
        if (!target) return;
    }
    if (speed == 0) return;

    // Measured again because the snap has moved the object, and the completion may have used the
    // scratch point for another path.
    point = referencePoint(*target);
    // Happens when the point headed for is the one just reached, as at a one-way end or in a loop
    // of one point. `calculateVelocity` would see equal y values and send the object left.
    if (node && std::abs(point->get_x() - node->get_x()) <= ArcMath::EPSILON &&
        std::abs(point->get_y() - node->get_y()) <= ArcMath::EPSILON) {
        target->velocity->set(0, 0);
    } else if (node) {
        calculateVelocity(*target, node, horizontalOnly, verticalOnly);
    }
    if (_autoRotate) {
        // Turning of the object's own is stopped so that it does not add to the heading set here.
        target->angularVelocity = 0;
        target->angularAcceleration = 0;
        target->set_angle(angle);
    }
    // `onEnd` has already run in `advancePath`, but the velocity may have been set again since. If
    // the completion restarted the path, `finished` is false by now and the path goes on.
    if (finished) cancel();
}

ArcPoint* ArcPath::advancePath(bool snap) {
    if (!_nodes) return nullptr;
    int                        n = static_cast<int>(_nodes->size());
    std::shared_ptr<ArcObject> target = snap ? follower() : nullptr;
    if (target && nodeIndex >= 0 && nodeIndex < n && (*_nodes)[nodeIndex]) {
        ArcPoint* node = (*_nodes)[nodeIndex];
        // An axis flag keeps the snap off the other coordinate. With `autoCenter`, a point at x =
        // 100 puts an object 20 wide at x = 90.
        if ((_mode & VERTICAL_ONLY) == 0) {
            target->set_x(autoCenter ? node->get_x() - target->get_width() * 0.5 : node->get_x());
        }
        if ((_mode & HORIZONTAL_ONLY) == 0) {
            target->set_y(autoCenter ? node->get_y() - target->get_height() * 0.5 : node->get_y());
        }
    }

    bool callComplete = false;
    nodeIndex += _inc;
    switch (movement()) {
        case BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = 0;
                callComplete = true;
                onEnd();
            }
            break;
        case LOOP_FORWARD:
            if (nodeIndex >= n) {
                callComplete = true;
                nodeIndex = 0;
            }
            break;
        case LOOP_BACKWARD:
            if (nodeIndex < 0) {
                // For an empty list this gives 0, and the range check at the end of the method
                // then returns null.
                nodeIndex = std::max(n - 1, 0);
                callComplete = true;
            }
            break;
        case YOYO:
            if (_inc > 0 && nodeIndex >= n) {
                // The end point was just visited, so the turn skips it: 3 points run 0, 1, 2, 1,
                // 0, 1. With a single point, n - 2 is -1 and is raised to 0.
                nodeIndex = std::max(n - 2, 0);
                callComplete = true;
                _inc = -_inc;
            } else if (_inc <= 0 && nodeIndex < 0) {
                nodeIndex = 1 < n ? 1 : std::max(n - 1, 0);
                callComplete = true;
                _inc = -_inc;
            }
            break;
        default:
            if (nodeIndex >= n) {
                callComplete = true;
                // The index stays on the last point, so `update` still finds a valid point and can
                // stop the object there.
                nodeIndex = n - 1;
                onEnd();
            }
            break;
    }
    // Called after the index, direction and end state are settled, so the callback may start the
    // path again without having its changes overwritten here.
    if (callComplete && onComplete) {
        lang::CallOut guard(*this);
        onComplete(this);
        if (guard.destroyed()) return nullptr;
    }
    // The callback may have replaced or shortened the list, so the current size is read instead of
    // `n`.
    if (!_nodes || nodeIndex < 0 || nodeIndex >= static_cast<int>(_nodes->size())) return nullptr;
    return (*_nodes)[nodeIndex];
}

// Stopping this way does not call `onComplete`.
ArcPath* ArcPath::cancel() {
    onEnd();
    if (auto target = follower()) target->velocity->set(0, 0);
    return this;
}

void ArcPath::onDestroy() {
    // This includes points passed in by a caller, through `start`, `set_nodes` or as a reference,
    // so the caller must not go on using them.
    if (_nodes) ArcDestroyUtil::putArray(_nodes.get());
    _nodes = nullptr;
    object.reset();
    onComplete = nullptr;
}

ArcPath* ArcPath::add(double x, double y) {
    _nodes->push_back(ArcPoint::get(x, y));
    return this;
}

ArcPath* ArcPath::addAt(double x, double y, int index) {
    if (index < 0) return this;
    insertAt(ArcPoint::get(x, y), index);
    return this;
}

ArcPath* ArcPath::addPoint(ArcPoint* node, bool asReference) {
    _nodes->push_back(take(node, asReference));
    return this;
}

ArcPath* ArcPath::addPointAt(ArcPoint* node, int index, bool asReference) {
    if (index < 0) return this;
    insertAt(take(node, asReference), index);
    return this;
}

ArcPoint* ArcPath::remove(ArcPoint* node) {
    auto found = std::find(_nodes->begin(), _nodes->end(), node);
    if (found == _nodes->end()) return nullptr;
    // The point is not returned to the pool but handed to the caller. Later points move down by
    // one: with `nodeIndex` 2, removing the first point makes the path head for the former fourth.
    _nodes->erase(found);
    return node;
}

ArcPoint* ArcPath::removeAt(int index) {
    if (_nodes->empty() || index < 0) return nullptr;
    int last = static_cast<int>(_nodes->size()) - 1;
    if (index > last) index = last;
    ArcPoint* removed = (*_nodes)[index];
    _nodes->erase(_nodes->begin() + index);
    return removed;
}

ArcPoint* ArcPath::head() const {
    return _nodes && !_nodes->empty() ? _nodes->front() : nullptr;
}

ArcPoint* ArcPath::tail() const {
    return _nodes && !_nodes->empty() ? _nodes->back() : nullptr;
}

const ArcPath::Nodes& ArcPath::set_nodes(const Nodes& nodes) {
    if (nodes) _nodes = nodes;
    return _nodes;
}

int ArcPath::movement() const {
    for (int move : {BACKWARD, LOOP_FORWARD, LOOP_BACKWARD, YOYO}) {
        if (_mode & move) return move;
    }
    // FORWARD is 0 and has no bit to test, so it is what remains when no other movement is set.
    return FORWARD;
}

// Runs twice at a one-way end, first from `advancePath` and then from `cancel`. Emptying the saved
// flag makes the second run leave the object's immovable state alone.
void ArcPath::onEnd() {
    finished = true;
    active = false;
    if (_wasObjectImmovable) {
        if (auto target = follower()) target->set_immovable(*_wasObjectImmovable);
    }
    _wasObjectImmovable = std::nullopt;
}

std::shared_ptr<ArcObject> ArcPath::follower() const {
    std::shared_ptr<ArcObject> target = object.lock();
    // A destroyed object has given its motion points back to their pools.
    return target && !target->isDestroyed() ? target : nullptr;
}

void ArcPath::set_object(ArcObject* value) {
    object.reset();
    // An object that no shared owner holds yet has no weak reference to give: it is not followed.
    if (value) object = value->weakSelf<ArcObject>();
}

// The result is valid only until the next call, as it is the shared point. An object at (90, 40)
// of size 20 x 20 gives (100, 50) when centred.
ArcPoint* ArcPath::referencePoint(const ArcObject& target) const {
    ArcPoint* point = sharedPoint();
    point->set(target.get_x(), target.get_y());
    if (autoCenter) {
        point->set(point->get_x() + target.get_width() * 0.5, point->get_y() + target.get_height() * 0.5);
    }
    return point;
}

void ArcPath::calculateVelocity(ArcObject& target, ArcPoint* node, bool horizontalOnly, bool verticalOnly) {
    ArcPoint* point = sharedPoint();
    ArcPoint* velocity = target.velocity;
    // Straight lines get exactly plus or minus `speed` without trigonometry. With an axis flag the
    // velocity on the other axis is left as it was.
    if (horizontalOnly || point->get_y() == node->get_y()) {
        velocity->set_x(node->get_x() > point->get_x() ? speed : -speed);
        angle = velocity->get_x() < 0 ? -90 : 90;
        if (!horizontalOnly) velocity->set_y(0);
    } else if (verticalOnly || point->get_x() == node->get_x()) {
        velocity->set_y(node->get_y() > point->get_y() ? speed : -speed);
        angle = velocity->get_y() < 0 ? 0 : 180;
        if (!verticalOnly) velocity->set_x(0);
    } else {
        angle = point->angleBetween(node);
        // Angle 0 points up, so the vector starts as up, with y growing downward, and is then
        // turned: at speed 100, an angle of 90 turns (0, -100) into (100, 0).
        velocity->set(0, -speed);
        velocity->rotate(ArcPoint::weak(0, 0), angle);
    }
}

ArcPoint* ArcPath::take(ArcPoint* node, bool asReference) {
    return asReference ? node : ArcPoint::get(node->get_x(), node->get_y());
}

void ArcPath::insertAt(ArcPoint* node, int index) {
    // A vector cannot insert beyond its end, so larger indexes append. The callers have already
    // turned away negative ones.
    if (index >= static_cast<int>(_nodes->size())) {
        _nodes->push_back(node);
    } else {
        _nodes->insert(_nodes->begin() + index, node);
    }
}

}  // namespace arc
