#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "arc/graphics/ArcGraphicSource.h"
#include "arc/tweens/TweenOptions.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcPoint;
class ArcRect;

/// The tile image of a "tiles" transition; an absent field takes the tile effect's default.
struct TileData {
    /// Any source the graphic cache takes, cut into frames of width x height; null: the built-in diamond strip.
    ArcGraphicSource asset;
    /// Pixels, used as whole numbers.
    std::optional<double> width;
    std::optional<double> height;
    /// Frames per second of each tile's animation.
    std::optional<double> frameRate;
};

/// The settings of one screen transition. Effects read it, never copy it, so one object can serve many states;
/// the tile effect fills in a missing tile record. It belongs to whoever made it.
class TransitionData : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.TransitionData";

protected:
    friend struct lang::MakeAccess;
    /// Every argument may be left out: kind "fade", opaque white, 1 s, direction (0, 0), no tile record, region
    /// the game area as it is now.
    void construct(const std::optional<std::string>& type = std::nullopt, uint32_t color = 0xFFFFFFFF,
                   double duration = 1.0, std::shared_ptr<ArcPoint> direction = nullptr,
                   std::optional<TileData> tileData = std::nullopt, std::shared_ptr<ArcRect> region = nullptr);

public:
    /// Drops every reference. The kind becomes "none", so a destroyed object handed to a state again means no
    /// transition instead of an effect built on missing settings.
    void onDestroy() override;

    /// "none", "fade" or "tiles", compared exactly.
    std::string             type = "fade";
    std::optional<TileData> tileData;
    /// 0xAARRGGBB.
    uint32_t color = 0xFFFFFFFF;
    /// Seconds.
    double duration = 1.0;
    /// The sweep: the fade reads only the signs, the tiles the sizes too.
    std::shared_ptr<ArcPoint> direction;
    /// Handed to the fade's tween, which puts its own `onComplete` in.
    std::optional<TweenOptions> tweenOptions;
    /// The area the tiles cover; the fade always covers the game area.
    std::shared_ptr<ArcRect> region;
};

}  // namespace arc
