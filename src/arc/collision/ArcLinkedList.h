#pragma once

#include <memory>

#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcObject;

/// One cell of the quad tree's object lists. Cells come from a class-wide free list and go back to it; none is
/// freed during the run unless `clearCache` is called.
class ArcLinkedList : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcLinkedList";

    /// A cell from the free list (a new one when empty), in use and unlinked; its next `destroy` gives it back.
    static std::shared_ptr<ArcLinkedList> recycle();
    /// Empties the free list.
    static void clearCache();
    /// Cells in the free list; for inspection only.
    static int get_numCached() { return _NUM_CACHED_ARC_LIST; }

    /// Gives this cell and every cell after it back to the free list; a cell already there is left alone.
    void onDestroy() override;

    /// Held while the cell is in use, so the object outlives every walk of the list; the free list lets it go.
    std::shared_ptr<ArcObject>     object;
    std::shared_ptr<ArcLinkedList> next;
    bool                           exists = true;

private:
    /// Pushes this cell alone on the free list, out of use.
    void giveBack();

    // A free list shared by every user for the whole run, so spent objects are reused.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<ArcLinkedList> _cachedListsHead;
    // The count keeps its system name.
    static inline int _NUM_CACHED_ARC_LIST = 0;  // NOLINT(bugprone-reserved-identifier)
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc
