/*
 * Makes a group of sprites behave as one sprite by passing changes on to the members and answering
 * queries from them. A setter builds a `MemberChange`, whose constructor walks the members with
 * one of the transforms, and only then stores the group's own value, so differences and factors
 * are still worked out from the old one. Offset, origin, scale and scroll factor take another
 * path: their callback points start the same walk. Member code can destroy the group or make its
 * owner drop it, so walks run under a `CallOut` guard, and code that goes on to use the group asks
 * the guard first.
 */
#include "arc/group/ArcSpriteGroupBase.h"

#include <limits>

#include "arc/ArcCamera.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {

// construction

void ArcSpriteGroupBase::constructSprite(double x, double y) {
    directAlpha = false;
    _skipTransformChildren = false;
    ArcSprite::construct(x, y);
}

void ArcSpriteGroupBase::attachGroup(std::shared_ptr<ArcGroupBase> group) {
    _group = std::move(group);
}

std::shared_ptr<ArcPoint> ArcSpriteGroupBase::callbackPoint(void (ArcSpriteGroupBase::*callback)(ArcPoint*)) {
    // The callback is bound to this object, so the points must not be used after the group;
    // `onDestroy` destroys them.
    return lang::make<ArcCallbackPoint>(ArcCallbackPoint::Callback::bind(this, callback));
}

void ArcSpriteGroupBase::initVars() {
    // The object's own set-up, less the points the group replaces with callback points below.
    arcType = ArcType::SPRITEGROUP;
    last = ArcPoint::get(get_x(), get_y());
    pixelPerfectPosition = defaultPixelPerfectPosition;
    _offsetPoint = callbackPoint(&ArcSpriteGroupBase::offsetCallback);
    _originPoint = callbackPoint(&ArcSpriteGroupBase::originCallback);
    _scalePoint = callbackPoint(&ArcSpriteGroupBase::scaleCallback);
    _scrollFactorPoint = callbackPoint(&ArcSpriteGroupBase::scrollFactorCallback);
    // The plain pointers inherited from the sprite only refer to the points; the shared pointers
    // above own them.
    offset = _offsetPoint.get();
    origin = _originPoint.get();
    scale = _scalePoint.get();
    scrollFactor = _scrollFactorPoint.get();
    // While no inner group is attached, `transformChildren` returns at once, so these first values
    // reach no member.
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    velocity = ArcPoint::get(0, 0);
    acceleration = ArcPoint::get(0, 0);
    drag = ArcPoint::get(0, 0);
    maxVelocity = ArcPoint::get(10000, 10000);
}

// walks

ArcSprite* ArcSpriteGroupBase::spriteAt(size_t index) const {
    // A missing group, a missing list and an index past the end give null too, so callers need a
    // single test. The cast below is unchecked: the inner group must hold nothing but sprites.
    if (!_group || !_group->members || index >= _group->members->size()) return nullptr;
    return static_cast<ArcSprite*>((*_group->members)[index].get());
}

void ArcSpriteGroupBase::multiTransformChildren(const std::vector<Transform<double>>& functions,
                                                const std::vector<double>&            values) {
    // Surplus values are ignored, but a function without a value stops the whole call before any
    // member has changed.
    if (!_group || !_group->members || functions.size() > values.size()) return;
    lang::CallOut guard(*this);
    guard.each(
        *_group->members,
        [&](ArcBasic& member) {
            // Asked once per member, before the first function: a member that stops existing
            // halfway still gets the rest, so it is not left with only part of a move.
            if (!member.get_exists()) return true;
            auto* sprite = static_cast<ArcSprite*>(&member);
            // A member that one of the functions destroyed gets no more of them.
            for (size_t f = 0; f < functions.size() && !sprite->isDestroyed(); ++f) {
                functions[f](sprite, values[f]);
                // The functions may be bound to this group, so none may run once it is destroyed;
                // returning false ends the walk.
                if (guard.destroyed()) return false;
            }
            return true;
        },
        lang::Added::Step);
}

bool ArcSpriteGroupBase::anyMember(const std::function<bool(ArcSprite&)>& test) const {
    // The group, the list and its size are read again on each turn, because the test runs member
    // code that may drop the group or shorten the list. The walk stops at the first member that
    // passes.
    for (size_t i = 0; _group && _group->members && i < _group->members->size(); ++i) {
        ArcSprite* member = spriteAt(i);
        if (member && member->get_exists() && member->get_visible() && test(*member)) return true;
    }
    return false;
}

