/*
 * Moves rectangular game objects and resolves contacts between them. Each `update` stores the old
 * position in `last`, advances the motion and clears the touching flags; collision calls made
 * afterwards compare the current position with `last` to learn how far each object moved, then
 * push the pair apart and set the flags again. This order matters, because an object whose `last`
 * is stale seems to have moved further than it did. Overlap queries work in world or screen space
 * and hand groups and tilemaps on to their own tests. Points and rectangles are pooled or are
 * members of the object, so ownership depends on who supplied them.
 */
#include "arc/ArcObject.h"

#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/IArcTileOverlap.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/math/ArcSweptBox.h"
#include "arc/math/ArcVelocity.h"
#include "arc/util/ArcDestroyUtil.h"
#include "arc/util/ArcStringUtil.h"
#include "arc/util/IArcPath.h"
#include "arc/util/LabelValuePair.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

// The type tag is compared first, so the costly cast is made only for tilemaps; for other objects
// the result is null.
IArcTileOverlap* asTilemap(ArcObject* object) {
    return object->arcType == ArcType::TILEMAP ? dynamic_cast<IArcTileOverlap*>(object) : nullptr;
}

// Gives each object the other's speed scaled by the root of the mass ratio, then bounces about the mean. A mass
// that is not positive would make the root undefined or infinite; such a pair exchanges as equal masses.
void exchangeVelocities(double vel1, double vel2, double mass1, double mass2, double elasticity1, double elasticity2,
                        double& out1, double& out2) {
    if (!(mass1 > 0) || !(mass2 > 0)) mass1 = mass2 = 1;
    // The root loses the sign, so it is put back from the incoming speed. Example with masses 4
    // and 1 and speeds 10 and 0: the first gets 0, the second sqrt(100 * 4 / 1) = 20, and the mean
    // is 10. With elasticity 0 both leave at 10; with elasticity 1 they leave at 0 and 20.
    double new1 = std::sqrt(vel2 * vel2 * mass2 / mass1) * (vel2 > 0 ? 1 : -1);
    double new2 = std::sqrt(vel1 * vel1 * mass1 / mass2) * (vel1 > 0 ? 1 : -1);
    double average = (new1 + new2) * 0.5;
    new1 -= average;
    new2 -= average;
    out1 = average + new1 * elasticity1;
    out2 = average + new2 * elasticity2;
}

// Direction bits pass unconverted between the two types, `allowCollisions` going in and the
// contact sides coming back into `touching`, so their values must agree.
static_assert(ArcSweptBox::LEFT == ArcObject::LEFT && ArcSweptBox::RIGHT == ArcObject::RIGHT &&
              ArcSweptBox::UP == ArcObject::UP && ArcSweptBox::DOWN == ArcObject::DOWN);

// Sizes are read through the virtual getters (a text measures itself), and only once the pair moved differently.
ArcSweptBox sweptBox(const ArcObject& object) {
    return {object.get_x(),     object.get_y(),      object.last->get_x(),        object.last->get_y(),
            object.get_width(), object.get_height(), object.get_allowCollisions()};
}

// Works out how deep the pair overlaps on one axis and marks the touched sides on both objects.
// The result is signed: callers subtract it from the first object's position and add it to the
// second's.
double computeOverlap(ArcObject* object1, ArcObject* object2, bool checkMaxOverlap, bool alongY) {
    const double delta1 =
        alongY ? object1->get_y() - object1->last->get_y() : object1->get_x() - object1->last->get_x();
    const double delta2 =
        alongY ? object2->get_y() - object2->last->get_y() : object2->get_x() - object2->last->get_x();
    // Two objects that moved by the same amount did not run into each other on this axis, so they
    // give 0 even if their boxes already overlap.
    if (delta1 == delta2) return 0;
    const ArcSweptBox          one = sweptBox(*object1);
    const ArcSweptBox          two = sweptBox(*object2);
    const ArcSweptBox::Contact contact =
        alongY ? ArcSweptBox::contactY(one, two, checkMaxOverlap, ArcObject::SEPARATE_BIAS)
               : ArcSweptBox::contactX(one, two, checkMaxOverlap, ArcObject::SEPARATE_BIAS);
    if (!contact.sides1) return 0;
    // Flags are added, not assigned, so contacts with several objects in one step and on both axes
    // build up until the next `update` clears them.
    object1->touching |= contact.sides1;
    object2->touching |= contact.sides2;
    return contact.depth;
}

