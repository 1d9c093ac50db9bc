#pragma once

namespace arc {

class ArcPoint;
class ArcCamera;

/// An object that knows where it appears on a camera; the object base implements it with its own
/// `getScreenPosition`, so the mouse-angle functions can take any object.
class IArcScreenPositioned {
public:
    virtual ~IArcScreenPositioned() = default;

    /// The screen position on `camera` (null: the default camera), written into `point` or, when null, into a point
    /// taken from the pool that the caller puts back.
    virtual ArcPoint* getScreenPosition(ArcPoint* point = nullptr, ArcCamera* camera = nullptr) = 0;
};

}  // namespace arc
