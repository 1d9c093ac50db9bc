/*
 * Turns mouse presses, drags and releases into movement of a sprite. Each update moves a dragged
 * sprite, offers it to ArcMouseControl if it was just pressed, adjusts velocity and drag for its
 * own gravity, runs the spring and then lets ArcSprite do its step. Being offered changes no state
 * here: the press, drag and release handlers are called from outside and set isPressed and
 * isDragged, which later updates read. User callbacks may destroy the sprite in the middle of a
 * handler, so handlers rely on onDestroy clearing the flags and callbacks they test afterwards.
 */
#include "arc/addons/mouse/ArcExtendedSprite.h"

#include <cmath>
#include <string>

#include "arc/ArcG.h"
#include "arc/addons/mouse/ArcMouseControl.h"
#include "arc/addons/mouse/ArcMouseSpring.h"
#include "arc/collision/ArcCollision.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "lang/CallOut.h"
#include "lang/Class.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {

namespace {

// Floors towards negative infinity, so the cells are even across zero: with a grid of 16, 37
// becomes 32 and -5 becomes -16. The division is in floating point, so a grid of 0 does not trap.
int snapped(double value, int grid) {
    return lang::num::mulWrap(lang::num::floorInt(value / grid), grid);
}

}  // namespace

void ArcExtendedSprite::construct(double x, double y, const ArcGraphicSource& graphic) {
    ArcSprite::construct(x, y, graphic);
}

void ArcExtendedSprite::requirePlugin(const char* operation) {
    // The enable methods call this before they write any field, which is what leaves the sprite
    // unchanged when it throws.
    if (ArcG::plugins && ArcG::plugins->get(lang::Class::of<ArcMouseControl>())) return;
    throw lang::Error(std::string("ArcExtendedSprite.") + operation +
                      " called but ArcMouseControl plugin not activated");
}

// capabilities

void ArcExtendedSprite::enableMouseClicks(bool onRelease, bool pixelPerfect, int alphaThreshold) {
    requirePlugin("enableMouseClicks");
    clickable = true;
    _clickOnRelease = onRelease;
    _clickPixelPerfect = pixelPerfect;
    _clickPixelPerfectAlpha = alphaThreshold;
    // Enabling again restarts the count, even if clicks were already on.
    _clickCounter = 0;
}

void ArcExtendedSprite::disableMouseClicks() {
    clickable = false;
    mousePressedCallback = nullptr;
    mouseReleasedCallback = nullptr;
}

void ArcExtendedSprite::enableMouseDrag(bool lockCenter, bool pixelPerfect, int alphaThreshold, ArcRect* boundsRect,
                                        const std::shared_ptr<ArcSprite>& boundsSprite) {
    requirePlugin("enableMouseDrag");
    draggable = true;
    _dragFromPoint = lockCenter;
    _dragPixelPerfect = pixelPerfect;
    _dragPixelPerfectAlpha = alphaThreshold;
    // Null leaves earlier bounds in place, so enabling again without bounds does not remove them.
    // The rectangle is held as a plain pointer and is not deleted here, so it must stay valid
    // while it is set.
    if (boundsRect) this->boundsRect = boundsRect;
    if (boundsSprite) this->boundsSprite = boundsSprite;
}

void ArcExtendedSprite::disableMouseDrag() {
    // dropDrag takes no sprite, so it is called only while this sprite is the one being dragged.
    if (isDragged) {
        ArcMouseControl::dropDrag();
    }
    isDragged = false;
    draggable = false;
    mouseStartDragCallback = nullptr;
    mouseStopDragCallback = nullptr;
}

void ArcExtendedSprite::enableMouseThrow(int factorX, int factorY) {
    requirePlugin("enableMouseThrow");
    throwable = true;
    _throwXFactor = factorX;
    _throwYFactor = factorY;
    // The throw happens in mouseReleasedHandler, so the sprite needs a way to be pressed. The flag
    // stays on after disableMouseThrow.
    if (!clickable && !draggable) clickable = true;
}

void ArcExtendedSprite::disableMouseThrow() {
    throwable = false;
}

// Needs no plugin check, since it only stores settings that updateDrag and stopDrag read.
void ArcExtendedSprite::enableMouseSnap(int snapX, int snapY, bool onDrag, bool onRelease) {
    _snapOnDrag = onDrag;
    _snapOnRelease = onRelease;
    _snapX = snapX;
    _snapY = snapY;
}