// Whether the angular step can change anything. At rest, without angular acceleration and without a negative drag
// (which would start a turn), it keeps the speed at 0 and writes the same angle back; most objects never turn, so
// they skip it. A NaN angle or a step that is not finite still runs it, as it would write a different value.
bool turnsIn(const ArcObject& object, double elapsed) {
    return object.angularVelocity != 0 || object.angularAcceleration != 0 || object.angularDrag < 0 ||
           std::isnan(object.get_angle()) || !std::isfinite(elapsed);
}

}  // namespace

void ArcObject::construct(double x, double y, double width, double height) {
    _point = _ownPoint.set();
    ArcBasic::construct();
    set_x(x);
    set_y(y);
    set_width(width);
    set_height(height);
    // Comes after the position is set, because `initVars` copies it into `last`; the new object
    // then counts as not having moved.
    initVars();
}

void ArcObject::initVars() {
    arcType = ArcType::OBJECT;
    last = _ownLast.set(_x, _y);
    scrollFactor = _ownScrollFactor.set(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

void ArcObject::initMotionVars() {
    // The pointers start at points that are members of this object. Other points may be put in
    // their place later, which is why the motion code compares addresses before it writes with
    // `setPlain`.
    velocity = _ownVelocity.set();
    acceleration = _ownAcceleration.set();
    drag = _ownDrag.set();
    maxVelocity = _ownMaxVelocity.set(10000, 10000);
}

void ArcObject::update(double elapsed) {
    // The own points are plain ones (see `setScratchPoint`); a point put in their place gets its setters.
    if (last == &_ownLast) {
        _ownLast.setPlain(_x, _y);
    } else {
        last->set(_x, _y);
    }
    // Reads `_cold` directly, as going through `cold()` would allocate the rare data for every
    // object that has no path.
    if (const Cold* rare = _cold.get(); rare && rare->path && rare->path->get_active()) {
        rare->path->update(elapsed);
        // The path's completion may have destroyed this object, which gave its motion points back.
        if (isDestroyed()) return;
    }
    if (_moves) updateMotion(elapsed);
    // Last step's contacts are kept for `justTouched`, and the current set starts empty. Collision
    // checks therefore have to run after this update to be seen during the step.
    wasTouching = touching;
    touching = NONE;
}

void ArcObject::draw() {}

// Advances angle, x and y with the mean of the speeds before and after the step. If a 0.1 s step
// takes the speed from 0 to 10, `delta` is 5, the object moves 0.5 and the speed ends at 10.
// Adding the whole change first would move it 1 and make the path depend more on the step length.
void ArcObject::updateMotion(double elapsed) {
    double delta = 0;
    if (turnsIn(*this, elapsed)) {
        delta = (ArcVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
                 angularVelocity) *
                0.5;
        angularVelocity += delta;
        set_angle(_angle + angularVelocity * elapsed);
        angularVelocity += delta;
    }

    // Half the speed change before the step and half after. The own velocity is a plain point that takes the final
    // speeds in one store; a point put in its place sees both changes through its setters.
    double speed = velocity->get_x();
    delta = (ArcVelocity::computeVelocity(speed, acceleration->get_x(), drag->get_x(), maxVelocity->get_x(), elapsed) -
             speed) *
            0.5;
    double distance = 0;
    if (velocity == &_ownVelocity) {
        distance = (speed + delta) * elapsed;
        _ownVelocity.setPlain(speed + delta + delta, _ownVelocity.get_y());
    } else {
        velocity->set_x(speed + delta);
        // The speed is read back instead of reused, so a replacement point whose setter alters the
        // value also decides the distance.
        distance = velocity->get_x() * elapsed;
        velocity->set_x(velocity->get_x() + delta);
    }
    set_x(_x + distance);

    speed = velocity->get_y();
    delta = (ArcVelocity::computeVelocity(speed, acceleration->get_y(), drag->get_y(), maxVelocity->get_y(), elapsed) -
             speed) *
            0.5;
    if (velocity == &_ownVelocity) {
        distance = (speed + delta) * elapsed;
        _ownVelocity.setPlain(_ownVelocity.get_x(), speed + delta + delta);
    } else {
        velocity->set_y(speed + delta);
        distance = velocity->get_y() * elapsed;
        velocity->set_y(velocity->get_y() + delta);
    }
    set_y(_y + distance);
}

void ArcObject::onDestroy() {
    ArcBasic::onDestroy();
    velocity = ArcDestroyUtil::put(velocity);
    acceleration = ArcDestroyUtil::put(acceleration);
    drag = ArcDestroyUtil::put(drag);
    maxVelocity = ArcDestroyUtil::put(maxVelocity);
    scrollFactor = ArcDestroyUtil::put(scrollFactor);
    last = ArcDestroyUtil::put(last);
    _point = ArcDestroyUtil::put(_point);
    // Guarded so that destroying an object does not first create its rare data.
    if (_cold) _cold->rect = ArcDestroyUtil::put(_cold->rect);
}

// Hands out the same rectangle on every call, taken from the pool at first use. The object keeps
// it and returns it when destroyed; callers must not put it back.
ArcRect* ArcObject::workRect() {
    // Few objects ever need one, so the rectangle is not held by every object.
    ArcRect*& rect = cold().rect;
    if (!rect) rect = ArcRect::get();
    return rect;
}

ArcObject::Cold& ArcObject::cold() {
    if (!_cold) _cold = makeCold();
    return *_cold;
}

std::unique_ptr<ArcObject::Cold> ArcObject::makeCold() const {
    return std::make_unique<Cold>();
}

// The setters for position, size and allowed collisions call `noteObjectChange` before they store;
// those for angle, `moves` and `immovable` do not. Writing `_x` directly would skip that notice.
double ArcObject::set_x(double value) {
    noteObjectChange();
    return _x = value;
}

double ArcObject::set_y(double value) {
    noteObjectChange();
    return _y = value;
}

double ArcObject::get_width() const {
    return _width;
}

double ArcObject::set_width(double value) {
    noteObjectChange();
    return _width = value;
}

double ArcObject::get_height() const {
    return _height;
}

double ArcObject::set_height(double value) {
    noteObjectChange();
    return _height = value;
}

void ArcObject::setPosition(double x, double y) {
    set_x(x);
    set_y(y);
}

void ArcObject::setSize(double width, double height) {
    set_width(width);
    set_height(height);
}

double ArcObject::set_angle(double value) {
    return _angle = value;
}

bool ArcObject::set_moves(bool value) {
    return _moves = value;
}

bool ArcObject::set_immovable(bool value) {
    return _immovable = value;
}

int ArcObject::set_allowCollisions(int value) {
    noteObjectChange();
    return _allowCollisions = value;
}

bool ArcObject::get_solid() const {
    // One shared direction is enough, so an object that collides on a single side also counts as
    // solid.
    return (_allowCollisions & ANY) != 0;
}

bool ArcObject::set_solid(bool value) {
    // Overwrites the whole mask: setting solid to true on a one-sided object opens all its sides,
    // and the former mask is not kept.
    set_allowCollisions(value ? ANY : NONE);
    return value;
}

bool ArcObject::set_pixelPerfectRender(bool value) {
    // A stored false is not the same as no value: it overrides the camera, while an object never
    // given a value follows the camera's setting.
    _pixelPerfectRender = value;
    return value;
}

const std::shared_ptr<IArcPath>& ArcObject::get_path() const {
    // Stands in for the path of an object without rare data, so a reference can be returned
    // without allocating.
    static const std::shared_ptr<IArcPath> none;
    return _cold ? _cold->path : none;
}

std::shared_ptr<IArcPath> ArcObject::set_path(const std::shared_ptr<IArcPath>& value) {
    // This reference is the stored field itself, so the old path has to be detached before the
    // assignment below replaces it. Clearing a path that was never set ends at the equality test
    // and allocates nothing.
    const std::shared_ptr<IArcPath>& old = get_path();
    if (value == old) return value;
    if (old) old->set_object(nullptr);
    if (value) value->set_object(this);
    cold().path = value;
    return value;
}

void ArcObject::reset(double x, double y) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(x, y);
    // Without this the jump to the new place would look like movement, and the next collision
    // check would sweep the box across the gap.
    last->set(_x, _y);
    velocity->set(0, 0);
    revive();
}

void ArcObject::hurt(double damage) {
    health -= damage;
    // There is no check for an object already dead, so each further hit at zero health or less
    // calls `kill` again.
    if (health <= 0) kill();
}

ArcObject* ArcObject::screenCenter(ArcAxes axes) {
    // Each test excludes only the opposite axis, so a value for both axes passes the two of them.
    // A 16 pixel wide object in a 416 pixel wide game gets x = 208 - 8 = 200.
    if (axes != ArcAxes::Y) set_x(ArcG::width * 0.5 - get_width() * 0.5);
    if (axes != ArcAxes::X) set_y(ArcG::height * 0.5 - get_height() * 0.5);
    return this;
}

ArcPoint* ArcObject::getScreenPosition(ArcPoint* point, ArcCamera* camera) {
    // A point fetched here belongs to the caller, who should put it back after use.
    if (!point) point = ArcPoint::get();
    if (!camera) camera = ArcG::camera.get();
    if (point == &_ownPoint) {
        // The own scratch point is plain: the position is worked out first and stored once.
        double x = _x, y = _y;
        // Rounding comes before the scroll is taken off, so the result can still have a fraction.
        // With x 100.7, scroll 41 and scroll factor 0.5, it is 100 - 20.5 = 79.5.
        if (pixelPerfectPosition) {
            x = lang::num::floorInt(x);
            y = lang::num::floorInt(y);
        }
        if (camera) {
            x -= camera->scroll->get_x() * scrollFactor->get_x();
            y -= camera->scroll->get_y() * scrollFactor->get_y();
        }
        return point->setPlain(x, y);
    }
    point->set(_x, _y);
    if (pixelPerfectPosition) point->set(lang::num::floorInt(point->get_x()), lang::num::floorInt(point->get_y()));
    if (camera) {
        point->set_x(point->get_x() - camera->scroll->get_x() * scrollFactor->get_x());
        point->set_y(point->get_y() - camera->scroll->get_y() * scrollFactor->get_y());
    }
    return point;
}

bool ArcObject::isOnScreen(ArcCamera* camera) {
    if (!camera) camera = ArcG::camera.get();
    if (!camera) return false;
    // Overwrites the scratch point `_point`, so no earlier value in it survives this call.
    getScreenPosition(_point, camera);
    return camera->containsPoint(_point, get_width(), get_height());
}

bool ArcObject::isPixelPerfectRender(ArcCamera* camera) const {
    if (_pixelPerfectRender) return *_pixelPerfectRender;
    if (!camera) camera = ArcG::camera.get();
    return camera && camera->pixelPerfectRender;
}

bool ArcObject::inWorldBounds() const {
    const ArcRect* wb = ArcG::worldBounds;
    if (!wb) return false;
    // All comparisons are strict: an object that only touches the edge of the world from outside
    // is not in it.
    return _x + get_width() > wb->x && wb->x + wb->width > _x && _y + get_height() > wb->y && wb->y + wb->height > _y;
}

ArcPoint* ArcObject::getPosition(ArcPoint* point) const {
    if (!point) point = ArcPoint::get();
    return point->set(_x, _y);
}

ArcPoint* ArcObject::getMidpoint(ArcPoint* point) const {
    if (!point) point = ArcPoint::get();
    return point->set(_x + get_width() * 0.5, _y + get_height() * 0.5);
}

ArcRect* ArcObject::getHitbox(ArcRect* rect) const {
    // As with the other getters that accept null, the fallback comes from the pool and becomes the
    // caller's to return.
    if (!rect) rect = ArcRect::get();
    return rect->set(_x, _y, get_width(), get_height());
}

// The result is this object's work rectangle, which the next call overwrites; copy it to keep it
// longer.
ArcRect* ArcObject::getBoundingBox(ArcCamera* camera) {
    getScreenPosition(_point, camera);
    ArcRect* rect = workRect();
    rect->set(_point->get_x(), _point->get_y(), get_width(), get_height());
    // Uses the argument as given. With a null camera the position above is still scrolled by the
    // default camera, but this transform is left out.
    if (camera) camera->transformRect(rect);
    if (isPixelPerfectRender(camera)) rect->floor();
    return rect;
}

bool ArcObject::isTouching(int direction) const {
    return (touching & direction) > 0;
}

bool ArcObject::justTouched(int direction) const {
    // With several directions in the mask, this is true only if none of them was touched in the
    // step before.
    return (touching & direction) > 0 && (wasTouching & direction) <= 0;
}

bool ArcObject::boxesOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // Boxes that merely share an edge do not overlap: one from 0 to 10 and another starting at 10
    // fail on 10 > 10.
    return x2 + w2 > x1 && x1 + w1 > x2 && y2 + h2 > y1 && y1 + h1 > y2;
}

