/*
 * Builds a fragment program that blends each texel toward one colour, then binds its two uniforms
 * and gives them starting values.
 */
#include "game/shaders/Flash.h"

#include <string>

namespace game::shaders {

namespace {
const char* const FLASH_MAIN = R"(
uniform float uMix;
uniform vec4 color;

void main(void) {
    vec4 texel = arc_texture2D(bitmap, dais_TextureCoordv);
    gl_FragColor = mix(texel, color, uMix * texel.a);
}
)";
}  // namespace

void Flash::construct(std::optional<uint32_t> colour) {
    glFragmentSource = std::string(FRAGMENT_HEADER) + FLASH_MAIN;
    ArcGraphicsShader::construct();
    uMix = getParameter<double>("uMix");
    color = getParameter<double>("color");
    // The blend starts at 0, so the texture shows unchanged until something raises it.
    uMix->value = std::make_shared<std::vector<double>>(std::vector<double>{0.0});
    color->value = std::make_shared<std::vector<double>>(channels(colour.value_or(0xFFFFFFFF)));
}

// Alpha moves from the top byte to the last place: 0xFFFF0000 gives {1, 0, 0, 1}.
std::vector<double> Flash::channels(uint32_t colour) {
    return {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
            ((colour >> 24) & 0xFF) / 255.0};
}

}  // namespace game::shaders
