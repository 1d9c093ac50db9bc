#pragma once

#include "arc/math/ArcColor.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/helpers/ArcRange.h"

namespace arc {

/// What a particle emitter writes into the particles it launches: the clock and one start-to-end range per
/// property that changes over the particle's life. A particle type is a sprite that also derives from this. The
/// point ranges hold points owned by the particle; a launch overwrites their coordinates in place.
class IArcParticle {
public:
    virtual ~IArcParticle() = default;

    /// Called last in every launch.
    virtual void onEmit() = 0;

    /// Seconds the particle lives after a launch; 0: it never dies of age.
    double lifespan = 0;
    /// Seconds since the last reset.
    double age = 0;
    /// age / lifespan as of the last update.
    double percent = 0;
    /// When the scale range changes the scale, recompute the hitbox.
    bool autoUpdateHitbox = false;

    /// Pixels per second.
    ArcRange<ArcPoint*> velocityRange{nullptr};
    /// Degrees per second.
    ArcRange<double>    angularVelocityRange{0};
    ArcRange<ArcPoint*> scaleRange{nullptr};
    ArcRange<double>    alphaRange{1};
    /// 0xAARRGGBB.
    ArcRange<ArcColor>  colorRange{ArcColor(0xFFFFFFFF)};
    ArcRange<ArcPoint*> dragRange{nullptr};
    ArcRange<ArcPoint*> accelerationRange{nullptr};
    ArcRange<double>    elasticityRange{0};
};

}  // namespace arc
