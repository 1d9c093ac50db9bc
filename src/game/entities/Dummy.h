#pragma once

#include <optional>

#include "game/PlayerTypes.h"
#include "game/entities/virtual/QuvSprite.h"

namespace game::entities {

/// A figure of a playable character for the screens: the character's look and animations plus "stare" and
/// "wave", without controls, gun or lives.
class Dummy : public virtual_::QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.Dummy";

    void setupGraphics();

    PlayerTypes type = PlayerTypes::Health;

protected:
    friend struct lang::MakeAccess;
    /// No kind shows the default character.
    void construct(double x = 0, double y = 0, std::optional<PlayerTypes> kind = PlayerTypes::Health);
};

}  // namespace game::entities
