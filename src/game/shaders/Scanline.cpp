/*
 * Supplies a fragment program that darkens texel rows 0, 4, 8 and so on, counted from texture
 * coordinate zero, unless a source is already set.
 */
#include "game/shaders/Scanline.h"

#include <string>

namespace game::shaders {

void Scanline::construct() {
    if (glFragmentSource.empty()) {
        glFragmentSource = std::string(FRAGMENT_HEADER) + R"(
const float scale = 1.0;

void main(void) {
    if (mod(floor(dais_TextureCoordv.y * dais_TextureSize.y / scale), 4.0) == 0.0) {
        gl_FragColor = vec4(0.01, 0.01, 0.01, 0.001);
    } else {
        gl_FragColor = texture2D(bitmap, dais_TextureCoordv);
    }
}
)";
    }
    ArcGraphicsShader::construct();
}

}  // namespace game::shaders
