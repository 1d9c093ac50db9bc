#pragma once

#include <cstdint>

#include "arc/ArcSprite.h"

namespace arc {

/// A sprite that covers the whole view of every camera it draws to with the colour of its single pixel; substates
/// draw their background colour with it on the quad-batch render path.
class ArcBGSprite : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcBGSprite";

protected:
    friend struct lang::MakeAccess;
    /// Its own white 1 x 1 graphic (a unique cache key) and scroll factor (0, 0).
    void construct();

public:
    /// The pixel stretched over each visible, existing camera's view, whatever the sprite's position or scale.
    void draw() override;
    /// Writes the 0xAARRGGBB colour into the pixel.
    void setPixel(uint32_t color);
};

}  // namespace arc
