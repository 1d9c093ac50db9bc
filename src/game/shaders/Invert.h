#pragma once

#include "arc/graphics/tile/ArcGraphicsShader.h"

namespace game::shaders {

/// Inverts the colour of every texel and keeps its coverage (premultiplied).
class Invert : public arc::ArcGraphicsShader {
public:
    static constexpr const char* CLASS_NAME = "shaders.Invert";

protected:
    friend struct lang::MakeAccess;
    void construct();
};

}  // namespace game::shaders
