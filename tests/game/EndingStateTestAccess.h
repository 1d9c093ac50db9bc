#pragma once

#include "game/EndingState.h"

namespace game {

/// What the ending shows and whether it may be left, for the screen-flow runs.
struct EndingStateTestAccess {
    static bool                                    canSkip(const EndingState& ending) { return ending._canSkip; }
    static const std::shared_ptr<arc::ArcText>&    credits(const EndingState& ending) { return ending._credits; }
    static const std::shared_ptr<entities::Dummy>& dummy(const EndingState& ending) { return ending._dummy; }
    static bool                                    leaving(const EndingState& ending) { return ending._leaving; }
};

}  // namespace game
