/*
 * Fills a pool with score texts at construction; each score then recycles one, plays a sound and
 * starts the text at the given point.
 */
#include "game/helpers/effects/ScoreStringBox.h"

#include <string>

#include "game/Reg.h"
#include "game/helpers/SoundBank.h"
#include "lang/Class.h"

namespace game::helpers::effects {

void ScoreStringBox::construct(int size) {
    ArcTypedGroup::construct(size);
    for (int i = 0; i < size; ++i) add(scoreTextFactory());
}

std::shared_ptr<ScoreText> ScoreStringBox::scoreTextFactory() {
    return lang::make<ScoreText>("000");
}

void ScoreStringBox::spawnScoreText(double x, double y, int points) {
    auto text = recycle(&lang::Class::of<ScoreText>(), scoreTextFactory);
    // Without a text to show, the sound is skipped too.
    if (!text) return;
    Reg::soundBank->playSound("points");
    text->spawn(x, y, std::to_string(points));
}

}  // namespace game::helpers::effects
