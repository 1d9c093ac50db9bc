/*
 * Turns a view's place, size, zoom and scroll into positions and scales of nested display objects,
 * and steps its follow and effects. The nesting is flashSprite, then _scrollRect, then
 * _flashBitmap on the blit method or canvas on the tile method. Setters store a value and call the
 * layout helpers that derive offsets and placements from it, while update moves the scroll, runs
 * the effects and places flashSprite again. drawFX paints what the effect steps left in the
 * alphas. construct picks the display objects by ArcG::renderBlit and later methods read that flag
 * afresh, so it must not change while a camera lives.
 */
#include "arc/ArcCamera.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/BaseScaleMode.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"
#include "arc/math/IArcSteerable.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "lang/CallOut.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000;

// 60 / updateFramerate: the easing factor at which a follow takes its target at every step.
double fullLerp() {
    // 60 steps a second give 1, 30 give 2 and 120 give 0.5; a framerate of 0 falls back to 1
    // instead of dividing by it.
    return ArcG::get_updateFramerate() > 0 ? 60.0 / ArcG::get_updateFramerate() : 1.0;
}

// Read while no list is set or its owner let it go: it stays empty, as nothing adds to a default list but its owner.
const std::shared_ptr<ArcCameraList>& noCameras() {
    static const std::shared_ptr<ArcCameraList> none = std::make_shared<ArcCameraList>();
    return none;
}

}  // namespace

std::shared_ptr<ArcCameraList> ArcCamera::get_defaultCameras() {
    if (auto list = _defaultCameras.lock()) return list;
    return noCameras();
}

void ArcCamera::set_defaultCameras(const std::shared_ptr<ArcCameraList>& list) {
    _defaultCameras = list;
    _defaultCameraList = list.get();
}

// Lets the inline defaultCameraList in the header reach the empty list kept in this file's unnamed
// namespace.
const ArcCameraList& ArcCamera::noCameraList() {
    return *noCameras();
}

// The scale mode's factors from game pixels to stage pixels; (1, 1) before a scale mode exists.

double ArcCamera::scaleModeX() {
    const auto& mode = ArcG::get_scaleMode();
    return mode && mode->scale ? mode->scale->get_x() : 1.0;
}

double ArcCamera::scaleModeY() {
    const auto& mode = ArcG::get_scaleMode();
    return mode && mode->scale ? mode->scale->get_y() : 1.0;
}

void ArcCamera::construct(int x, int y, int width, int height, double zoom) {
    ArcBasic::construct();
    scroll = ArcPoint::get();
    targetOffset = ArcPoint::get();
    followLead = ArcPoint::get();
    _flashOffset = ArcPoint::get();
    _scrollTarget = ArcPoint::get();
    _point = ArcPoint::get();
    _bounds = ArcRect::get();
    _followLerp = fullLerp();
    flashSprite = lang::make<dais::Sprite>();
    _scrollRect = lang::make<dais::Sprite>();
    _flashPoint = dais::Point();
    _blitMatrix = ArcMatrix();
    _helperMatrix = ArcMatrix();
    _helperPoint = dais::Point();

    // The setters write to the points and sprites made above, so they come after them. scaleX and
    // scaleY are still 0 here, so the view offsets have no usable value until set_zoom below works
    // them out again.
    set_x(x);
    set_y(y);
    set_width(width > 0 ? width : ArcG::width);
    set_height(height > 0 ? height : ArcG::height);
    _flashRect = dais::Rectangle(0, 0, _width, _height);
    flashSprite->addChild(_scrollRect);
    // updateScrollRect returns early while no rectangle is set, so this empty one is what lets it
    // size the clip later.
    _scrollRect->set_scrollRect(dais::Rectangle());
    pixelPerfectRender = ArcG::renderBlit;
    if (ArcG::renderBlit) {
        screen = lang::make<ArcSprite>();
        buffer = lang::make<dais::BitmapData>(_width, _height, true, 0);
        screen->set_pixels(buffer);
        screen->origin->set(0, 0);
        _flashBitmap = lang::make<dais::Bitmap>(buffer, false);
        _scrollRect->addChild(_flashBitmap);
        _fill = lang::make<dais::BitmapData>(_width, _height, true, 0);
    } else {
        canvas = lang::make<dais::Sprite>();
        _scrollRect->addChild(canvas);
    }
    // Needs the display object made above: without it picture() is null and the colour would be
    // stored but not shown.
    set_color(0xFFFFFFFF);
    // Must precede set_zoom, as the view offsets grow with scale minus initialZoom: a new camera
    // has both equal and starts with offsets of 0. A zoom of 0 becomes defaultZoom in both places.
    initialZoom = zoom != 0 ? zoom : defaultZoom;
    set_zoom(zoom);
    updateScrollRect();
    // The earlier calls from set_width and set_height used the member's default initialZoom of 1,
    // so the centre is worked out again with the real one.
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    bgColor = ArcG::cameras ? ArcG::cameras->get_bgColor() : OPAQUE_BLACK;
}

