#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

class ArcCamera;

/// The ordered camera list of an object or of the camera front end; shared, never copied. The front end's list is
/// walked by each step, so it knows its walks.
using ArcCameraList = lang::WalkList<std::shared_ptr<ArcCamera>>;

/// Kind codes held in `ArcBasic::arcType`; the overlap and grouping code reads them.
struct ArcType {
    static constexpr int NONE = 0;
    static constexpr int OBJECT = 1;
    static constexpr int GROUP = 2;
    static constexpr int TILEMAP = 3;
    static constexpr int SPRITEGROUP = 4;
};

/// Root of everything that takes part in the update step or the draw pass: four life-cycle flags that every
/// container consults, a free identifier, a kind code and an optional camera list of its own.
class ArcBasic : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcBasic";

    ArcBasic() = default;

protected:
    friend struct lang::MakeAccess;
    void construct() {}

public:
    // life cycle
    /// `set_exists(false)`, then drops the own camera list; the other flags stay.
    void onDestroy() override;
    /// `set_alive(false)`, then `set_exists(false)`.
    virtual void kill();
    /// `set_alive(true)`, then `set_exists(true)`; `active` and `visible` stay.
    virtual void revive();
    /// Elapsed seconds of this step; nothing here.
    virtual void update(double elapsed);
    virtual void draw();
    /// Gives a destroyed object a new life when its class rebuilds what `destroy` released (`onRenew`), so that a
    /// group's recycling may hand it out whole; true when the object is whole (also when it was never destroyed),
    /// false when it stays destroyed, and recycling passes it over.
    bool renew();

    // flags: containers skip update when !exists or !active, draw when !exists or !visible
    bool         get_active() const { return _active; }
    virtual bool set_active(bool value);
    bool         get_visible() const { return _visible; }
    virtual bool set_visible(bool value);
    bool         get_alive() const { return _alive; }
    virtual bool set_alive(bool value);
    bool         get_exists() const { return _exists; }
    virtual bool set_exists(bool value);

    // cameras
    /// The own list when set (even empty), else `ArcCamera::get_defaultCameras()` itself.
    std::shared_ptr<ArcCameraList> get_cameras() const;
    /// The list `get_cameras` returns, without taking a hold on it: what a draw walks, since no list goes during
    /// one object's draw.
    const ArcCameraList& drawCameras() const;
    /// The own list's first camera; else the first default camera; null when there is none.
    ArcCamera* get_camera() const;
    /// Makes a one-camera own list, or overwrites entry 0 of the existing one.
    virtual std::shared_ptr<ArcCamera> set_camera(const std::shared_ptr<ArcCamera>& value);
    /// Null returns the object to the default cameras; the list is held, not copied.
    virtual std::shared_ptr<ArcCameraList> set_cameras(const std::shared_ptr<ArcCameraList>& value);

    /// "(active: true | visible: true | alive: true | exists: true)".
    virtual std::string toString() const;

    /// Free for the game's use; -1 after construction.
    int ID = -1;
    /// Kind code (`ArcType`); written only by the constructors of the class family.
    int arcType = ArcType::NONE;

    // changes the overlap queries watch
    /// Changes of `exists` or of an object's position, size or collision sides so far, by any object; an overlap
    /// query compares it around a callback to learn whether objects other than its pair changed.
    static unsigned long get_objectChanges() { return objectChanges; }

    // by-name access
    /// active, visible, alive, exists, ID. Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    /// Rebuilds what `destroy` released, for `renew`; false here: most classes cannot (a sprite's frames are gone).
    virtual bool onRenew() { return false; }
    /// Counts one change seen by `get_objectChanges`; the setters of those values call it.
    static void noteObjectChange() { ++objectChanges; }

    /// The object's own camera list, null while it follows the default cameras (`get_cameras` gives those then).
    const std::shared_ptr<ArcCameraList>& ownCameras() const { return _cameras; }

private:
    // A run-wide count of object changes, by which the collision cache sees that it went stale.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline unsigned long objectChanges = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // The flags first: they fill the gap that the destroyed mark leaves before the next pointer.
    bool                           _active = true;
    bool                           _visible = true;
    bool                           _alive = true;
    bool                           _exists = true;
    std::shared_ptr<ArcCameraList> _cameras;
};

}  // namespace arc
