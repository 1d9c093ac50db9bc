/*
 * Plays one of three looping animations, chosen by a count. construct registers the loops and
 * leaves the sprite dead; reset picks a loop and lets the base class place the sprite.
 */
#include "game/helpers/effects/DizzyStars.h"

#include <string>

#include "arc/animation/ArcAnimationController.h"

namespace game::helpers::effects {

void DizzyStars::construct(double x, double y) {
    QuvSprite::construct(x, y);
    loadGraphic("assets/images/dizzystars.png", true, 16, 9);
    // Ten frames at 10 per second make one turn a second.
    animation->add("spin1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, true);
    animation->add("spin2", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 10, true);
    animation->add("spin3", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, 10, true);
    setFixedValues();
    kill();
}

void DizzyStars::reset(double x, double y) {
    // The default count applies, so a caller wanting fewer stars must call showStars after reset.
    showStars();
    QuvSprite::reset(x, y);
}

void DizzyStars::showStars(int count) {
    if (count == 1) show1();
    if (count == 2) show2();
    if (count == 3) show3();
}

void DizzyStars::show1() {
    animation->play(std::string("spin1"));
}

void DizzyStars::show2() {
    animation->play(std::string("spin2"));
}

void DizzyStars::show3() {
    animation->play(std::string("spin3"));
}

}  // namespace game::helpers::effects
