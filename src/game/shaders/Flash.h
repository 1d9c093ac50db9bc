#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "arc/graphics/tile/ArcGraphicsShader.h"

namespace game::shaders {

/// The default sprite shader with its texel mixed toward a flat colour by `uMix` times the texel's coverage, so
/// a flash never paints outside the sprite's silhouette.
class Flash : public arc::ArcGraphicsShader {
public:
    static constexpr const char* CLASS_NAME = "shaders.Flash";

    /// One number: 0 shows the texel, 1 the colour.
    std::shared_ptr<dais::ShaderParameter<double>> uMix;
    /// Red, green, blue and alpha, 0..1.
    std::shared_ptr<dais::ShaderParameter<double>> color;

    /// [red, green, blue, alpha] / 255 of an 0xAARRGGBB colour.
    static std::vector<double> channels(uint32_t colour);

protected:
    friend struct lang::MakeAccess;
    /// Opaque white when no colour is given.
    void construct(std::optional<uint32_t> colour = std::nullopt);
};

}  // namespace game::shaders