bool ArcObject::overlapsObjectAt(double x, double y, ArcObject* other, bool inScreenSpace, ArcCamera* camera) {
    if (!inScreenSpace) {
        return boxesOverlap(x, y, get_width(), get_height(), other->_x, other->_y, other->get_width(),
                            other->get_height());
    }
    if (!camera) camera = ArcG::camera.get();
    // Passing null takes a point from the pool for the other object, separate from `_point`, which
    // the next line fills. It is put back once the comparison is done.
    ArcPoint* otherPosition = other->getScreenPosition(nullptr, camera);
    getScreenPosition(_point, camera);
    bool result = boxesOverlap(_point->get_x(), _point->get_y(), get_width(), get_height(), otherPosition->get_x(),
                               otherPosition->get_y(), other->get_width(), other->get_height());
    otherPosition->put();
    return result;
}

bool ArcObject::overlaps(ArcBasic* objectOrGroup, bool inScreenSpace, ArcCamera* camera) {
    if (!objectOrGroup) return false;
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        // The group runs the test for its members and calls back with each. The 0, 0 position is a
        // filler that `overlapsCallback` ignores.
        return ArcGroupBase::overlaps([this](ArcBasic* member, double x, double y, bool screen,
                                             ArcCamera* cam) { return overlapsCallback(member, x, y, screen, cam); },
                                      group, 0, 0, inScreenSpace, camera);
    }
    auto* other = dynamic_cast<ArcObject*>(objectOrGroup);
    if (!other) return false;
    // The question is turned round so that the map can test its tiles against this object.
    if (other->arcType == ArcType::TILEMAP) return other->overlaps(this, inScreenSpace, camera);
    return overlapsObjectAt(_x, _y, other, inScreenSpace, camera);
}