// transforms

void ArcSpriteGroupBase::xTransform(ArcSprite* sprite, double dx) {
    // The change goes through the virtual setter, so a member that is itself a sprite group hands
    // the difference on to its own members.
    sprite->set_x(sprite->get_x() + dx);
}

void ArcSpriteGroupBase::yTransform(ArcSprite* sprite, double dy) {
    sprite->set_y(sprite->get_y() + dy);
}

void ArcSpriteGroupBase::angleTransform(ArcSprite* sprite, double dAngle) {
    sprite->set_angle(sprite->get_angle() + dAngle);
}

void ArcSpriteGroupBase::alphaTransform(ArcSprite* sprite, double factor) {
    // With factor 2 a member at 0.4 goes to 0.8. A member at 0 would stay there under any factor,
    // so it takes 1 / 2 = 0.5 instead; factor 0 keeps to the multiplication, which avoids dividing
    // by zero.
    if (sprite->get_alpha() != 0 || factor == 0) {
        sprite->set_alpha(sprite->get_alpha() * factor);
    } else {
        sprite->set_alpha(1 / factor);
    }
}

void ArcSpriteGroupBase::directAlphaTransform(ArcSprite* sprite, double alpha) {
    sprite->set_alpha(alpha);
}

void ArcSpriteGroupBase::facingTransform(ArcSprite* sprite, int facing) {
    sprite->set_facing(facing);
}

void ArcSpriteGroupBase::flipXTransform(ArcSprite* sprite, bool flipX) {
    sprite->set_flipX(flipX);
}

void ArcSpriteGroupBase::flipYTransform(ArcSprite* sprite, bool flipY) {
    sprite->set_flipY(flipY);
}

void ArcSpriteGroupBase::movesTransform(ArcSprite* sprite, bool moves) {
    sprite->set_moves(moves);
}

void ArcSpriteGroupBase::pixelPerfectTransform(ArcSprite* sprite, bool pixelPerfect) {
    sprite->set_pixelPerfectRender(pixelPerfect);
}

void ArcSpriteGroupBase::gColorTransform(ArcSprite* sprite, uint32_t color) {
    // The colour replaces the member's own and is not blended with it, so a member's separate tint
    // is lost when the group's colour changes.
    sprite->set_color(color);
}

void ArcSpriteGroupBase::blendTransform(ArcSprite* sprite, std::optional<dais::BlendMode> blend) {
    sprite->set_blend(blend);
}

void ArcSpriteGroupBase::immovableTransform(ArcSprite* sprite, bool immovable) {
    sprite->set_immovable(immovable);
}

void ArcSpriteGroupBase::visibleTransform(ArcSprite* sprite, bool visible) {
    sprite->set_visible(visible);
}

void ArcSpriteGroupBase::activeTransform(ArcSprite* sprite, bool active) {
    sprite->set_active(active);
}

void ArcSpriteGroupBase::solidTransform(ArcSprite* sprite, bool solid) {
    sprite->set_solid(solid);
}

void ArcSpriteGroupBase::aliveTransform(ArcSprite* sprite, bool alive) {
    sprite->set_alive(alive);
}

void ArcSpriteGroupBase::existsTransform(ArcSprite* sprite, bool exists) {
    sprite->set_exists(exists);
}

void ArcSpriteGroupBase::cameraTransform(ArcSprite* sprite, std::shared_ptr<ArcCamera> camera) {
    sprite->set_camera(camera);
}

void ArcSpriteGroupBase::camerasTransform(ArcSprite* sprite, std::shared_ptr<ArcCameraList> cameras) {
    sprite->set_cameras(cameras);
}

namespace {

// Both coordinates are read before the source is released, because a weak point may return to its
// pool there and be handed out again.
void copyPoint(ArcPoint* target, ArcPoint* source) {
    target->set_x(source->get_x());
    target->set_y(source->get_y());
    source->putWeak();
}

}  // namespace

void ArcSpriteGroupBase::offsetTransform(ArcSprite* sprite, ArcPoint* point) {
    copyPoint(sprite->offset, point);
}