// Afterwards the display pointers and _flashOffset are null, which the layout helpers test for.
// scroll is gone as well and updateScroll does not test it, so update must not run again.
void ArcCamera::onDestroy() {
    if (_scrollRect) ArcDestroyUtil::removeChild(flashSprite, _scrollRect);
    if (ArcG::renderBlit) {
        if (_flashBitmap) ArcDestroyUtil::removeChild(_scrollRect, _flashBitmap);
        screen = ArcDestroyUtil::destroy(screen);
        buffer = nullptr;
        _flashBitmap = nullptr;
        _fill = ArcDestroyUtil::dispose(_fill);
    } else {
        if (canvas) {
            ArcDestroyUtil::removeChild(_scrollRect, canvas);
            while (canvas->get_numChildren() > 0) canvas->removeChildAt(0);
            canvas = nullptr;
        }
        if (_headOfDrawStack) clearDrawStack();
        _blitMatrix.reset();
        _helperMatrix.reset();
        _helperPoint.reset();
    }
    _trianglesSprite = nullptr;
    _bounds = ArcDestroyUtil::put(_bounds);
    scroll = ArcDestroyUtil::put(scroll);
    targetOffset = ArcDestroyUtil::put(targetOffset);
    deadzone = ArcDestroyUtil::put(deadzone);
    // The remaining pooled points go back too, so destroyed cameras do not drain the point pool.
    followLead = ArcDestroyUtil::put(followLead);
    _flashOffset = ArcDestroyUtil::put(_flashOffset);
    _scrollTarget = ArcDestroyUtil::put(_scrollTarget);
    _point = ArcDestroyUtil::put(_point);
    _lastTargetPosition = ArcDestroyUtil::put(_lastTargetPosition);
    target = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _flashRect.reset();
    _flashPoint.reset();
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    ArcBasic::onDestroy();
}

void ArcCamera::update(double elapsed) {
    lang::CallOut guard(*this);
    // The follow comes before the limits, so that updateScroll clamps what the follow has just
    // set; the other way round the view could show a step beyond them.
    if (target) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    // A completion may have destroyed this camera or taken it out of the only list that held it.
    if (guard.destroyed()) return;
    updateFade(elapsed);
    if (guard.destroyed()) return;
    // Assigned at each step, so switching filtersEnabled off clears the sprite's filters while
    // _filters stays stored for switching it on again.
    if (flashSprite) flashSprite->set_filters(filtersEnabled && _filters ? *_filters : FilterList());
    // Sets the plain position, which drops the previous step's shake offset before updateShake
    // adds a new one. Without this the offsets would add up and the picture would drift.
    updateFlashSpritePosition();
    // Its completion can destroy the camera too, so anything added after this call needs another
    // guard test.
    updateShake(elapsed);
}

double ArcCamera::set_x(double value) {
    _x = value;
    updateFlashSpritePosition();
    return value;
}

double ArcCamera::set_y(double value) {
    _y = value;
    updateFlashSpritePosition();
    return value;
}

void ArcCamera::setPosition(double x, double y) {
    set_x(x);
    set_y(y);
}