void ArcExtendedSprite::disableMouseSnap() {
    _snapOnDrag = false;
    _snapOnRelease = false;
}

std::shared_ptr<ArcMouseSpring> ArcExtendedSprite::enableMouseSpring(bool onPressed, bool retainVelocity,
                                                                     double tension, double friction, double gravity) {
    requirePlugin("enableMouseSpring");
    hasMouseSpring = true;
    springOnPressed = onPressed;
    if (!mouseSpring) {
        // The spring gets a plain pointer to this sprite, while the sprite holds the spring.
        // Callers that keep the returned pointer must not use it to reach a destroyed sprite.
        mouseSpring = lang::make<ArcMouseSpring>(this, retainVelocity, tension, friction, gravity);
    } else {
        mouseSpring->tension = tension;
        mouseSpring->friction = friction;
        mouseSpring->gravity = gravity;
    }
    if (!clickable && !draggable) clickable = true;
    return mouseSpring;
}

void ArcExtendedSprite::disableMouseSpring() {
    hasMouseSpring = false;
    mouseSpring = nullptr;
}

void ArcExtendedSprite::setDragLock(bool allowHorizontal, bool allowVertical) {
    _allowHorizontalDrag = allowHorizontal;
    _allowVerticalDrag = allowVertical;
}

void ArcExtendedSprite::setGravity(int gravityX, int gravityY, double frictionX, double frictionY, double toleranceX,
                                   double toleranceY) {
    hasGravity = true;
    this->gravityX = gravityX;
    this->gravityY = gravityY;
    this->frictionX = frictionX;
    this->frictionY = frictionY;
    this->toleranceX = toleranceX;
    this->toleranceY = toleranceY;
    // One non-zero gravity is enough to keep updateGravity running.
    if (gravityX == 0 && gravityY == 0) hasGravity = false;
    acceleration->set_x(gravityX);
    acceleration->set_y(gravityY);
}

void ArcExtendedSprite::flipGravity() {
    // An axis without own gravity is skipped, so an acceleration set on it by other code survives
    // the flip.
    if (gravityX != 0) {
        gravityX = -gravityX;
        acceleration->set_x(gravityX);
    }
    if (gravityY != 0) {
        gravityY = -gravityY;
        acceleration->set_y(gravityY);
    }
}

// driven by the plugin

double ArcExtendedSprite::mouseAlongX() const {
    const auto& mouse = *ArcG::mouse;
    // Scroll factor 1 gives the world position and 0 the screen position. With screenX 100 and x
    // 400, a factor of 0.5 gives 100 + 0.5 * 300 = 250.
    return mouse.screenX + scrollFactor->get_x() * (mouse.x - mouse.screenX);
}

double ArcExtendedSprite::mouseAlongY() const {
    const auto& mouse = *ArcG::mouse;
    return mouse.screenY + scrollFactor->get_y() * (mouse.y - mouse.screenY);
}

void ArcExtendedSprite::call(const MouseCallback& callback) {
    if (!callback) return;
    // The callback may clear itself, destroy this sprite or drop the last other reference to it.
    lang::CallOut guard(*this);
    callback(this, get_mouseX(), get_mouseY());
}

void ArcExtendedSprite::startDrag() {
    isDragged = true;
    if (_dragFromPoint) {
        _dragOffsetX = lang::num::toInt(frameWidth * 0.5);
        _dragOffsetY = lang::num::toInt(frameHeight * 0.5);
    } else {
        // Remembers where the sprite was grabbed so it does not jump to the mouse. Grabbed at 130
        // with x at 100 the offset is 30, and moving the mouse to 150 makes updateDrag set x to
        // 120.
        _dragOffsetX = lang::num::floorInt(mouseAlongX() - get_x());
        _dragOffsetY = lang::num::floorInt(mouseAlongY() - get_y());
    }
    call(mouseStartDragCallback);
}

void ArcExtendedSprite::snap() {
    set_x(snapped(get_x(), _snapX));
    set_y(snapped(get_y(), _snapY));
}

void ArcExtendedSprite::stopDrag() {
    isDragged = false;
    // Snapping comes before the callback, so the callback sees the final position.
    if (_snapOnRelease) snap();
    call(mouseStopDragCallback);
}

