#pragma once

#include <string>

#include "arc/math/ArcPointerPosition.h"
#include "lang/Object.h"

namespace arc {

class ArcBasic;
class ArcCamera;
class ArcPoint;

/// The position part of a pointing device. It keeps one global position in game pixels and derives from it the
/// position on a camera's screen, in the world under that camera and inside its view. `x`, `y` (world) and
/// `screenX`, `screenY` are whole-pixel caches under the default camera, refreshed by `updatePositions`.
/// Where a camera is not given the default camera is used; where a result point is not given one is taken from
/// the point pool and the caller owns it.
class ArcPointer : public lang::Object, public ArcPointerPosition {
public:
    static constexpr const char* CLASS_NAME = "arc.input.ArcPointer";

    /// Global position in game pixels: the platform position divided by the scale factors, truncated.
    int globalScreenX() const { return _globalScreenX; }
    int globalScreenY() const { return _globalScreenY; }

    /// One scratch point shared by every pointer; valid until the next position operation.
    static ArcPoint* _cachedPoint();

    ArcPoint* getScreenPosition(const ArcCamera* camera = nullptr, ArcPoint* point = nullptr) const;
    /// Overwrites `_cachedPoint`.
    ArcPoint* getWorldPosition(const ArcCamera* camera = nullptr, ArcPoint* point = nullptr) const;
    ArcPoint* getPositionInCameraView(const ArcCamera* camera = nullptr, ArcPoint* point = nullptr) const;
    /// (`x`, `y`), the cached whole-pixel world position.
    ArcPoint* getPosition(ArcPoint* point = nullptr) const;
    /// Whether the pointer lies over the object, or over any existing member of the group (at any depth), tested at
    /// the cached world position `x`, `y`. Kinds that are neither a group nor an `ArcObject` are never overlapped.
    bool overlaps(ArcBasic* objectOrGroup, ArcCamera* camera = nullptr) const;
    /// Takes a platform position, then refreshes the caches.
    void setGlobalScreenPositionUnsafe(double newX, double newY);
    /// Refreshes `screenX`, `screenY`, `x`, `y` under the default camera.
    void updatePositions();
    /// "(x: 1 | y: 2)".
    virtual std::string toString() const;

    /// The scale mode's factors from game pixels to platform pixels; (1, 1) before a scale mode exists.
    static double scaleX();
    static double scaleY();

protected:
    /// Takes a global position in game pixels as it is; the caches stay until `updatePositions`.
    void storeGlobalScreenPosition(int x, int y) {
        _globalScreenX = x;
        _globalScreenY = y;
    }

private:
    friend struct ArcPointerTestAccess;

    int _globalScreenX = 0;
    int _globalScreenY = 0;

    void screenPosition(const ArcCamera* camera, ArcPoint* point) const;
    void worldPosition(const ArcCamera* camera, ArcPoint* point) const;
};

}  // namespace arc
