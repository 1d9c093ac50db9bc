#pragma once

#include "game/entities/virtual/PathMover.h"

namespace game::entities::virtual_ {

/// The mover's place on its path, for the tests that check it.
struct PathMoverTestAccess {
    static int            prevNodeIndex(const PathMover& mover) { return mover._prevNodeIndex; }
    static int            lastNodeIndex(const PathMover& mover) { return mover._lastNodeIndex; }
    static arc::ArcPoint* headPosition(const PathMover& mover) { return mover._headPosition; }
};

}  // namespace game::entities::virtual_
