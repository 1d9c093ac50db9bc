#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "arc/util/IArcDestroyable.h"
#include "arc/util/IArcPath.h"
#include "lang/Callback.h"
#include "lang/Object.h"

namespace arc {

class ArcObject;
class ArcPoint;

/// Moves one object along a list of points at a constant speed: once per update it picks the point the object is
/// heading for and sets the object's velocity toward it; the object's own motion step does the moving. A reached
/// point snaps the object onto it. Attach it with the object's `set_path`, then `start` it.
///
/// Modes: one movement (FORWARD, BACKWARD, LOOP_FORWARD, LOOP_BACKWARD, YOYO) OR'ed with an axis flag. Where
/// several movements are set, the first of BACKWARD, LOOP_FORWARD, LOOP_BACKWARD, YOYO wins.
class ArcPath : public lang::Object, public IArcPath, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.util.ArcPath";
    using Nodes = std::shared_ptr<std::vector<ArcPoint*>>;
    using Callback = lang::Callback<void(ArcPath*)>;

    // modes
    static constexpr int FORWARD = 0x000000;
    static constexpr int BACKWARD = 0x000001;
    static constexpr int LOOP_FORWARD = 0x000010;
    static constexpr int LOOP_BACKWARD = 0x000100;
    static constexpr int YOYO = 0x001000;
    /// Move and test arrival along x only; the vertical velocity is left to the object.
    static constexpr int HORIZONTAL_ONLY = 0x010000;
    static constexpr int VERTICAL_ONLY = 0x100000;

protected:
    friend struct lang::MakeAccess;
    /// A new list holding the given point objects (not copies); empty without.
    void construct(const Nodes& nodes = nullptr);

public:
    /// `autoCenter` = true.
    ArcPath* reset();
    /// Uses the nodes when given (the list itself with `nodesAsReference`, else a new list of the same points),
    /// sets speed, mode and rotation, and restarts when the list is not empty.
    ArcPath* start(const Nodes& nodes = nullptr, double speed = 100, int mode = FORWARD, bool autoRotate = false,
                   bool nodesAsReference = false);
    /// Back to the first point of the mode (the last for the backward ones); active when there is a point.
    ArcPath* restart();
    /// Speed is taken as its absolute value.
    ArcPath* setProperties(double speed = 100, int mode = FORWARD, bool autoRotate = false);
    /// Snaps the object onto the point (index clamped to the list) and heads for the one after it.
    ArcPath* setNode(int nodeIndex);
    /// One frame of following: arrival test, snap, then the object's velocity toward the point.
    void update(double elapsed) override;
    /// Snaps the object onto the current point (with `snap`), moves `nodeIndex` on by the mode and reports an end;
    /// the point now headed for, or null (also when the completion destroyed or dropped this path).
    ArcPoint* advancePath(bool snap = true);
    /// Ends the path and stops the object.
    ArcPath* cancel();
    /// Returns every point of the list to the pool; the path must not be used afterwards.
    void onDestroy() override;

    // the list; none of these restarts the path or moves `nodeIndex`
    /// Appends a new pooled point.
    ArcPath* add(double x, double y);
    /// Inserts a new pooled point; a negative index does nothing, an index past the end appends.
    ArcPath* addAt(double x, double y, int index);
    /// Appends the point itself with `asReference`, else a new pooled copy.
    ArcPath* addPoint(ArcPoint* node, bool asReference = false);
    ArcPath* addPointAt(ArcPoint* node, int index, bool asReference = false);
    /// Removes that very point object; null when it is not in the list.
    ArcPoint* remove(ArcPoint* node);
    /// Null for an empty list or a negative index; an index at or past the end removes the last point.
    ArcPoint*    removeAt(int index);
    ArcPoint*    head() const;
    ArcPoint*    tail() const;
    const Nodes& get_nodes() const { return _nodes; }
    /// Replaces the list (not copied, no restart) unless null; returns the list in use.
    const Nodes& set_nodes(const Nodes& nodes);

    // IArcPath
    bool get_active() const override { return active; }
    void set_object(ArcObject* value) override;

    /// Pixels per second, never negative.
    double speed = 0;
    /// Heading of the last velocity set, degrees: 0 up, 90 right, 180 down, -90 left.
    double angle = 0;
    /// The object's centre, not its top-left corner, follows the points.
    bool autoCenter = true;
    bool active = false;
    /// The point the object is heading for.
    int nodeIndex = 0;
    /// A one-way path reached its end.
    bool finished = false;
    /// Held weakly: the object holds the path. A destroyed object is not followed any more.
    std::weak_ptr<ArcObject> object;
    /// Called at every end reached (each turn of a loop or yoyo).
    Callback onComplete;

private:
    /// The movement that advancing follows.
    int  movement() const;
    void onEnd();
    /// The object, while it lives and is not destroyed.
    std::shared_ptr<ArcObject> follower() const;
    /// The object's reference point (its centre with `autoCenter`) in the shared scratch point.
    ArcPoint* referencePoint(const ArcObject& target) const;
    void      calculateVelocity(ArcObject& target, ArcPoint* node, bool horizontalOnly, bool verticalOnly);
    /// A pooled copy, or the point itself.
    static ArcPoint* take(ArcPoint* node, bool asReference);
    void             insertAt(ArcPoint* node, int index);

    Nodes               _nodes;
    int                 _mode = FORWARD;
    int                 _inc = 1;
    bool                _autoRotate = false;
    std::optional<bool> _wasObjectImmovable;
    bool                _firstUpdate = false;
};

}  // namespace arc