// On the blit method the buffer keeps its old size here; checkResize compares the two and rebuilds
// it. The dead zone is not measured again either.
int ArcCamera::set_width(int value) {
    if (value != _width && value > 0) {
        _width = value;
        calcOffsetX();
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

int ArcCamera::set_height(int value) {
    if (value != _height && value > 0) {
        _height = value;
        calcOffsetY();
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

// Each side that changes dispatches its own resize, so listeners may be called twice and see the
// new width with the old height first.
void ArcCamera::setSize(int width, int height) {
    set_width(width);
    set_height(height);
}

double ArcCamera::set_zoom(double zoom) {
    _zoom = zoom == 0 ? defaultZoom : zoom;
    setScale(_zoom, _zoom);
    return _zoom;
}

// Leaves _zoom alone, so updateScroll and updateShake go on using the last value given to
// set_zoom. Neither scale may be 0, as calcOffsetX and calcOffsetY divide by them; set_zoom
// replaces 0 before it calls this.
void ArcCamera::setScale(double x, double y) {
    scaleX = x;
    scaleY = y;
    totalScaleX = x * scaleModeX();
    totalScaleY = y * scaleModeY();
    if (ArcG::renderBlit) {
        // Decides _useBlitMatrix, which the two scales below read. When it is set the zoom is
        // already drawn into the buffer, so the bitmap takes just initialZoom; the total scale
        // would apply the zoom twice.
        updateBlitMatrix();
        if (_flashBitmap) {
            _flashBitmap->set_scaleX(_useBlitMatrix ? initialZoom * scaleModeX() : totalScaleX);
            _flashBitmap->set_scaleY(_useBlitMatrix ? initialZoom * scaleModeY() : totalScaleY);
        }
    }
    calcOffsetX();
    calcOffsetY();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
}

// The scales are unchanged, but setScale multiplies them by the scale mode's present factors, so
// passing them again refreshes the totals, the clip and the canvas. flashSprite takes its new
// place when updateFlashSpritePosition next runs.
void ArcCamera::onResize() {
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

// construct also gets here through set_width, before initialZoom and the scales are set, so
// listeners must not count on a finished camera.
void ArcCamera::dispatchResized() {
    if (ArcG::cameras) ArcG::cameras->cameraResized->dispatch(self<ArcCamera>());
}

// The target is stored before makeDeadzone, which reads its size for LOCKON. With no lerp given
// the full one is used, so the view does not ease.
void ArcCamera::follow(const std::shared_ptr<ArcObject>& newTarget, ArcCameraFollowStyle followStyle,
                       std::optional<double> lerp) {
    style = followStyle;
    target = newTarget;
    set_followLerp(lerp.value_or(fullLerp()));
    // A position left over from the former target would turn the distance between the two targets
    // into a lead, and the view would jump.
    _lastTargetPosition = ArcDestroyUtil::put(_lastTargetPosition);
    makeDeadzone(followStyle);
}

// Zones are in camera space and measured once, from the sizes at the time of the call; later
// changes of the view or target size do not alter them.
void ArcCamera::makeDeadzone(ArcCameraFollowStyle followStyle) {
    // The previous dead zone goes back to its pool instead of being dropped.
    deadzone = ArcDestroyUtil::put(deadzone);
    double w = _width;
    double h = _height;
    switch (followStyle) {
        // The zone is as large as the target, so it has no slack. A 16x32 target in a 640x480 view
        // gets x 312 and y 224 - 8 = 216, a quarter of its height above the centre.
        case ArcCameraFollowStyle::LOCKON: {
            double tw = target ? target->get_width() : 0;
            double th = target ? target->get_height() : 0;
            deadzone = ArcRect::get((w - tw) / 2, (h - th) / 2 - th * 0.25, tw, th);
            break;
        }
        // 640x480 gives a zone of 80x160 at (280, 120): 160 would centre it vertically, and a
        // quarter of its height lifts it by 40.
        case ArcCameraFollowStyle::PLATFORMER: {
            double dw = w / 8;
            double dh = h / 3;
            deadzone = ArcRect::get((w - dw) / 2, (h - dh) / 2 - dh * 0.25, dw, dh);
            break;
        }
        // A centred square sized by the longer side: 640x480 gives 160x160 at (240, 160). The
        // tight style below halves the side to 80.
        case ArcCameraFollowStyle::TOPDOWN: {
            double side = std::max(w, h) / 4;
            deadzone = ArcRect::get((w - side) / 2, (h - side) / 2, side, side);
            break;
        }
        case ArcCameraFollowStyle::TOPDOWN_TIGHT: {
            double side = std::max(w, h) / 8;
            deadzone = ArcRect::get((w - side) / 2, (h - side) / 2, side, side);
            break;
        }
        // updateFollow does not read this rectangle for the style, but it must exist, as a null
        // zone would centre the view on the target.
        case ArcCameraFollowStyle::SCREEN_BY_SCREEN:
            deadzone = ArcRect::get(0, 0, w, h);
            break;
        case ArcCameraFollowStyle::NO_DEAD_ZONE:
            break;
    }
}

// Clamped when set, though the ceiling moves with the framerate. updateFollow therefore compares
// with >=, so a stored 1 still snaps if the ceiling later drops to 0.5.
double ArcCamera::set_followLerp(double value) {
    return _followLerp = ArcMath::bound(value, 0.0, fullLerp());
}

// Needs a target: update tests for one first, and other callers must do the same. Without a dead
// zone the view is centred at once and neither the lead nor the easing applies.
void ArcCamera::updateFollow() {
    if (!deadzone) {
        target->getMidpoint(_point);
        _point->addPoint(targetOffset);
        focusOn(_point);
        return;
    }
    double tx = target->get_x() + targetOffset->get_x();
    double ty = target->get_y() + targetOffset->get_y();
    if (style == ArcCameraFollowStyle::SCREEN_BY_SCREEN) {
        // Leaving the view moves the goal by one whole view per axis and step: with scroll 0 and
        // width 640, a target at 650 adds 640.
        if (tx >= scroll->get_x() + _width) {
            _scrollTarget->set_x(_scrollTarget->get_x() + _width);
        } else if (tx < scroll->get_x()) {
            _scrollTarget->set_x(_scrollTarget->get_x() - _width);
        }
        if (ty >= scroll->get_y() + _height) {
            _scrollTarget->set_y(_scrollTarget->get_y() + _height);
        } else if (ty < scroll->get_y()) {
            _scrollTarget->set_y(_scrollTarget->get_y() - _height);
        }
    } else {
        // Keeps the goal between the scrolls that put the target at either edge of the zone. With
        // zone x 280, width 80 and a target 20 wide at 500, the range is 160 to 220, so a goal of
        // 100 becomes 160 and one of 200 stays. If the target is larger than the zone, the second
        // test of each axis wins.
        double edge = tx - deadzone->x;
        if (_scrollTarget->get_x() > edge) _scrollTarget->set_x(edge);
        edge = tx + target->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->get_x() < edge) _scrollTarget->set_x(edge);
        edge = ty - deadzone->y;
        if (_scrollTarget->get_y() > edge) _scrollTarget->set_y(edge);
        edge = ty + target->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->get_y() < edge) _scrollTarget->set_y(edge);
    }
    // Lead only for a sprite target: sprites are the steerable objects.
    if (dynamic_cast<IArcSteerable*>(target.get())) {
        // Starting from the present position makes the first step's lead 0.
        if (!_lastTargetPosition) _lastTargetPosition = ArcPoint::get(target->get_x(), target->get_y());
        // Adds the movement since the last step times the lead: 3 pixels at a lead of 10 put the
        // goal 30 further on. The dead zone tests of the next step pull back what lies outside
        // their range.
        _scrollTarget->set_x(_scrollTarget->get_x() +
                             (target->get_x() - _lastTargetPosition->get_x()) * followLead->get_x());
        _scrollTarget->set_y(_scrollTarget->get_y() +
                             (target->get_y() - _lastTargetPosition->get_y()) * followLead->get_y());
        _lastTargetPosition->set(target->get_x(), target->get_y());
    }
    if (_followLerp >= fullLerp()) {
        scroll->copyFrom(_scrollTarget);
    } else {
        // Covers a fixed share of the remaining way: at 60 steps a second and a lerp of 0.1, a
        // goal 100 away moves the scroll to 10, then 19. At the full lerp the share would be 1.
        double factor = _followLerp * ArcG::get_updateFramerate() / 60.0;
        scroll->set_x(scroll->get_x() + (_scrollTarget->get_x() - scroll->get_x()) * factor);
        scroll->set_y(scroll->get_y() + (_scrollTarget->get_y() - scroll->get_y()) * factor);
    }
}

// For a target followed with a dead zone: skips the easing by copying the goal straight to the
// scroll. The scroll limits are applied when updateScroll next runs.
void ArcCamera::snapToTarget() {
    updateFollow();
    scroll->set(_scrollTarget->get_x(), _scrollTarget->get_y());
}

// A 640x480 view focused on (500, 300) scrolls to (180, 60). The point is read before putWeak,
// since a weak one may be reused after it.
void ArcCamera::focusOn(ArcPoint* point) {
    scroll->set(point->get_x() - _width * 0.5, point->get_y() - _height * 0.5);
    point->putWeak();
}

void ArcCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                                std::optional<double> maxY) {
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    updateScroll();
}

void ArcCamera::setScrollBoundsRect(double x, double y, double width, double height, bool updateWorld) {
    if (updateWorld && ArcG::worldBounds) ArcG::worldBounds->set(x, y, width, height);
    setScrollBounds(x, x + width, y, y + height);
}

// Limits hold for the visible part, which zoom narrows or widens around the centre, so they are
// shifted by the hidden margin. At width 640 and a relative zoom of 2 the margin is 160: limits of
// 0 and 1000 allow scrolls from -160 to 1000 + 160 - 640 = 520, where the visible 320 pixels end
// exactly at 0 and at 1000.
void ArcCamera::updateScroll() {
    double z = ArcG::initialZoom != 0 ? _zoom / ArcG::initialZoom : 1.0;
    double mx = (z - 1) * _width / (2 * z);
    double my = (z - 1) * _height / (2 * z);
    auto   widen = [](std::optional<double> limit, double by) -> std::optional<double> {
        return limit ? std::optional<double>(*limit + by) : std::nullopt;
    };
    // An absent limit leaves that side open, while 0 is a real limit. The high limit is tested
    // last, so it wins when the limits are narrower than the view: 0 to 400 at width 640 and zoom
    // 1 gives -240.
    auto bound = [](double value, std::optional<double> low, std::optional<double> high) {
        if (low && value < *low) value = *low;
        if (high && value > *high) value = *high;
        return value;
    };
    std::optional<double> right = widen(maxScrollX, mx);
    std::optional<double> bottom = widen(maxScrollY, my);
    scroll->set_x(bound(scroll->get_x(), widen(minScrollX, -mx), right ? std::optional(*right - _width) : right));
    scroll->set_y(bound(scroll->get_y(), widen(minScrollY, -my), bottom ? std::optional(*bottom - _height) : bottom));
}

// Null before construct has made the object and after onDestroy, so callers test the result.
dais::DisplayObject* ArcCamera::picture() const {
    return ArcG::renderBlit ? static_cast<dais::DisplayObject*>(_flashBitmap.get())
                            : static_cast<dais::DisplayObject*>(canvas.get());
}

double ArcCamera::set_alpha(double value) {
    _alpha = ArcMath::bound(value, 0.0, 1.0);
    if (dais::DisplayObject* shown = picture()) shown->set_alpha(value);
    return value;
}

double ArcCamera::set_angle(double value) {
    _angle = value;
    if (flashSprite) flashSprite->set_rotation(value);
    return value;
}

uint32_t ArcCamera::set_color(uint32_t value) {
    _color = value;
    dais::DisplayObject* shown = picture();
    if (!shown) return value;
    // Starts from the present transform so that its alpha and offsets survive; the three colour
    // multipliers are replaced. 0xFF8000 gives 1, about 0.502 and 0, and the top byte of the value
    // is not used.
    dais::ColorTransform transform = shown->transform.colorTransform;
    transform.redMultiplier = ((value >> 16) & 0xFF) / 255.0;
    transform.greenMultiplier = ((value >> 8) & 0xFF) / 255.0;
    transform.blueMultiplier = (value & 0xFF) / 255.0;
    shown->transform.colorTransform = transform;
    return value;
}

// On the tile method this stores the value without touching a display object.
bool ArcCamera::set_antialiasing(bool value) {
    _antialiasing = value;
    if (ArcG::renderBlit && _flashBitmap) _flashBitmap->set_smoothing(value);
    return value;
}

bool ArcCamera::set_visible(bool value) {
    if (flashSprite) flashSprite->set_visible(value);
    return ArcBasic::set_visible(value);
}

void ArcCamera::setFilters(const FilterList& filters) {
    _filters = filters;
}

// The limits are applied to this camera's scroll at once. With no target to copy, the dead zone
// stays as it was.
ArcCamera* ArcCamera::copyFrom(ArcCamera* camera) {
    setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
    target = camera->target;
    if (target) {
        if (!camera->deadzone) {
            deadzone = ArcDestroyUtil::put(deadzone);
        } else {
            // Each camera needs a rectangle of its own: sharing the pointer would hand the same
            // one back to the pool twice.
            if (!deadzone) deadzone = ArcRect::get();
            deadzone->copyFrom(camera->deadzone);
        }
    }
    return this;
}

void ArcCamera::flash(uint32_t color, double duration, Callback onComplete, bool force) {
    if (!force && _fxFlashAlpha > 0) return;
    _fxFlashColor = color;
    // Keeps updateFlash from dividing by 0; a duration of 0 then ends at the next step that has
    // any elapsed time.
    _fxFlashDuration = duration <= 0 ? 0.000001 : duration;
    // Forcing a flash over a running one drops the old completion without calling it; fade and
    // shake do the same.
    _fxFlashComplete = std::move(onComplete);
    _fxFlashAlpha = 1;
}

// The alpha falls evenly from 1: a duration of 0.5 loses 0.032 in a step of 0.016 and ends at the
// 32nd. It is already 0 or less when the completion runs, so a flash started there is accepted
// without force.
void ArcCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha > 0) return;
    _fxFlashComplete.callIfSet();
}