void ArcExtendedSprite::checkForClick() {
    if (!get_mouseOver() || !ArcG::mouse->get_justPressed()) return;
    // Without a pixel test, being over the box is enough. With both tests on, passing either one
    // will do, each with its own alpha threshold.
    if (!_clickPixelPerfect && !_dragPixelPerfect) {
        ArcMouseControl::addToStack(this);
        return;
    }
    const int px = ArcG::mouse->x;
    const int py = ArcG::mouse->y;
    if (_clickPixelPerfect && ArcCollision::pixelPerfectPointCheck(px, py, this, _clickPixelPerfectAlpha)) {
        ArcMouseControl::addToStack(this);
        // Returning here keeps the sprite from being added twice when both pixel tests pass.
        return;
    }
    if (_dragPixelPerfect && ArcCollision::pixelPerfectPointCheck(px, py, this, _dragPixelPerfectAlpha)) {
        ArcMouseControl::addToStack(this);
    }
}

void ArcExtendedSprite::clampInto(double left, double top, double width, double height) {
    if (get_x() < left) {
        set_x(left);
    } else if (get_x() + get_width() > left + width) {
        // Bounds from 0 to 100 and a sprite 30 wide at x 80 reach 110, so x becomes 100 - 30 = 70.
        set_x(left + width - get_width());
    }
    if (get_y() < top) {
        set_y(top);
    } else if (get_y() + get_height() > top + height) {
        set_y(top + height - get_height());
    }
}

void ArcExtendedSprite::checkBoundsRect() {
    clampInto(boundsRect->x, boundsRect->y, boundsRect->width, boundsRect->height);
}

void ArcExtendedSprite::checkBoundsSprite() {
    clampInto(boundsSprite->get_x(), boundsSprite->get_y(), boundsSprite->get_width(), boundsSprite->get_height());
}

void ArcExtendedSprite::mousePressedHandler() {
    isPressed = true;
    // A click counts either here or in mouseReleasedHandler, depending on _clickOnRelease, so a
    // press and its release count once. Counting comes before the callback, which can therefore
    // read the new total.
    if (clickable && !_clickOnRelease) ++_clickCounter;
    call(mousePressedCallback);
}

void ArcExtendedSprite::mouseReleasedHandler() {
    isPressed = false;
    // The stop callback may destroy the sprite. onDestroy then clears throwable and the release
    // callback, so the steps below do not touch the released velocity.
    if (isDragged) stopDrag();
    if (clickable && _clickOnRelease) ++_clickCounter;
    if (throwable) {
        // The velocity is set before the release callback, which may still change it. A factor of
        // 50 and a mouse speed of 4 give 200.
        velocity->set_x(lang::num::mulWrap(_throwXFactor, ArcMouseControl::speedX()));
        velocity->set_y(lang::num::mulWrap(_throwYFactor, ArcMouseControl::speedY()));
    }
    call(mouseReleasedCallback);
}

void ArcExtendedSprite::updateDrag() {
    if (_allowHorizontalDrag) set_x(lang::num::subWrap(lang::num::floorInt(mouseAlongX()), _dragOffsetX));
    if (_allowVerticalDrag) set_y(lang::num::subWrap(lang::num::floorInt(mouseAlongY()), _dragOffsetY));
    // The steps run in order and a later one wins: the bounds correct the mouse position, the
    // bounds sprite corrects the rectangle's result, and the snap moves the sprite onto the grid
    // last.
    if (boundsRect) checkBoundsRect();
    if (boundsSprite) checkBoundsSprite();
    if (_snapOnDrag) snap();
}

