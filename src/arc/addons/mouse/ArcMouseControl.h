#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arc/ArcBasic.h"

namespace arc {

class ArcExtendedSprite;
class ArcPoint;
class ArcRect;

/// The plugin that turns mouse presses into clicks and drags of `ArcExtendedSprite`s: the sprites under a press
/// offer themselves, and in a later step the plugin gives the press to the one ranked last by `sortIndex` and
/// `sortOrder` (the last offered among equals), starts its drag once the mouse moves, ends both when the button
/// comes up or the mouse leaves the allowed zone, and measures the screen speed a throw uses. Its state is static,
/// shared by every instance; a program adds one instance to `ArcG.plugins`. The targets and candidates are weak: a
/// sprite its state and groups let go is freed, and the plugin forgets it.
class ArcMouseControl : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.plugin.ArcMouseControl";
    using Candidate = std::shared_ptr<ArcExtendedSprite>;

    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    // A setting a program may change at run time; read at each use.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The name of the candidate property that ranks candidates (read by name, truncated; missing counts as 0).
    static inline std::string sortIndex = "y";
    static inline int         sortOrder = ASCENDING;
    /// When set (world coordinates, not owned): candidates only inside it, and a held press ends outside it.
    static inline ArcRect* mouseZone = nullptr;
    /// The release test uses the default camera's deadzone (screen coordinates) instead of `mouseZone`.
    static inline bool linkToDeadZone = false;

    // The drag of the shared press: the plugin writes them, and so may a program or a sprite that ends a drag.
    /// A drag is in progress; while it is set the plugin starts no other drag.
    static inline bool isDragging = false;
    /// The sprite being dragged, held weakly; `clear` stops its drag.
    static inline std::weak_ptr<ArcExtendedSprite> dragTarget;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // the rest of the shared press, written by the plugin alone
    static std::shared_ptr<ArcExtendedSprite> clickTarget() { return _clickTarget.lock(); }
    /// Screen pixels the mouse moved during the last step.
    static int speedX() { return _speedX; }
    static int speedY() { return _speedY; }

protected:
    friend struct lang::MakeAccess;
    /// Takes a new pooled click point (the old one goes back to the pool).
    void construct();

public:
    /// Speed, then the held press (release, drag start, zone), else the assignment of a new press.
    void update(double elapsed) override;
    /// `clear`, and nothing else.
    void onDestroy() override;

    /// Offers a candidate for the current press (inside `mouseZone` when one is set).
    static void addToStack(ArcExtendedSprite* candidate);
    /// Ends press and drag, through the target's release handler, and forgets the zone and the speed. Both are
    /// forgotten before the handlers run, so a clear from inside them (the plugin's destroy) ends neither again.
    static void clear();
    /// Forgets a sprite as target and as candidate without calling it (for a sprite being destroyed).
    static void forget(ArcExtendedSprite* sprite);
    /// Ends the drag and keeps the press (for a dragged sprite that stops being draggable).
    static void dropDrag();
    /// `sortOrder` when a ranks below b, its negation when above, 0 when equal.
    int  sortHandler(const Candidate& a, const Candidate& b) const;
    void assignClickedSprite();
    /// Ends press and drag, forgotten before the target's release handler runs, as `clear` does.
    void releaseMouse();

private:
    friend struct ArcMouseControlTestAccess;

    // The one mouse's drag and click, shared by every controlled sprite.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::weak_ptr<ArcExtendedSprite>              _clickTarget;
    static inline int                                           _speedX = 0;
    static inline int                                           _speedY = 0;
    static inline std::vector<std::weak_ptr<ArcExtendedSprite>> _clickStack;
    static inline ArcPoint*                                     _clickCoords = nullptr;
    static inline bool                                          _hasClickTarget = false;
    static inline int                                           _oldX = 0;
    static inline int                                           _oldY = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc
