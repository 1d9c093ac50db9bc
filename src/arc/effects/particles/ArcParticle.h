#pragma once

#include "arc/ArcSprite.h"
#include "arc/effects/particles/IArcParticle.h"

namespace arc {

/// The sprite a particle emitter launches: it ages every update, dies when its age reaches its lifespan, and
/// meanwhile moves velocity, angular velocity, scale, alpha, colour, drag, acceleration and elasticity from each
/// active range's start toward its end. A new particle does not exist until it is launched.
class ArcParticle : public ArcSprite, public IArcParticle {
public:
    static constexpr const char* CLASS_NAME = "arc.effects.particles.ArcParticle";

    ArcParticle() = default;

protected:
    friend struct lang::MakeAccess;
    /// At (0, 0) with no graphic, dead, its eight point-range points taken from the pool.
    void construct();

public:
    /// Ages the particle and kills it at the end of its life, else applies the active ranges; then the sprite's
    /// update (also in the frame of its death). With a lifespan of 0 no range is applied.
    void update(double elapsed) override;
    /// The object's reset (position, zero velocity, revived), then age 0 and visible.
    void reset(double x, double y) override;
    void onEmit() override {}
    /// Returns the range points to the pool, then destroys the sprite.
    void onDestroy() override;

private:
    void applyRanges();
    /// Each channel interpolated at `percent`, truncated and bounded to 0..255.
    void applyColor();

    /// Fraction of the lifespan the last update covered.
    double _delta = 0;
};

}  // namespace arc
