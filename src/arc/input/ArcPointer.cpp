#include "arc/input/ArcPointer.h"

#include <memory>

#include "arc/lang/Num.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDebugText.h"

namespace arc {

ArcPoint* ArcPointer::_cachedPoint() {
    // Not from the pool: it is never handed out.
    static const std::shared_ptr<ArcPoint> point = make<ArcPoint>(0.0, 0.0);
    return point.get();
}

void ArcPointer::screenPosition(const ArcInputHost::CameraView& c, ArcPoint* point) const {
    point->set_x((_globalScreenX - c.x + 0.5 * c.width * (c.zoom - c.initialZoom)) / c.zoom);
    point->set_y((_globalScreenY - c.y + 0.5 * c.height * (c.zoom - c.initialZoom)) / c.zoom);
}

void ArcPointer::worldPosition(const ArcInputHost::CameraView& c, ArcPoint* point) const {
    ArcPoint* cached = _cachedPoint();
    screenPosition(c, cached);
    point->set_x(c.scrollX + cached->get_x());
    point->set_y(c.scrollY + cached->get_y());
}

ArcPoint* ArcPointer::getScreenPosition(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    screenPosition(ArcInputHost::viewOf(camera), point);
    return point;
}

ArcPoint* ArcPointer::getWorldPosition(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    worldPosition(ArcInputHost::viewOf(camera), point);
    return point;
}

ArcPoint* ArcPointer::getPositionInCameraView(const ArcCamera* camera, ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    ArcInputHost::CameraView c = ArcInputHost::viewOf(camera);
    point->set_x((_globalScreenX - c.x) / c.zoom + c.viewOffsetX);
    point->set_y((_globalScreenY - c.y) / c.zoom + c.viewOffsetY);
    return point;
}

ArcPoint* ArcPointer::getPosition(ArcPoint* point) const {
    if (point == nullptr) point = ArcPoint::get();
    point->set(x, y);
    return point;
}

void ArcPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
    _globalScreenX = num::toInt(newX / ArcInputHost::getScaleX());
    _globalScreenY = num::toInt(newY / ArcInputHost::getScaleY());
    updatePositions();
}

void ArcPointer::updatePositions() {
    ArcInputHost::CameraView view = ArcInputHost::viewOf(nullptr);
    ArcPoint*                cached = _cachedPoint();
    screenPosition(view, cached);
    screenX = num::toInt(cached->get_x());
    screenY = num::toInt(cached->get_y());
    // Truncated after the scroll is added, not screen position plus a truncated scroll.
    worldPosition(view, cached);
    x = num::toInt(cached->get_x());
    y = num::toInt(cached->get_y());
}

std::string ArcPointer::toString() const {
    return ArcDebugText::of({{"x", ArcDebugText::number(x)}, {"y", ArcDebugText::number(y)}});
}

}  // namespace arc
