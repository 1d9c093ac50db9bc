#pragma once

#include <memory>
#include <string>

#include "arc/addons/transition/TransitionEffect.h"

namespace dais {
class BitmapData;
}

namespace arc {

class ArcTween;

/// The "fade" effect: one cover in the settings' colour over the game area that fades (no direction) or slides
/// across with a soft edge (horizontal, vertical or diagonal wipe); only the signs of the direction count.
class TransitionFade : public TransitionEffect {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.TransitionFade";

protected:
    friend struct lang::MakeAccess;
    void construct(const std::shared_ptr<TransitionData>& data);

public:
    /// Puts the cover at its start and tweens it to its end over the settings' duration.
    void start(int status) override;
    void onDestroy() override;

    /// The cover for a direction: solid (none), a solid half with a gradient half (straight wipes, one pixel
    /// thick and stretched), or the diagonal gradient of 3 W x 3 H.
    std::shared_ptr<ArcSprite> makeSprite(double dx, double dy);
    /// 3 W x 3 H in the settings' colour whose lower-right 2 W x 2 H fades out along the diagonal.
    std::shared_ptr<dais::BitmapData> getGradient();
    /// The driven properties and their start and end values; any status but `IN` acts as `OUT`.
    void setTweenValues(int status, double dx, double dy);
    /// The tween's completion.
    void finishTween(ArcTween* tween);

    std::shared_ptr<ArcSprite> back;
    /// "alpha", "x" or "y".
    std::string tweenStr;
    /// "y" for a diagonal wipe, else empty.
    std::string tweenStr2;
    double      tweenValStart = 0;
    double      tweenValStart2 = 0;
    double      tweenValEnd = 0;
    double      tweenValEnd2 = 0;

private:
    /// The settings' direction with a missing point or a NaN component read as 0, so every direction has a class.
    double directionX() const;
    double directionY() const;
    void   setCoverValue(const std::string& name, double value);
};

}  // namespace arc
