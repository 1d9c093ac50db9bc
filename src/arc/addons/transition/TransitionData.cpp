/*
 * Gives a transition's settings their defaults and later empties them, so an effect built in
 * between finds a direction and a region without supplying its own.
 */
#include "arc/addons/transition/TransitionData.h"

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"

namespace arc {

void TransitionData::construct(const std::optional<std::string>& type, uint32_t color, double duration,
                               std::shared_ptr<ArcPoint> direction, std::optional<TileData> tileData,
                               std::shared_ptr<ArcRect> region) {
    this->type = type.value_or("fade");
    this->color = color;
    this->duration = duration;
    // A fresh point for each object, so changing one transition's default direction leaves the
    // others alone.
    if (!direction) direction = std::make_shared<ArcPoint>();
    this->direction = std::move(direction);
    this->tileData = std::move(tileData);
    if (!region) {
        region = std::make_shared<ArcRect>();
        region->set(0, 0, ArcG::width, ArcG::height);
    }
    this->region = std::move(region);
    tweenOptions = TweenOptions{};
}

void TransitionData::onDestroy() {
    tileData.reset();
    direction = nullptr;
    tweenOptions.reset();
    region = nullptr;
    type = "none";
}

}  // namespace arc