void ArcSpriteGroupBase::originTransform(ArcSprite* sprite, ArcPoint* point) {
    copyPoint(sprite->origin, point);
}

void ArcSpriteGroupBase::scaleTransform(ArcSprite* sprite, ArcPoint* point) {
    copyPoint(sprite->scale, point);
}

void ArcSpriteGroupBase::scrollFactorTransform(ArcSprite* sprite, ArcPoint* point) {
    copyPoint(sprite->scrollFactor, point);
}

void ArcSpriteGroupBase::clipRectTransform(ArcSprite* sprite, ArcRect* clipRect) {
    if (!clipRect) {
        sprite->set_clipRect(nullptr);
        return;
    }
    // Example: the group is at x 100, its clip starts at 10 and the member is at 130. The clip's
    // left edge lies at 110, which is 10 - 130 + 100 = -20 seen from the member.
    sprite->set_clipRect(ArcRect::get(clipRect->x - sprite->get_x() + get_x(), clipRect->y - sprite->get_y() + get_y(),
                                      clipRect->width, clipRect->height));
}

void ArcSpriteGroupBase::offsetCallback(ArcPoint* point) {
    transformChildren<ArcPoint*>(Transform<ArcPoint*>::bind(this, &ArcSpriteGroupBase::offsetTransform), point);
}

void ArcSpriteGroupBase::originCallback(ArcPoint* point) {
    transformChildren<ArcPoint*>(Transform<ArcPoint*>::bind(this, &ArcSpriteGroupBase::originTransform), point);
}

void ArcSpriteGroupBase::scaleCallback(ArcPoint* point) {
    transformChildren<ArcPoint*>(Transform<ArcPoint*>::bind(this, &ArcSpriteGroupBase::scaleTransform), point);
}

void ArcSpriteGroupBase::scrollFactorCallback(ArcPoint* point) {
    transformChildren<ArcPoint*>(Transform<ArcPoint*>::bind(this, &ArcSpriteGroupBase::scrollFactorTransform), point);
}

// membership

void ArcSpriteGroupBase::preAdd(ArcSprite* sprite) {
    // A joining sprite's position is read as relative to the group: one at 5 joining a group at
    // 100 lands on 105. This must happen once per joining, as a second call would add the group's
    // position again.
    sprite->set_x(sprite->get_x() + get_x());
    sprite->set_y(sprite->get_y() + get_y());
    // The product keeps the sprite's own share: 0.5 in a group at 0.8 becomes 0.4. Later changes
    // of the group's alpha scale that result.
    sprite->set_alpha(sprite->get_alpha() * get_alpha());
    sprite->scrollFactor->set_x(scrollFactor->get_x());
    sprite->scrollFactor->set_y(scrollFactor->get_y());
    sprite->set_cameras(ownCameras());
    // Without a clip on the group, the sprite keeps the one it brought.
    if (ArcRect* clip = get_clipRect()) {
        // Needs the position already moved above: with the group at 100, a clip at 10 and the
        // sprite now at 105, the result is 10 - 105 + 100 = 5.
        sprite->set_clipRect(ArcRect::get(clip->x - sprite->get_x() + get_x(), clip->y - sprite->get_y() + get_y(),
                                          clip->width, clip->height));
    }
}

// life cycle

void ArcSpriteGroupBase::kill() {
    ArcBasic::kill();
    if (_group) _group->kill();
}

void ArcSpriteGroupBase::revive() {
    ArcBasic::revive();
    if (_group) _group->revive();
}

void ArcSpriteGroupBase::update(double elapsed) {
    // A member's update may destroy this sprite group or make its owner drop it.
    lang::CallOut guard(*this);
    if (_group) _group->update(elapsed);
    // A destroyed group has given up its points and its inner group, so none of the group's own
    // step may run.
    if (guard.destroyed()) return;
    // Separation measures this step's movement from `last` and sets this step's contacts, as for any object.
    last->set(get_x(), get_y());
    // Runs after `last` is stored, so that the distance from `last` is the movement of this step.
    // The members have had their update by now and are carried along by the group's motion
    // afterwards.
    if (get_moves()) updateMotion(elapsed);
    // The contacts of the step before are kept for comparison, and the current ones start empty so
    // that collisions found from here on fill them afresh.
    wasTouching = touching;
    touching = NONE;
}

