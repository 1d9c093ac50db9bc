#pragma once

#include "game/ScoreState.h"

namespace game {

/// The name field and the table of the high-score screen, for the screen-flow runs.
struct ScoreStateTestAccess {
    static const std::shared_ptr<arc::ArcUIInputText>& nameInput(const ScoreState& screen) { return screen._nameInput; }
    static const std::shared_ptr<arc::ArcText>&        table(const ScoreState& screen) { return screen._table; }
    static bool                                        finished(const ScoreState& screen) { return screen._finished; }
};

}  // namespace game
