#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arc/ArcBasic.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/math/IArcScreenPositioned.h"
#include "arc/util/ArcAxes.h"
#include "lang/Shared.h"

namespace arc {

class IArcPath;

/// An axis-aligned box in world space that moves under arcade physics (velocity, acceleration, drag and limits on
/// both axes and on the angle), is tested for overlap and pushed apart from other boxes, and records on which
/// sides it touched something. Every sprite, tile map and tile derives from it.
///
/// Positions change only through `set_x` / `set_y` and sizes are read only through `get_width` / `get_height`,
/// also inside this class, so a subclass that overrides them sees every change.
class ArcObject : public ArcBasic, public IArcScreenPositioned {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcObject";

    // sides and directions, one hexadecimal digit each
    static constexpr int NONE = 0x0000;
    static constexpr int LEFT = 0x0001;
    static constexpr int RIGHT = 0x0010;
    static constexpr int UP = 0x0100;
    static constexpr int DOWN = 0x1000;
    static constexpr int CEILING = UP;
    static constexpr int FLOOR = DOWN;
    static constexpr int WALL = LEFT | RIGHT;
    static constexpr int ANY = LEFT | RIGHT | UP | DOWN;

    // Set by the engine's start or by a program, read at each use.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Copied into `pixelPerfectPosition` of each new object; start-up sets it to `ArcG::renderBlit`.
    static inline bool defaultPixelPerfectPosition = false;
    /// Slack in pixels added to the two movements when bounding an overlap's depth; 4 at start-up.
    static inline double SEPARATE_BIAS = 4.0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    ArcObject() = default;

protected:
    friend struct lang::MakeAccess;
    /// Places the box through the setters, then runs `initVars`; both reach the most-derived overrides.
    void construct(double x = 0, double y = 0, double width = 0, double height = 0);

public:
    /// Makes the motion points, the scroll factor and `last`; subclasses extend it.
    virtual void initVars();
    /// Velocity, acceleration, drag and maxVelocity on the object's own points, reset.
    void initMotionVars();

    // update and draw
    /// Stores `last`, runs an active path, integrates motion when `moves`, then moves `touching` into
    /// `wasTouching`.
    void update(double elapsed) override;
    void draw() override;
    /// Half of each velocity change before the position step, half after.
    void updateMotion(double elapsed);
    /// Puts the points and the rectangle back into their pools and clears them; the path stays attached.
    void onDestroy() override;

    // box
    double         get_x() const { return _x; }
    virtual double set_x(double value);
    double         get_y() const { return _y; }
    virtual double set_y(double value);
    virtual double get_width() const;
    virtual double set_width(double value);
    virtual double get_height() const;
    virtual double set_height(double value);
    virtual void   setPosition(double x = 0, double y = 0);
    virtual void   setSize(double width, double height);
    /// Degrees.
    double         get_angle() const { return _angle; }
    virtual double set_angle(double value);
    bool           get_moves() const { return _moves; }
    virtual bool   set_moves(bool value);
    bool           get_immovable() const { return _immovable; }
    virtual bool   set_immovable(bool value);
    int            get_allowCollisions() const { return _allowCollisions; }
    virtual int    set_allowCollisions(int value);
    /// Any side may collide.
    bool         get_solid() const;
    virtual bool set_solid(bool value);
    /// Null: the camera decides.
    std::optional<bool>              get_pixelPerfectRender() const { return _pixelPerfectRender; }
    virtual bool                     set_pixelPerfectRender(bool value);
    const std::shared_ptr<IArcPath>& get_path() const;
    /// Detaches the old path from this object and attaches the new one.
    std::shared_ptr<IArcPath> set_path(const std::shared_ptr<IArcPath>& value);

    // play
    /// Clears the touching flags, moves to (x, y), sets `last` there, zeroes the velocity and revives.
    virtual void reset(double x, double y);
    /// Lowers `health`; kills at 0 or below.
    void hurt(double damage);
    /// Centres on the game's size along the axes (default XY); returns this object.
    ArcObject* screenCenter(ArcAxes axes = ArcAxes::XY);

    // queries; a point or rectangle passed in is filled, else a new pooled one is returned to the caller
    /// World position minus the camera scroll times the scroll factor (floored first when pixel-perfect).
    ArcPoint* getScreenPosition(ArcPoint* point = nullptr, ArcCamera* camera = nullptr) override;
    /// Strictly inside the camera's view (null: `ArcG::camera`).
    virtual bool isOnScreen(ArcCamera* camera = nullptr);
    bool         isPixelPerfectRender(ArcCamera* camera = nullptr) const;
    bool         inWorldBounds() const;
    ArcPoint*    getPosition(ArcPoint* point = nullptr) const;
    ArcPoint*    getMidpoint(ArcPoint* point = nullptr) const;
    ArcRect*     getHitbox(ArcRect* rect = nullptr) const;
    /// This object's own scratch rectangle (taken from the pool on first use): neither keep it nor put it back.
    ArcRect* getBoundingBox(ArcCamera* camera);
    bool     isTouching(int direction) const;
    /// Touching now on that side and not in the previous frame.
    bool justTouched(int direction) const;

