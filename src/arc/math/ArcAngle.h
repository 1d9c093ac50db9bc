#pragma once

namespace arc {

class ArcPoint;
class IArcScreenPositioned;
class IArcSteerable;
struct ArcPointerPosition;

/// Angle functions. 0 points right and angles grow clockwise on screen (toward +y); results are radians unless
/// the as-degrees flag is set. Exact library trigonometry throughout.
class ArcAngle {
public:
    static double get_TO_DEG();
    static double get_TO_RAD();

    /// The same direction in [-180, 180]; NaN for NaN and for an infinite angle (which has no direction).
    static double wrapAngle(double degrees);
    static double asDegrees(double radians);
    static double asRadians(double degrees);

    /// From A's rotation centre to B's.
    static double angleBetween(const IArcSteerable& spriteA, const IArcSteerable& spriteB, bool asDegrees = false);
    /// From the sprite's rotation centre to the point; a weak point is put back.
    static double angleBetweenPoint(const IArcSteerable& sprite, ArcPoint* target, bool asDegrees = false);
    /// From the object's screen position on the default camera to the mouse's screen position; 0 for no object.
    static double angleBetweenMouse(IArcScreenPositioned* object, const ArcPointerPosition& mouse,
                                    bool asDegrees = false);
    /// LEFT 180, RIGHT 0, UP -90, DOWN 90 and the four diagonals; any other mask 0.
    static double angleFromFacing(int facing, bool asDegrees = false);
    /// Sets the point (a new pooled one when null) to radius and angle in degrees as x and y; returns it.
    static ArcPoint* getCartesianCoords(double radius, double degrees, ArcPoint* point = nullptr);
    /// Sets the point (a new pooled one when null) to the radius (x) and the angle in degrees (y); returns it.
    static ArcPoint* getPolarCoords(double x, double y, ArcPoint* point = nullptr);
};

}  // namespace arc
