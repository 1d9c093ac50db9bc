/*
 * Supplies a fragment program that writes the texel's alpha into all four channels, then binds its
 * uniform.
 */
#include "game/shaders/First.h"

#include <string>

namespace game::shaders {

void First::construct() {
    // A source that is already set is kept.
    if (glFragmentSource.empty()) {
        glFragmentSource = std::string(FRAGMENT_HEADER) + R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform float u_time;

void main(void) {
    vec4 color = arc_texture2D(bitmap, dais_TextureCoordv);
    gl_FragColor = vec4(color.a, color.a, color.a, color.a);
}
)";
    }
    ArcGraphicsShader::construct();
    u_time = getParameter<double>("u_time");
}

}  // namespace game::shaders