void ArcSpriteGroupBase::draw() {
    if (_group) _group->draw();
}

void ArcSpriteGroupBase::onDestroy() {
    for (auto* point : {&_offsetPoint, &_originPoint, &_scalePoint, &_scrollFactorPoint}) {
        *point = ArcDestroyUtil::destroy(*point);
    }
    // These pointers refer to the points just destroyed; they are cleared before the sprite's own
    // teardown runs, so that it finds null and not a stale address.
    offset = origin = scale = scrollFactor = nullptr;
    _group = ArcDestroyUtil::destroy(_group);
    ArcSprite::onDestroy();
}

// queries

bool ArcSpriteGroupBase::isOnScreen(ArcCamera* camera) {
    return anyMember([camera](ArcSprite& member) { return member.isOnScreen(camera); });
}

namespace {

/// A weak point would go back to its pool after the first member's test; the members share a firm copy.
ArcPoint* firmPoint(ArcPoint* point) {
    return point->isWeak() ? ArcPoint::get(point->get_x(), point->get_y()) : point;
}

void releaseFirm(ArcPoint* firm, ArcPoint* original) {
    // The same pointer means that `firmPoint` made no copy: the point was not weak, it remains the
    // caller's, and nothing is given back.
    if (firm == original) return;
    firm->put();
    original->putWeak();
}

}  // namespace

bool ArcSpriteGroupBase::overlapsPoint(ArcPoint* point, bool inScreenSpace, ArcCamera* camera) {
    ArcPoint* firm = firmPoint(point);
    // The answer is held in a local because the point has to be released on a hit as well as on a
    // miss.
    bool      hit = anyMember([&](ArcSprite& member) { return member.overlapsPoint(firm, inScreenSpace, camera); });
    releaseFirm(firm, point);
    return hit;
}

bool ArcSpriteGroupBase::pixelsOverlapPoint(ArcPoint* point, int mask, ArcCamera* camera) {
    ArcPoint* firm = firmPoint(point);
    bool      hit = anyMember([&](ArcSprite& member) { return member.pixelsOverlapPoint(firm, mask, camera); });
    releaseFirm(firm, point);
    return hit;
}

double ArcSpriteGroupBase::bounds(bool horizontal) const {
    if (!_group || _group->length == 0) return 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; _group->members && i < _group->members->size(); ++i) {
        ArcSprite* member = spriteAt(i);
        if (!member) continue;
        double position = horizontal ? member->get_x() : member->get_y();
        double size = horizontal ? member->get_width() : member->get_height();
        // The size is the span between the outermost edges, gaps included: members at 10 with size
        // 20 and at 50 with size 30 give 80 - 10 = 70.
        max = std::max(max, position + size);
        if (min > position) min = position;
    }
    return max - min;
}

double ArcSpriteGroupBase::get_width() const {
    return bounds(true);
}

double ArcSpriteGroupBase::get_height() const {
    return bounds(false);
}

std::optional<std::vector<ArcPoint*>> ArcSpriteGroupBase::replaceColor(uint32_t color, uint32_t newColor, bool fetch) {
    // A member's replacement is its own to override: it may take members out, which skips no other, or destroy this
    // group, which ends the walk, or make its owner drop it.
    std::vector<ArcPoint*> positions;
    lang::CallOut          guard(*this);
    if (_group && _group->members) {
        guard.each(
            *_group->members,
            [&](ArcBasic& member) {
                auto found = static_cast<ArcSprite&>(member).replaceColor(color, newColor, fetch);
                // A member without a result adds nothing. The points are handed over as pointers,
                // not copied, so they pass to the caller together with the joined list.
                if (found) positions.insert(positions.end(), found->begin(), found->end());
            },
            lang::Added::Step);
    }
    // Only locals are read from here on, since the walk may have destroyed the group. With `fetch`
    // the caller gets a list even when it is empty; without it, no list at all.
    if (!fetch) return std::nullopt;
    return positions;
}

// position