void ArcExtendedSprite::updateGravity() {
    // Friction acts along the surface the own gravity presses the sprite against: horizontal gravity sets the
    // vertical drag, vertical gravity the horizontal one.
    const double vx = velocity->get_x();
    const double ax = acceleration->get_x();
    if (vx != 0 && ax != 0) {
        if ((touching & WALL) != 0) {
            drag->set_y(frictionY);
            // True for any speed towards the wall and for a rebound below the tolerance. With
            // leftward gravity and a tolerance of 10, vx of -300 or 5 is stopped at a new contact,
            // while 40 is kept as a bounce.
            const bool slow = ax < 0 ? vx < toleranceX : vx > -toleranceX;
            if ((wasTouching & WALL) == 0 && slow) velocity->set_x(0);
        } else {
            drag->set_y(0);
        }
    }
    const double vy = velocity->get_y();
    const double ay = acceleration->get_y();
    if (vy != 0 && ay != 0) {
        // Only the side that gravity pulls towards counts, so touching a ceiling under downward
        // gravity brings no friction.
        const int side = ay < 0 ? UP : DOWN;
        if ((touching & side) != 0) {
            drag->set_x(frictionX);
            const bool slow = ay < 0 ? vy < toleranceY : vy > -toleranceY;
            if ((wasTouching & side) == 0 && slow) velocity->set_y(0);
        } else {
            drag->set_x(0);
        }
    }
}

void ArcExtendedSprite::update(double elapsed) {
    if (draggable && isDragged) updateDrag();
    // A sprite already held is not offered again.
    if (!isPressed && ArcG::mouse->get_justPressed()) checkForClick();
    if (hasGravity) updateGravity();
    if (hasMouseSpring && mouseSpring) {
        // With springOnPressed the spring pulls only during a press and is reset in each update
        // outside one; otherwise it pulls all the time.
        if (!springOnPressed || isPressed) {
            mouseSpring->update();
        } else {
            mouseSpring->reset();
        }
    }
    // Comes last so that this step already uses the velocity and drag set above.
    ArcSprite::update(elapsed);
}

void ArcExtendedSprite::onDestroy() {
    ArcMouseControl::forget(this);
    ArcSprite::onDestroy();
    // No longer pressed, dragged or thrown: a stop-drag callback may destroy the sprite inside its release handler,
    // which then goes on to the throw, whose velocity has just gone back to its pool.
    isPressed = false;
    isDragged = false;
    throwable = false;
    mousePressedCallback = nullptr;
    mouseReleasedCallback = nullptr;
    mouseStartDragCallback = nullptr;
    mouseStopDragCallback = nullptr;
    boundsRect = nullptr;
    boundsSprite = nullptr;
    mouseSpring = nullptr;
    hasMouseSpring = false;
}

// properties

bool ArcExtendedSprite::get_mouseOver() const {
    // All values are floored first, so the test works on whole pixels: a sprite at 100.7 with
    // width 32 covers 100 to 132.
    return ArcMath::pointInCoordinates(lang::num::floorInt(mouseAlongX()), lang::num::floorInt(mouseAlongY()),
                                       lang::num::floorInt(get_x()), lang::num::floorInt(get_y()),
                                       lang::num::floorInt(get_width()), lang::num::floorInt(get_height()));
}

int ArcExtendedSprite::get_mouseX() const {
    return get_mouseOver() ? lang::num::floorInt(ArcG::mouse->x - get_x()) : -1;
}

int ArcExtendedSprite::get_mouseY() const {
    return get_mouseOver() ? lang::num::floorInt(ArcG::mouse->y - get_y()) : -1;
}

int ArcExtendedSprite::get_springX() const {
    return lang::num::floorInt(get_x() + springOffsetX);
}

int ArcExtendedSprite::get_springY() const {
    return lang::num::floorInt(get_y() + springOffsetY);
}

ArcRect* ArcExtendedSprite::get_rect() {
    // Hands out a reused rectangle, so copy its values if they must outlast a later call.
    return workRect()->set(get_x(), get_y(), get_width(), get_height());
}

const lang::PropertyTable& ArcExtendedSprite::properties() {
    // Built once, on the first call, and chained to the ArcSprite table so that inherited names
    // resolve too. The mouse and spring positions are registered with a getter alone, as they are
    // computed on each read.
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcSprite::properties())
            .field<ArcExtendedSprite>("priorityID", &ArcExtendedSprite::priorityID)
            .property<ArcExtendedSprite>("clicks", &ArcExtendedSprite::get_clicks, &ArcExtendedSprite::set_clicks)
            .property<ArcExtendedSprite>("mouseX", &ArcExtendedSprite::get_mouseX)
            .property<ArcExtendedSprite>("mouseY", &ArcExtendedSprite::get_mouseY)
            .property<ArcExtendedSprite>("springX", &ArcExtendedSprite::get_springX)
            .property<ArcExtendedSprite>("springY", &ArcExtendedSprite::get_springY);
    return table;
}

}  // namespace arc