bool ArcObject::overlapsAt(double x, double y, ArcBasic* objectOrGroup, bool inScreenSpace, ArcCamera* camera) {
    if (!objectOrGroup) return false;
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        return ArcGroupBase::overlaps(
            [this](ArcBasic* member, double px, double py, bool screen, ArcCamera* cam) {
                return overlapsAtCallback(member, px, py, screen, cam);
            },
            group, x, y, inScreenSpace, camera);
    }
    auto* other = dynamic_cast<ArcObject*>(objectOrGroup);
    if (!other) return false;
    if (other->arcType == ArcType::TILEMAP) {
        // Since the map does the test, it is shifted the opposite way instead of this object. To
        // try an object at x 60 when it stands at 50, a map at 0 is tested at -10.
        return other->overlapsAt(other->_x - (x - _x), other->_y - (y - _y), this, inScreenSpace, camera);
    }
    return overlapsObjectAt(x, y, other, inScreenSpace, camera);
}

bool ArcObject::overlapsPoint(ArcPoint* point, bool inScreenSpace, ArcCamera* camera) {
    if (!point) return false;
    double px = point->get_x();
    double py = point->get_y();
    double left = _x;
    double top = _y;
    if (inScreenSpace) {
        if (!camera) camera = ArcG::camera.get();
        if (camera) {
            px -= camera->scroll->get_x();
            py -= camera->scroll->get_y();
        }
        getScreenPosition(_point, camera);
        left = _point->get_x();
        top = _point->get_y();
    }
    // The coordinates were copied at the top, so a weak point can go back to the pool here; the
    // caller should not use such a point afterwards.
    point->putWeak();
    // Left and top edges count as inside, right and bottom edges do not, so a point on the border
    // of two adjoining boxes lies in just one of them.
    return px >= left && left + get_width() > px && py >= top && top + get_height() > py;
}