void ArcCamera::fade(uint32_t color, double duration, bool fadeIn, Callback onComplete, bool force) {
    // Tests the flag and not the alpha, because a finished fade-out holds alpha 1 and goes on
    // covering the view, yet must not block the next fade.
    if (!_fxFadeCompleted && !force) return;
    _fxFadeColor = color;
    _fxFadeDuration = duration <= 0 ? 0.000001 : duration;
    _fxFadeIn = fadeIn;
    _fxFadeComplete = std::move(onComplete);
    _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
    _fxFadeCompleted = false;
}

void ArcCamera::updateFade(double elapsed) {
    if (_fxFadeCompleted) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void ArcCamera::completeFade() {
    // Set before the callback, so that a fade started from it is accepted without force.
    _fxFadeCompleted = true;
    _fxFadeComplete.callIfSet();
}

void ArcCamera::shake(double intensity, double duration, Callback onComplete, bool force, ArcAxes axes) {
    if (!force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = intensity;
    _fxShakeDuration = duration;
    _fxShakeComplete = std::move(onComplete);
    _fxShakeAxes = axes;
}

// The last step adds no offset, and update has just placed the sprite, so the picture ends at its
// plain position.
void ArcCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        _fxShakeComplete.callIfSet();
        return;
    }
    if (!flashSprite || !ArcG::random) return;
    // XY differs from both Y and X, so it passes this test and the one below, each with its own
    // random offset.
    if (_fxShakeAxes != ArcAxes::Y) {
        // The reach is in view pixels and becomes stage pixels below: 0.05 of 640 is 32, and a
        // zoom of 2 with a scale mode factor of 1 makes that up to 64 either way.
        double reach = _fxShakeIntensity * _width;
        flashSprite->set_x(flashSprite->get_x() + ArcG::random->float_(-reach, reach) * _zoom * scaleModeX());
    }
    if (_fxShakeAxes != ArcAxes::X) {
        double reach = _fxShakeIntensity * _height;
        flashSprite->set_y(flashSprite->get_y() + ArcG::random->float_(-reach, reach) * _zoom * scaleModeY());
    }
}

