/*
 * Creates a pool of effect sprites from a class chosen at run time and activates a recycled one
 * for each spawn.
 */
#include "game/helpers/effects/TempSpriteSpawner.h"

#include "lang/Error.h"

namespace game::helpers::effects {

void TempSpriteSpawner::construct(const lang::Class& spriteClass, int count) {
    if (count < 1) throw lang::Error(EMPTY_POOL);
    ArcTypedGroup::construct(count);
    for (int i = 0; i < count; ++i) {
        auto sprite = std::dynamic_pointer_cast<TempSprite>(spriteClass.create());
        if (!sprite) throw lang::Error(EMPTY_POOL);
        // Keeps a new sprite out of play until activate revives it.
        sprite->kill();
        add(sprite);
    }
}

void TempSpriteSpawner::spawn(double x, double y) {
    if (auto sprite = recycle()) sprite->activate(x, y);
}

}  // namespace game::helpers::effects
