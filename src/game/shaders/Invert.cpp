/*
 * Supplies a colour-inverting fragment program unless a source is already set. An opaque red of
 * 0.2 becomes 0.8; zero alpha gives zero colour.
 */
#include "game/shaders/Invert.h"

#include <string>

namespace game::shaders {

void Invert::construct() {
    if (glFragmentSource.empty()) {
        glFragmentSource = std::string(FRAGMENT_HEADER) + R"(
void main(void) {
    vec4 color = arc_texture2D(bitmap, dais_TextureCoordv);
    gl_FragColor = vec4((1.0 - color.r) * color.a, (1.0 - color.g) * color.a, (1.0 - color.b) * color.a, color.a);
}
)";
    }
    ArcGraphicsShader::construct();
}

}  // namespace game::shaders