void ArcCamera::stopFX() {
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    // Takes back the offset that the last shake step left on the sprite.
    updateFlashSpritePosition();
}

// Finds the visible part in camera space, with zoom working around the centre. Width 640,
// initialZoom 1 and scale 2 give an offset of 160, a right edge of 480 and a viewWidth of 320;
// scale 0.5 gives -320, 960 and 1280. viewOffsetWidth is thus the right edge, not a width.
void ArcCamera::calcOffsetX() {
    viewOffsetX = 0.5 * _width * (scaleX - initialZoom) / scaleX;
    viewOffsetWidth = _width - viewOffsetX;
    viewWidth = _width - 2 * viewOffsetX;
}

void ArcCamera::calcOffsetY() {
    viewOffsetY = 0.5 * _height * (scaleY - initialZoom) / scaleY;
    viewOffsetHeight = _height - viewOffsetY;
    viewHeight = _height - 2 * viewOffsetY;
}

// Half the view in stage pixels. It puts flashSprite's origin at the view's centre, so set_angle
// turns the picture around its middle; updateScrollRect shifts the content back by the same half.
void ArcCamera::updateFlashOffset() {
    if (!_flashOffset) return;
    _flashOffset->set(_width * 0.5 * scaleModeX() * initialZoom, _height * 0.5 * scaleModeY() * initialZoom);
}