void ArcSpriteGroupBase::setPosition(double x, double y) {
    // A member's move may destroy this group, which then takes no position, or make its owner drop it, which
    // finishes the move.
    lang::CallOut guard(*this);
    // Both differences are taken from the group's old position before any member moves, and a
    // member gets its x and y together before the next one is touched.
    multiTransformChildren({Transform<double>::bind(this, &ArcSpriteGroupBase::xTransform),
                            Transform<double>::bind(this, &ArcSpriteGroupBase::yTransform)},
                           {x - get_x(), y - get_y()});
    if (guard.destroyed()) return;
    // Without the flag, `set_x` and `set_y` would move the members a second time: going from 10 to
    // 30 they would get +20 here and +20 again. It is raised only after the early return above, so
    // it cannot stay set.
    _skipTransformChildren = true;
    set_x(x);
    set_y(y);
    _skipTransformChildren = false;
}

void ArcSpriteGroupBase::reset(double x, double y) {
    // A member's moves and its reset are its own to override: they may destroy members, which are reset no more,
    // take members out, which skips no other, or destroy this group, which ends the reset.
    lang::CallOut guard(*this);
    // Reviving comes before the move because `multiTransformChildren` passes over members that do
    // not exist.
    revive();
    setPosition(x, y);
    // The owner may have dropped the inner group during the move, so it is tested again before the
    // second walk.
    if (guard.destroyed() || !_group || !_group->members) return;
    // The move above kept the distances between the members; this walk gives them up, as each
    // member is reset to the same point.
    guard.each(
        *_group->members, [x, y](ArcBasic& member) { static_cast<ArcSprite&>(member).reset(x, y); }, lang::Added::Step);
}

// setters: the members first, then the group's own value, in one step (`MemberChange`).

double ArcSpriteGroupBase::set_x(double value) {
    // From 100 to 130 the members get +30, so their distances to the group stay the same. While
    // the group does not exist only its own value changes, and those distances shift. The object
    // needs its name: a temporary would end its step before the store below.
    const MemberChange change(*this, !_skipTransformChildren && get_exists() && value != get_x(),
                              &ArcSpriteGroupBase::xTransform, value - get_x());
    return ArcObject::set_x(value);
}

double ArcSpriteGroupBase::set_y(double value) {
    const MemberChange change(*this, !_skipTransformChildren && get_exists() && value != get_y(),
                              &ArcSpriteGroupBase::yTransform, value - get_y());
    return ArcObject::set_y(value);
}

double ArcSpriteGroupBase::set_angle(double value) {
    // Only the members' angles turn, each by the same difference; their positions are not carried
    // round the group.
    const MemberChange change(*this, get_exists() && value != get_angle(), &ArcSpriteGroupBase::angleTransform,
                              value - get_angle());
    // The group is drawn by its members: its own angle is the plain field, without the sprite's frame update.
    return ArcObject::set_angle(value);  // NOLINT(bugprone-parent-virtual-call)
}

double ArcSpriteGroupBase::set_alpha(double value) {
    // Clamped before the comparison, so asking for 1.5 on a group already at 1 counts as no
    // change.
    value = ArcMath::bound(value, 0.0, 1.0);
    const bool         changes = get_exists() && value != get_alpha();
    // From 0 no factor leads back to a visible value, so the members then take the new alpha
    // itself. A fade to 0 and back to 0.4 therefore leaves them all at 0.4, whatever their
    // proportions were before.
    const bool         scales = !directAlpha && get_alpha() != 0;
    // From 0.5 to 0.25 the factor is 0.5, and a member at 0.8 goes to 0.4. The test only prevents
    // a division by zero; at alpha 0 the factor is not used.
    const double       factor = get_alpha() > 0 ? value / get_alpha() : 0;
    // `scales` picks both the transform and its argument, and the two must agree: a factor handed
    // to `directAlphaTransform` would be stored as an alpha.
    const MemberChange change(*this, changes,
                              scales ? &ArcSpriteGroupBase::alphaTransform : &ArcSpriteGroupBase::directAlphaTransform,
                              scales ? factor : value);
    return storeAlpha(value);
}

int ArcSpriteGroupBase::set_facing(int direction) {
    const MemberChange change(*this, get_exists() && direction != get_facing(), &ArcSpriteGroupBase::facingTransform,
                              direction);
    return storeFacing(direction);
}

bool ArcSpriteGroupBase::set_flipX(bool value) {
    // The comparison is with the group's value, not the members': setting true on a group that is
    // already true does not bring back a member that was flipped on its own.
    const MemberChange change(*this, get_exists() && value != get_flipX(), &ArcSpriteGroupBase::flipXTransform, value);
    return storeFlipX(value);
}

