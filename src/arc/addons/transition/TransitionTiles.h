#pragma once

#include <memory>

#include "arc/addons/transition/ArcTransitionSprite.h"
#include "arc/addons/transition/TransitionEffect.h"

namespace arc {

/// The "tiles" effect: a grid of animated tiles over the settings' region that switch on one after another along
/// the direction (whose size scales the delays), then off the same way.
class TransitionTiles : public TransitionEffect {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.TransitionTiles";

protected:
    friend struct lang::MakeAccess;
    /// Builds the grid; fills a missing tile record into the settings.
    void construct(const std::shared_ptr<TransitionData>& data);

public:
    void setStatus(int status) override;
    void start(int status) override;
    /// The tiles, then, while started, the finish once every tile rests at the end status or has none.
    void update(double elapsed) override;
    void onDestroy() override;

private:
    friend struct TransitionTestAccess;

    /// The tiles row by row; the effect's only member.
    std::shared_ptr<ArcTypedSpriteGroup<ArcTransitionSprite>> _grpSprites;
    /// The direction is (0, 0).
    bool _isCenter = false;
};

}  // namespace arc
