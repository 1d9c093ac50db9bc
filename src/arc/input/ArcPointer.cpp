/*
 * Stores one global position and derives from it the screen, world and in-view positions under a
 * camera. Platform coordinates enter through setGlobalScreenPositionUnsafe, which scales them
 * down, truncates them and has updatePositions refresh the whole-pixel caches. Most getters
 * compute afresh from the global position, but getPosition and overlaps read the cached x and y,
 * which stay behind a camera move until updatePositions runs again.
 */
#include "arc/input/ArcPointer.h"

#include <memory>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/BaseScaleMode.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcPoint.h"
#include "lang/Num.h"

namespace arc {
namespace {

/// The camera a position is taken under: the given one, else the default camera (null before the first state).
const ArcCamera* cameraOr(const ArcCamera* camera) {
    return camera ? camera : ArcG::camera.get();
}

}  // namespace

ArcPoint* ArcPointer::_cachedPoint() {
    // Not from the pool: it is never handed out.
    static const std::shared_ptr<ArcPoint> point = lang::make<ArcPoint>(0.0, 0.0);
    return point.get();
}

// Falls back to 1 without a scale mode or its scale point, so dividing by the factor leaves the
// platform coordinate unchanged.
double ArcPointer::scaleX() {
    const auto& mode = ArcG::get_scaleMode();
    return mode && mode->scale ? mode->scale->get_x() : 1.0;
}

double ArcPointer::scaleY() {
    const auto& mode = ArcG::get_scaleMode();
    return mode && mode->scale ? mode->scale->get_y() : 1.0;
}

// Without any camera (before the first state exists) every position is the global position itself.

void ArcPointer::screenPosition(const ArcCamera* c, ArcPoint* point) const {
    if (!c) {
        point->set_x(_globalScreenX);
        point->set_y(_globalScreenY);
        return;
    }
    double zoom = c->get_zoom();
    // The half-size term keeps the middle of the view in place while zooming. With camera x 0,
    // width 640, initialZoom 1 and zoom 2, global 320 gives (320 + 320) / 2 = 320, while global 0
    // gives 160.
    point->set_x((_globalScreenX - c->get_x() + 0.5 * c->get_width() * (zoom - c->initialZoom)) / zoom);
    point->set_y((_globalScreenY - c->get_y() + 0.5 * c->get_height() * (zoom - c->initialZoom)) / zoom);
}

void ArcPointer::worldPosition(const ArcCamera* c, ArcPoint* point) const {
    ArcPoint* cached = _cachedPoint();
    screenPosition(c, cached);
    double scrollX = c && c->scroll ? c->scroll->get_x() : 0.0;
    double scrollY = c && c->scroll ? c->scroll->get_y() : 0.0;
    // The target may be the scratch point itself, as in updatePositions: each axis is read before
    // it is overwritten, and neither depends on the other.
    point->set_x(scrollX + cached->get_x());
    point->set_y(scrollY + cached->get_y());
}

ArcPoint* ArcPointer::getScreenPosition(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    screenPosition(cameraOr(camera), point);
    return point;
}

ArcPoint* ArcPointer::getWorldPosition(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    worldPosition(cameraOr(camera), point);
    return point;
}

ArcPoint* ArcPointer::getPositionInCameraView(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    const ArcCamera* c = cameraOr(camera);
    if (!c) {
        point->set_x(_globalScreenX);
        point->set_y(_globalScreenY);
        return point;
    }
    // There is no centring term here, unlike in screenPosition: a pointer exactly at the camera's
    // x and y yields just the view offset.
    point->set_x((_globalScreenX - c->get_x()) / c->get_zoom() + c->viewOffsetX);
    point->set_y((_globalScreenY - c->get_y()) / c->get_zoom() + c->viewOffsetY);
    return point;
}

ArcPoint* ArcPointer::getPosition(ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    point->set(x, y);
    return point;
}

bool ArcPointer::overlaps(ArcBasic* objectOrGroup, ArcCamera* camera) const {
    bool result = false;
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        // Every existing member is asked, also after a hit; nested groups are walked by the nested call.
        for (int i = 0; i < group->length; ++i) {
            ArcGroupBase::Member member = group->memberAt(i);
            if (member && member->get_exists() && overlaps(member.get(), camera)) result = true;
        }
    } else if (auto* object = dynamic_cast<ArcObject*>(objectOrGroup)) {
        // The tested point is the one cached under the default camera; the camera argument only
        // goes on to the object's own test. The scratch point is refilled for each object.
        ArcPoint* cached = getPosition(_cachedPoint());
        result = object->overlapsPoint(cached, true, camera);
    }
    return result;
}

void ArcPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
    // With a factor of 2, platform 641 becomes 320.5 and is stored as 320. Both axes must be
    // stored before the caches are refreshed from them.
    _globalScreenX = lang::num::toInt(newX / scaleX());
    _globalScreenY = lang::num::toInt(newY / scaleY());
    updatePositions();
}

void ArcPointer::updatePositions() {
    const ArcCamera* camera = ArcG::camera.get();
    ArcPoint*        cached = _cachedPoint();
    screenPosition(camera, cached);
    // Read out before worldPosition runs, because that call overwrites the same scratch point.
    screenX = lang::num::toInt(cached->get_x());
    screenY = lang::num::toInt(cached->get_y());
    // Truncated after the scroll is added, not screen position plus a truncated scroll.
    worldPosition(camera, cached);
    // Screen 10.6 with scroll 0.6 is stored as 11; truncating each part first would give 10.
    x = lang::num::toInt(cached->get_x());
    y = lang::num::toInt(cached->get_y());
}

std::string ArcPointer::toString() const {
    return ArcDebugText::of({{"x", ArcDebugText::number(x)}, {"y", ArcDebugText::number(y)}});
}

}  // namespace arc