bool ArcObject::overlapsCallback(ArcBasic* objectOrGroup, double, double, bool inScreenSpace, ArcCamera* camera) {
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool ArcObject::overlapsAtCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace, ArcCamera* camera) {
    return overlapsAt(x, y, objectOrGroup, inScreenSpace, camera);
}

bool ArcObject::separate(ArcObject* object1, ArcObject* object2) {
    // Both axes are resolved in separate statements, as joining the calls with `||` would skip y
    // after a hit on x. With x first, the y test sees positions already corrected sideways.
    bool separatedX = separateX(object1, object2);
    bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

bool ArcObject::separateX(ArcObject* object1, ArcObject* object2) {
    bool immovable1 = object1->_immovable;
    bool immovable2 = object2->_immovable;
    // Two immovable objects cannot be pushed apart, so they return early and their touching flags
    // stay as they are.
    if (immovable1 && immovable2) return false;
    // A tilemap gets this same function as the callback for its overlaps. The last argument is
    // true when the map was the second object, so the roles can be kept in order.
    if (auto* tilemap = asTilemap(object1)) return tilemap->overlapsWithCallback(object2, separateX, false);
    if (auto* tilemap = asTilemap(object2)) return tilemap->overlapsWithCallback(object1, separateX, true);

    double overlap = computeOverlapX(object1, object2);
    if (overlap == 0) return false;
    double vel1 = object1->velocity->get_x();
    double vel2 = object2->velocity->get_x();
    if (!immovable1 && !immovable2) {
        // Both can move, so each takes half: an overlap of 4 shifts the first by -2 and the second
        // by +2.
        overlap *= 0.5;
        object1->set_x(object1->_x - overlap);
        object2->set_x(object2->_x + overlap);
        double new1 = 0;
        double new2 = 0;
        exchangeVelocities(vel1, vel2, object1->mass, object2->mass, object1->elasticity, object2->elasticity, new1,
                           new2);
        object1->velocity->set_x(new1);
        object2->velocity->set_x(new2);
    } else if (!immovable1) {
        object1->set_x(object1->_x - overlap);
        // The movable object takes the speed of the immovable one less its own bounce. At speed
        // 100 against a wall at rest, elasticity 0.5 gives -50 and elasticity 0 stops it. Mass
        // plays no part here.
        object1->velocity->set_x(vel2 - vel1 * object1->elasticity);
    } else {
        object2->set_x(object2->_x + overlap);
        object2->velocity->set_x(vel1 - vel2 * object2->elasticity);
    }
    return true;
}

bool ArcObject::separateY(ArcObject* object1, ArcObject* object2) {
    bool immovable1 = object1->_immovable;
    bool immovable2 = object2->_immovable;
    if (immovable1 && immovable2) return false;
    if (auto* tilemap = asTilemap(object1)) return tilemap->overlapsWithCallback(object2, separateY, false);
    if (auto* tilemap = asTilemap(object2)) return tilemap->overlapsWithCallback(object1, separateY, true);

    double overlap = computeOverlapY(object1, object2);
    if (overlap == 0) return false;
    // Taken before the positions are corrected below, which would change these distances.
    double delta1 = object1->_y - object1->last->get_y();
    double delta2 = object2->_y - object2->last->get_y();
    double vel1 = object1->velocity->get_y();
    double vel2 = object2->velocity->get_y();
    if (!immovable1 && !immovable2) {
        overlap *= 0.5;
        object1->set_y(object1->_y - overlap);
        object2->set_y(object2->_y + overlap);
        double new1 = 0;
        double new2 = 0;
        exchangeVelocities(vel1, vel2, object1->mass, object2->mass, object1->elasticity, object2->elasticity, new1,
                           new2);
        object1->velocity->set_y(new1);
        object2->velocity->set_y(new2);
    } else if (!immovable1) {
        object1->set_y(object1->_y - overlap);
        object1->velocity->set_y(vel2 - vel1 * object1->elasticity);
        // Carries an object along with what it stands on. The larger downward movement shows that
        // it came from above, and it then gains the carrier's sideways movement for this step: a
        // platform that went 3 pixels right takes its rider 3 pixels right. The carrier must be
        // active and allowed to move.
        if (object1->collisonXDrag && object2->get_active() && object2->_moves && delta1 > delta2) {
            object1->set_x(object1->_x + object2->_x - object2->last->get_x());
        }
    } else {
        object2->set_y(object2->_y + overlap);
        object2->velocity->set_y(vel1 - vel2 * object2->elasticity);
        if (object2->collisonXDrag && object1->get_active() && object1->_moves && delta2 > delta1) {
            object2->set_x(object2->_x + object1->_x - object1->last->get_x());
        }
    }
    return true;
}

bool ArcObject::updateTouchingFlags(ArcObject* object1, ArcObject* object2) {
    // Marks contacts without moving either object. As in `separate`, both axes run before the
    // results are combined.
    bool touchedX = updateTouchingFlagsX(object1, object2);
    bool touchedY = updateTouchingFlagsY(object1, object2);
    return touchedX || touchedY;
}

bool ArcObject::updateTouchingFlagsX(ArcObject* object1, ArcObject* object2) {
    if (auto* tilemap = asTilemap(object1)) return tilemap->overlapsWithCallback(object2, updateTouchingFlagsX, false);
    if (auto* tilemap = asTilemap(object2)) return tilemap->overlapsWithCallback(object1, updateTouchingFlagsX, true);
    // Unlike `separateX`, there is no early return for two immovable objects, so they get their
    // flags too, and `checkMaxOverlap` is passed as false.
    return computeOverlapX(object1, object2, false) != 0;
}

bool ArcObject::updateTouchingFlagsY(ArcObject* object1, ArcObject* object2) {
    if (auto* tilemap = asTilemap(object1)) return tilemap->overlapsWithCallback(object2, updateTouchingFlagsY, false);
    if (auto* tilemap = asTilemap(object2)) return tilemap->overlapsWithCallback(object1, updateTouchingFlagsY, true);
    return computeOverlapY(object1, object2, false) != 0;
}

double ArcObject::computeOverlapX(ArcObject* object1, ArcObject* object2, bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, false);
}