bool ArcSpriteGroupBase::set_flipY(bool value) {
    const MemberChange change(*this, get_exists() && value != get_flipY(), &ArcSpriteGroupBase::flipYTransform, value);
    return storeFlipY(value);
}

uint32_t ArcSpriteGroupBase::set_color(uint32_t value) {
    const MemberChange change(*this, get_exists() && value != get_color(), &ArcSpriteGroupBase::gColorTransform, value);
    return storeColor(value);
}

std::optional<dais::BlendMode> ArcSpriteGroupBase::set_blend(std::optional<dais::BlendMode> value) {
    // No blend mode is a value like the others: clearing a set mode clears it in the members, and
    // clearing an empty one is no change.
    const MemberChange change(*this, get_exists() && value != get_blend(), &ArcSpriteGroupBase::blendTransform, value);
    return storeBlend(value);
}

bool ArcSpriteGroupBase::set_moves(bool value) {
    const MemberChange change(*this, get_exists() && value != get_moves(), &ArcSpriteGroupBase::movesTransform, value);
    return ArcObject::set_moves(value);
}

bool ArcSpriteGroupBase::set_immovable(bool value) {
    const MemberChange change(*this, get_exists() && value != get_immovable(), &ArcSpriteGroupBase::immovableTransform,
                              value);
    return ArcObject::set_immovable(value);
}

bool ArcSpriteGroupBase::set_solid(bool value) {
    const MemberChange change(*this, get_exists() && value != get_solid(), &ArcSpriteGroupBase::solidTransform, value);
    return ArcObject::set_solid(value);
}

bool ArcSpriteGroupBase::set_pixelPerfectRender(bool value) {
    const MemberChange change(*this, get_exists() && get_pixelPerfectRender() != value,
                              &ArcSpriteGroupBase::pixelPerfectTransform, value);
    return ArcObject::set_pixelPerfectRender(value);
}

bool ArcSpriteGroupBase::set_visible(bool value) {
    const MemberChange change(*this, get_exists() && value != get_visible(), &ArcSpriteGroupBase::visibleTransform,
                              value);
    return ArcBasic::set_visible(value);
}

bool ArcSpriteGroupBase::set_active(bool value) {
    const MemberChange change(*this, get_exists() && value != get_active(), &ArcSpriteGroupBase::activeTransform,
                              value);
    return ArcBasic::set_active(value);
}

bool ArcSpriteGroupBase::set_alive(bool value) {
    // Does not ask whether the group exists, so a change of the alive flag also reaches the
    // members of a group that is switched off.
    const MemberChange change(*this, value != get_alive(), &ArcSpriteGroupBase::aliveTransform, value);
    return ArcBasic::set_alive(value);
}

bool ArcSpriteGroupBase::set_exists(bool value) {
    // Asking `get_exists()` as the other setters do would block the way back: while false turns to
    // true the group still holds false, and the members would never be switched on.
    const MemberChange change(*this, value != get_exists(), &ArcSpriteGroupBase::existsTransform, value);
    return ArcBasic::set_exists(value);
}

std::shared_ptr<ArcCamera> ArcSpriteGroupBase::set_camera(const std::shared_ptr<ArcCamera>& value) {
    const MemberChange change(*this, value.get() != get_camera(), &ArcSpriteGroupBase::cameraTransform, value);
    return ArcBasic::set_camera(value);
}

std::shared_ptr<ArcCameraList> ArcSpriteGroupBase::set_cameras(const std::shared_ptr<ArcCameraList>& value) {
    // Lists are compared by pointer, so cameras added to or removed from the same list count as no
    // change here.
    const MemberChange change(*this, value != get_cameras(), &ArcSpriteGroupBase::camerasTransform, value);
    return ArcBasic::set_cameras(value);
}

ArcRect* ArcSpriteGroupBase::set_clipRect(ArcRect* rect) {
    // There is no comparison because the members hold rectangles worked out from the group's: one
    // altered in place reaches them only by being set again. Each is worked out from the member's
    // position at that moment.
    const MemberChange change(*this, get_exists(), &ArcSpriteGroupBase::clipRectTransform, rect);
    return ArcSprite::set_clipRect(rect);
}

}  // namespace arc
