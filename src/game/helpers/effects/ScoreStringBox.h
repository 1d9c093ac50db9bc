#pragma once

#include <memory>

#include "arc/group/ArcTypedGroup.h"
#include "game/helpers/effects/ScoreText.h"

namespace game::helpers::effects {

/// The play screen's pool of floating score texts, filled when made and handed out in turn, alive or not.
class ScoreStringBox : public arc::ArcTypedGroup<ScoreText> {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.ScoreStringBox";

    /// A new dead text "000" in the default colour.
    static std::shared_ptr<ScoreText> scoreTextFactory();
    /// Plays "points" and shows the points' decimal text centred on (x, y) for the default lifetime.
    void spawnScoreText(double x, double y, int points);

protected:
    friend struct lang::MakeAccess;
    void construct(int size = 5);
};

}  // namespace game::helpers::effects