double ArcObject::computeOverlapY(ArcObject* object1, ArcObject* object2, bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, true);
}

std::string ArcObject::toString() const {
    // The null test on `velocity` lets the object still be printed when it has no velocity point.
    return ArcStringUtil::getDebugString({
        LabelValuePair::weak("x", _x),
        LabelValuePair::weak("y", _y),
        LabelValuePair::weak("w", get_width()),
        LabelValuePair::weak("h", get_height()),
        LabelValuePair::weak("visible", get_visible()),
        LabelValuePair::weak("velocity", velocity ? velocity->toString() : std::string("null")),
    });
}

const lang::PropertyTable& ArcObject::properties() {
    // Built at the first call and shared from then on, with the table of `ArcBasic` as its parent.
    // Entries made with `property` go through the getters and setters, so a write by name still
    // notes the change; `field` entries reach the member directly.
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcBasic::properties())
            .property<ArcObject>("x", &ArcObject::get_x, &ArcObject::set_x)
            .property<ArcObject>("y", &ArcObject::get_y, &ArcObject::set_y)
            .property<ArcObject>("width", &ArcObject::get_width, &ArcObject::set_width)
            .property<ArcObject>("height", &ArcObject::get_height, &ArcObject::set_height)
            .property<ArcObject>("angle", &ArcObject::get_angle, &ArcObject::set_angle)
            .property<ArcObject>("moves", &ArcObject::get_moves, &ArcObject::set_moves)
            .property<ArcObject>("immovable", &ArcObject::get_immovable, &ArcObject::set_immovable)
            .property<ArcObject>("allowCollisions", &ArcObject::get_allowCollisions, &ArcObject::set_allowCollisions)
            .property<ArcObject>("solid", &ArcObject::get_solid, &ArcObject::set_solid)
            .field<ArcObject>("scrollFactor", &ArcObject::scrollFactor)
            .field<ArcObject>("velocity", &ArcObject::velocity)
            .field<ArcObject>("acceleration", &ArcObject::acceleration)
            .field<ArcObject>("drag", &ArcObject::drag)
            .field<ArcObject>("maxVelocity", &ArcObject::maxVelocity)
            .field<ArcObject>("last", &ArcObject::last)
            .field<ArcObject>("mass", &ArcObject::mass)
            .field<ArcObject>("elasticity", &ArcObject::elasticity)
            .field<ArcObject>("angularVelocity", &ArcObject::angularVelocity)
            .field<ArcObject>("angularAcceleration", &ArcObject::angularAcceleration)
            .field<ArcObject>("angularDrag", &ArcObject::angularDrag)
            .field<ArcObject>("maxAngular", &ArcObject::maxAngular)
            .field<ArcObject>("health", &ArcObject::health);
    return table;
}

}  // namespace arc
