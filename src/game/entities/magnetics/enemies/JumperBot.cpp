/*
 * Supplies the picture and the named animations for JumperEnemy, which holds the behaviour.
 */
#include "game/entities/magnetics/enemies/JumperBot.h"

#include "arc/animation/ArcAnimationController.h"

namespace game::entities::magnetics::enemies {

void JumperBot::construct(arc::ArcGroup* state, double x, double y) {
    JumperEnemy::construct(state, x, y);
    loadGraphic("assets/images/jumper.png", true, 16, 18);
    // "recover" shows the last patrol frame, so the sheet needs no picture of its own for it.
    addAnimations({{"patrol", {0, 1, 2, 3, 4, 5, 6}, 10, true},
                   {"spin", {9, 10, 11, 12, 13}, 15, true},
                   {"stun", {14}, 10, false},
                   {"recover", {6}, 15, false},
                   {"jump", {7}, 15, false},
                   {"drop", {8}, 15, false}});
    animation->play("patrol");
    // Comes after loadGraphic, so that the values are taken from the new frame.
    setFixedValues();
}

}  // namespace game::entities::magnetics::enemies
