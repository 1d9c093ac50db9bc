#pragma once

#include "arc/graphics/tile/ArcGraphicsShader.h"

namespace game::shaders {

/// Blanks every fourth texel row of its input (nearly black, nearly transparent) for a scan-line look; the other
/// rows pass through as raw texels. Meant for a `ShaderFilter` over the whole picture.
class Scanline : public arc::ArcGraphicsShader {
public:
    static constexpr const char* CLASS_NAME = "shaders.Scanline";

protected:
    friend struct lang::MakeAccess;
    void construct();
};

}  // namespace game::shaders
