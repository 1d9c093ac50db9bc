#pragma once

#include <type_traits>

namespace arc {

class IArcDestroyable;

/// The one way to hand a destroyed object out again, so that its next `destroy()` runs as a first one; it belongs
/// to the pooling mechanism alone (the pools, a group's recycling of a member whose class rebuilds itself, a free
/// sound, a save's new binding, a frame given as the target of a copy and the free lists of quad tree nodes and list
/// cells). For everyone else a destroy ends the object's life. It sits beside the pools, below the destroy-once
/// interface it opens, so that the pools need nothing above math/.
class ArcNewLife {
    template <class>
    friend class ArcPool;
    friend class ArcBasic;
    friend class ArcFrame;
    friend class ArcLinkedList;
    friend class ArcQuadTree;
    friend class ArcSave;
    friend class ArcSound;

    /// Leaves an object outside the destroy-once interface (a pooled rectangle) as it is.
    template <class T>
    static void begin(T& object) {
        if constexpr (std::is_base_of_v<IArcDestroyable, T>) object.IArcDestroyable::_destroyed = false;
    }
};

}  // namespace arc