void ArcCamera::updateFlashSpritePosition() {
    if (!flashSprite || !_flashOffset) return;
    flashSprite->set_x(_x * scaleModeX() + _flashOffset->get_x());
    flashSprite->set_y(_y * scaleModeY() + _flashOffset->get_y());
}

// The clip uses initialZoom and not the current zoom, so the camera keeps its size on the stage
// while its content is zoomed.
void ArcCamera::updateScrollRect() {
    if (!_scrollRect) return;
    std::optional<dais::Rectangle> rect = _scrollRect->get_scrollRect();
    if (!rect) return;
    rect->x = 0;
    rect->y = 0;
    rect->width = _width * initialZoom * scaleModeX();
    rect->height = _height * initialZoom * scaleModeY();
    _scrollRect->set_scrollRect(rect);
    _scrollRect->set_x(-0.5 * rect->width);
    _scrollRect->set_y(-0.5 * rect->height);
}

void ArcCamera::updateInternalSpritePositions() {
    if (ArcG::renderBlit) {
        if (_flashBitmap) {
            _flashBitmap->set_x(0);
            _flashBitmap->set_y(0);
        }
        return;
    }
    if (!canvas) return;
    // Shifts the scaled canvas so that the centre stays put: width 640 at scale 2 and initialZoom
    // 1 gives -320, and the visible left edge at 160 lands on 160 * 2 - 320 = 0.
    canvas->set_x((scaleX - initialZoom) * (_width * -0.5) * scaleModeX());
    canvas->set_y((scaleY - initialZoom) * (_height * -0.5) * scaleModeY());
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
}

bool ArcCamera::containsPoint(ArcPoint* point, double width, double height) const {
    return containsBox(point->get_x(), point->get_y(), width, height);
}

// Changes the point in place and returns it. On the tile method it stays as it is, since the
// canvas itself carries the zoom and the shift.
ArcPoint* ArcCamera::transformPoint(ArcPoint* point) const {
    if (ArcG::renderBlit) {
        point->set(point->get_x() - viewOffsetX, point->get_y() - viewOffsetY);
        if (_useBlitMatrix) point->scale(_zoom);
    }
    return point;
}

// A vector has no position, so the view offset is left out and just the zoom applies.
ArcPoint* ArcCamera::transformVector(ArcPoint* vector) const {
    if (ArcG::renderBlit && _useBlitMatrix) vector->scale(_zoom);
    return vector;
}

ArcRect* ArcCamera::transformRect(ArcRect* rect) const {
    if (ArcG::renderBlit) {
        rect->x -= viewOffsetX;
        rect->y -= viewOffsetY;
        if (_useBlitMatrix) {
            rect->x *= _zoom;
            rect->y *= _zoom;
            rect->width *= _zoom;
            rect->height *= _zoom;
        }
    }
    return rect;
}

// Works on the object's present values, so a second call would apply the scale and the shift
// twice. The object's own position is not scaled, just the scroll taken from it, and the last
// shift equals that of the canvas.
dais::DisplayObject& ArcCamera::transformObject(dais::DisplayObject& object) const {
    object.set_scaleX(object.get_scaleX() * totalScaleX);
    object.set_scaleY(object.get_scaleY() * totalScaleY);
    object.set_x(object.get_x() - scroll->get_x() * totalScaleX);
    object.set_y(object.get_y() - scroll->get_y() * totalScaleY);
    object.set_x(object.get_x() - _width * 0.5 * (scaleX - initialZoom) * scaleModeX());
    object.set_y(object.get_y() - _height * 0.5 * (scaleY - initialZoom) * scaleModeY());
    return object;
}

void ArcCamera::fill(uint32_t color, bool blendAlpha, double fxAlpha, dais::Graphics* graphics) {
    if (ArcG::renderBlit) {
        if (!buffer || !_flashRect) return;
        // fillRect replaces pixels, so a colour to be blended is laid into _fill first and copied
        // over the buffer from there. fxAlpha has no effect on this method, just as blendAlpha has
        // none on the tile method.
        if (blendAlpha && _fill) {
            _fill->fillRect(*_flashRect, color);
            buffer->copyPixels(*_fill, *_flashRect, *_flashPoint, nullptr, nullptr, true);
        } else {
            buffer->fillRect(*_flashRect, color);
        }
        return;
    }
    if (!graphics) graphics = canvas ? canvas->get_graphics().get() : nullptr;
    if (!graphics) return;
    graphics->beginFill(color & 0xFFFFFF, fxAlpha);
    graphics->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
    graphics->endFill();
}

