#pragma once

#include <memory>

#include "arc/graphics/tile/ArcGraphicsShader.h"

namespace game::shaders {

/// Draws a white silhouette: every texel becomes white scaled by its own coverage.
class First : public arc::ArcGraphicsShader {
public:
    static constexpr const char* CLASS_NAME = "shaders.First";

    /// Declared by the program but read by nothing; null value until someone sets it.
    std::shared_ptr<dais::ShaderParameter<double>> u_time;

protected:
    friend struct lang::MakeAccess;
    void construct();
};

}  // namespace game::shaders
