#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/QuvSprite.h"

namespace arc {
class ArcTween;
}

namespace game::entities::virtual_ {

/// The power-up kinds; a kind's name is also its animation's name and its frames' prefix in the sheet.
enum class PU { ghost = 0, invincible = 1, stun = 2, life = 3, combo = 4, score = 5 };

/// "ghost", "invincible", "stun", "life", "combo" or "score".
std::string toString(PU type);

/// A pickup that fades in at a point and can be collected once the fade is over. It only shows its kind and
/// reports the collection; the listeners of `sigCollected` apply the effect.
class Powerup : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Powerup";
    using Signal = arc::ArcSignal1<std::shared_ptr<Powerup>>;
    static constexpr const char* SHEET = "powerups";

    /// The order in which the play state hands power-ups out.
    static constexpr std::array<PU, 6> array = {PU::score, PU::combo, PU::ghost, PU::stun, PU::life, PU::invincible};

    void onDestroy() override;
    /// While collectable: alpha held at 1 and the life timer running down (nothing acts on it).
    void update(double elapsed) override;

    PU get_type() const { return type; }
    /// Remembers the old kind; changes neither the animation nor the graphic.
    PU   set_type(PU value);
    void setType(PU value) { set_type(value); }
    void initGraphic();
    /// Revived at (x, y) with a still frame of its kind, fading in over `_phaseTime` seconds; not collectable
    /// until the fade ends. Without a kind it keeps its own.
    void spawn(double x, double y, std::optional<PU> newType = std::nullopt);
    void onSpawnedIn(arc::ArcTween* tween);
    /// When collectable: tells `sigCollected`, then dies. Otherwise nothing.
    void collect();

    std::shared_ptr<Signal> sigCollected;
    bool                    collectable = false;

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, PU type = PU::score);

private:
    PU                type = PU::score;
    std::optional<PU> _prevType;
    /// Seconds.
    double _timer = 0;
    double _existTime = 5;
    double _phaseInTimer = 1;
    double _phaseTime = 1;

    friend struct PowerupTestAccess;
};

}  // namespace game::entities::virtual_