    // overlap tests (an object, a group or a tile map)
    virtual bool overlaps(ArcBasic* objectOrGroup, bool inScreenSpace = false, ArcCamera* camera = nullptr);
    /// As `overlaps`, as if this object's top-left corner stood at (x, y).
    virtual bool overlapsAt(double x, double y, ArcBasic* objectOrGroup, bool inScreenSpace = false,
                            ArcCamera* camera = nullptr);
    /// Left and top edges inside, right and bottom outside; a weak point is put back.
    virtual bool overlapsPoint(ArcPoint* point, bool inScreenSpace = false, ArcCamera* camera = nullptr);
    bool         overlapsCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace, ArcCamera* camera);
    bool         overlapsAtCallback(ArcBasic* objectOrGroup, double x, double y, bool inScreenSpace, ArcCamera* camera);

    // separation: x first, then y; the order of the two objects decides the touching flags
    static bool separate(ArcObject* object1, ArcObject* object2);
    static bool separateX(ArcObject* object1, ArcObject* object2);
    static bool separateY(ArcObject* object1, ArcObject* object2);
    static bool updateTouchingFlags(ArcObject* object1, ArcObject* object2);
    static bool updateTouchingFlagsX(ArcObject* object1, ArcObject* object2);
    static bool updateTouchingFlagsY(ArcObject* object1, ArcObject* object2);
    /// Signed depth of a swept overlap that the movements can explain; 0 when none. Sets the touching flags.
    static double computeOverlapX(ArcObject* object1, ArcObject* object2, bool checkMaxOverlap = true);
    static double computeOverlapY(ArcObject* object1, ArcObject* object2, bool checkMaxOverlap = true);

    /// "(x: 1 | y: 2 | w: 3 | h: 4 | visible: true | velocity: (x: 0 | y: 0))".
    std::string toString() const override;

    // motion; the points belong to this object (held in it unless a subclass gives its own) and are let go in
    // destroy
    ArcPoint* scrollFactor = nullptr;
    /// Pixels per second.
    ArcPoint* velocity = nullptr;
    /// Pixels per second squared.
    ArcPoint* acceleration = nullptr;
    /// Applied on an axis only while its acceleration is 0.
    ArcPoint* drag = nullptr;
    /// Absolute limit per axis; 0 means none.
    ArcPoint* maxVelocity = nullptr;
    /// The position at the start of the latest update.
    ArcPoint* last = nullptr;
    double    mass = 1;
    double    elasticity = 0;
    /// Degrees per second.
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    double health = 1;

    // collision bookkeeping
    /// Sides found touching since the end of the latest update.
    int touching = NONE;
    int wasTouching = NONE;
    /// An object resting on a moving immovable one is carried along horizontally.
    bool collisonXDrag = true;
    bool pixelPerfectPosition = true;

private:
    // The object's small flags share the line of the public ones above.
    bool                _moves = true;
    bool                _immovable = false;
    std::optional<bool> _pixelPerfectRender;

public:
    // by-name access
    /// x, y, width, height, angle, the motion numbers and flags; velocity, acceleration, drag, maxVelocity,
    /// scrollFactor and last as objects ("velocity.x"). Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    /// What few objects use, made by the first write to it, so the many that never do spend one pointer on it. A
    /// subclass extends it with its own rarely used state (see `makeCold`).
    struct Cold {
        virtual ~Cold() = default;
        lang::Shared<IArcPath> path;
        /// The work rectangle (`workRect`).
        ArcRect* rect = nullptr;
    };
    /// The cold block, made now when needed.
    Cold& cold();
    /// The cold block when made, else null; makes nothing.
    Cold* coldIfMade() const { return _cold.get(); }
    /// A new cold block of the most derived class's kind.
    virtual std::unique_ptr<Cold> makeCold() const;

    /// The object's work rectangle, taken from the pool on first use and put back by `destroy`; shared with
    /// `getBoundingBox`, so valid until the next query that writes it.
    ArcRect* workRect();

    /// Sets the scratch point; while it is the object's own point, a plain one, without the setters' dispatch.
    void setScratchPoint(double x, double y) {
        if (_point == &_ownPoint) {
            _ownPoint.setPlain(x, y);
        } else {
            _point->set(x, y);
        }
    }
    /// The point a query writes its screen position or probe into before reading it back.
    ArcPoint* scratchPoint() const { return _point; }
    /// Puts another point in the scratch point's place; `destroy` puts that one back into the pool.
    ArcPoint* replaceScratchPoint(ArcPoint* point) { return _point = point; }

private:
    // scratch
    ArcPoint* _point = nullptr;

    std::unique_ptr<Cold> _cold;

    double _x = 0;
    double _y = 0;
    double _width = 0;
    double _height = 0;

    friend class ArcQuadTree;
    /// The collision query that filed this object last and its entry there, so that filing finds an object met
    /// twice without a search. Next to the box, which filing reads anyway.
    unsigned long _quadTreeQuery = 0;
    int           _quadTreeEntry = 0;
    int           _allowCollisions = ANY;

    static bool boxesOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);
    bool        overlapsObjectAt(double x, double y, ArcObject* other, bool inScreenSpace, ArcCamera* camera);

    double _angle = 0;

    // The points the pointers above start on, held in place: most objects never swap them, and a pooled value each
    // would cost a heap block and two pool slots.
    ArcPoint _ownScrollFactor{ArcPoint::InPlace{}, 1, 1};
    ArcPoint _ownVelocity{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownAcceleration{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownDrag{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownMaxVelocity{ArcPoint::InPlace{}, 10000, 10000};
    ArcPoint _ownLast{ArcPoint::InPlace{}, 0, 0};
    ArcPoint _ownPoint{ArcPoint::InPlace{}, 0, 0};
};

}  // namespace arc
