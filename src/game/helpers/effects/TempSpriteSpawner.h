#pragma once

#include "arc/group/ArcTypedGroup.h"
#include "game/helpers/effects/TempSprite.h"
#include "lang/Class.h"

namespace game::helpers::effects {

/// A fixed pool of one effect class, made dead at construction and handed out in turn by `spawn`, whether the
/// member handed out is still playing or not.
class TempSpriteSpawner : public arc::ArcTypedGroup<TempSprite> {
public:
    static constexpr const char* CLASS_NAME = "helpers.effects.TempSpriteSpawner";
    static constexpr const char* EMPTY_POOL = "TempSpriteSpawner needs at least one sprite";

    /// Activates the next member of the rotation at (x, y).
    void spawn(double x, double y);

protected:
    friend struct lang::MakeAccess;
    /// `spriteClass` names a `TempSprite` class made without arguments. A count below 1 is refused with
    /// `EMPTY_POOL`: such a pool would have nothing to hand out.
    void construct(const lang::Class& spriteClass, int count = 3);
};

}  // namespace game::helpers::effects