void ArcCamera::drawFX() {
    auto paint = [this](uint32_t color, double strength) {
        double alpha = (color >> 24) & 0xFF;
        // An alpha byte of 0 counts as opaque, so colours given as 0xRRGGBB work too.
        if (alpha == 0) alpha = 255;
        if (ArcG::renderBlit) {
            // The blit method carries the strength in the colour's top byte: 0x80FF0000 at 0.5
            // gives 128 * 0.5 = 64, so 0x40FF0000. The tile method passes the same 64 / 255 as a
            // separate alpha.
            auto bits = static_cast<uint32_t>(lang::num::toInt(alpha * strength)) << 24;
            fill(bits | (color & 0xFFFFFF));
        } else {
            fill(color & 0xFFFFFF, true, alpha * strength / 255, canvas ? canvas->get_graphics().get() : nullptr);
        }
    };
    if (_fxFlashAlpha > 0) paint(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) paint(_fxFadeColor, _fxFadeAlpha);
}

void ArcCamera::updateBlitMatrix() {
    if (!_blitMatrix) return;
    _blitMatrix->identity();
    // Moves the visible corner to the origin before scaling; in the other order the offset would
    // also need the scale.
    _blitMatrix->translate(-viewOffsetX, -viewOffsetY);
    _blitMatrix->scale(scaleX, scaleY);
    // Zoomed out, the view is larger than the buffer, such as 1280 for 640 at scale 0.5, so the
    // drawing must be shrunk into it. Otherwise the bitmap is enlarged instead.
    _useBlitMatrix = scaleX < initialZoom || scaleY < initialZoom;
}

void ArcCamera::checkResize() {
    if (!ArcG::renderBlit) return;
    if (!buffer || _width != buffer->get_width() || _height != buffer->get_height()) {
        // Taken before set_pixels gives the screen a new graphic, and offered for removal only
        // after that, when the screen no longer uses it.
        std::shared_ptr<ArcGraphic> old = screen ? screen->get_graphic() : nullptr;
        buffer = lang::make<dais::BitmapData>(_width, _height, true, 0);
        if (screen) {
            screen->set_pixels(buffer);
            screen->origin->set(0, 0);
        }
        if (_flashBitmap) _flashBitmap->set_bitmapData(buffer);
        // fill covers exactly this rectangle, so it must follow the new buffer size.
        _flashRect = dais::Rectangle(0, 0, _width, _height);
        if (_fill) _fill->dispose();
        _fill = lang::make<dais::BitmapData>(_width, _height, true, 0);
        if (old && ArcG::bitmap) ArcG::bitmap->removeIfNoUse(old);
    }
    // Runs without a size change too, so that the matrix takes up the present view offsets.
    updateBlitMatrix();
}

const lang::PropertyTable& ArcCamera::properties() {
    // Built on the first call and kept for the whole run, with ArcBasic's table as its parent.
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcBasic::properties())
            .property<ArcCamera>("x", &ArcCamera::get_x, &ArcCamera::set_x)
            .property<ArcCamera>("y", &ArcCamera::get_y, &ArcCamera::set_y)
            .property<ArcCamera>("width", &ArcCamera::get_width, &ArcCamera::set_width)
            .property<ArcCamera>("height", &ArcCamera::get_height, &ArcCamera::set_height)
            .property<ArcCamera>("zoom", &ArcCamera::get_zoom, &ArcCamera::set_zoom)
            .property<ArcCamera>("alpha", &ArcCamera::get_alpha, &ArcCamera::set_alpha)
            .property<ArcCamera>("angle", &ArcCamera::get_angle, &ArcCamera::set_angle)
            .property<ArcCamera>("color", &ArcCamera::get_color, &ArcCamera::set_color)
            .property<ArcCamera>("followLerp", &ArcCamera::get_followLerp, &ArcCamera::set_followLerp)
            .field<ArcCamera>("scroll", &ArcCamera::scroll)
            .field<ArcCamera>("targetOffset", &ArcCamera::targetOffset)
            .field<ArcCamera>("followLead", &ArcCamera::followLead);
    return table;
}

}  // namespace arc
