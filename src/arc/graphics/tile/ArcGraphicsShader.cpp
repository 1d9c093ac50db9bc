/*
 * Assembles the GLSL for quad batches and binds its inputs as shader members. The standard vertex
 * and fragment programs are joined from text pieces, while a second, shorter pair covers batches
 * without a colour transform. `construct` settles the sources first, then lets the base class work
 * on them, then looks up the parameters. A shader asked for its lean counterpart keeps a strong
 * reference to it, and a function-local weak pointer lets the others find the same one.
 */
#include "arc/graphics/tile/ArcGraphicsShader.h"

#include "dais/display/ShaderText.h"
#include "dais/display/StandardVertexSource.h"

namespace arc {

namespace {

// The sprite's own inputs, declared after the platform's; its statements follow the platform's, so its alpha and
// colour transform are the ones passed on.
constexpr char SPRITE_DECLARATIONS[] = R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

)";

// Offsets arrive in 0..255 and are scaled to the shader's 0..1 range, so 51 becomes 0.2. With
// `hasColorTransform` false, both colour varyings keep what the platform's statements gave them.
constexpr char SPRITE_STATEMENTS[] = R"(
    dais_Alphav = dais_Alpha * alpha;
    if (hasColorTransform) {
        dais_ColorOffsetv = colorOffset / 255.0;
        dais_ColorMultiplierv = colorMultiplier;
    }
)";

constexpr auto VERTEX_SOURCE_TEXT =
    dais::joinShaderText(dais::StandardVertexSource::DECLARATIONS, SPRITE_DECLARATIONS, "void main(void) {\n",
                         dais::StandardVertexSource::STATEMENTS, SPRITE_STATEMENTS, "}\n");

// The header is shared with subclasses that write their own main around `arc_texture2D`.
constexpr char FRAGMENT_HEADER_TEXT[] = R"(varying float dais_Alphav;
varying vec4 dais_ColorMultiplierv;
varying vec4 dais_ColorOffsetv;
varying vec2 dais_TextureCoordv;
uniform bool dais_HasColorTransform;
uniform vec2 dais_TextureSize;
uniform sampler2D bitmap;

uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 arc_texture2D(sampler2D bitmap, vec2 coord) {
    vec4 color = texture2D(bitmap, coord);
    if (!hasTransform) {
        return color;
    }
    if (color.a == 0.0) {
        return vec4(0.0, 0.0, 0.0, 0.0);
    }
    if (!hasColorTransform) {
        return color * dais_Alphav;
    }
    color = vec4(color.rgb / color.a, color.a);
    mat4 colorMultiplier = mat4(0);
    colorMultiplier[0][0] = dais_ColorMultiplierv.x;
    colorMultiplier[1][1] = dais_ColorMultiplierv.y;
    colorMultiplier[2][2] = dais_ColorMultiplierv.z;
    colorMultiplier[3][3] = dais_ColorMultiplierv.w;
    color = clamp(dais_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);
    if (color.a > 0.0) {
        return vec4(color.rgb * color.a * dais_Alphav, color.a * dais_Alphav);
    }
    return vec4(0.0, 0.0, 0.0, 0.0);
}

)";

// With both flags on, a premultiplied texel (0.2, 0, 0, 0.5), multipliers of 1, a red offset of 51
// and a vertex alpha of 0.5: red is divided to 0.4, offset to 0.6, then multiplied by 0.5 twice,
// giving (0.15, 0, 0, 0.25).
constexpr char FRAGMENT_MAIN_TEXT[] = R"(void main(void) {
    gl_FragColor = arc_texture2D(bitmap, dais_TextureCoordv);
}
)";

constexpr auto FRAGMENT_SOURCE_TEXT = dais::joinShaderText(FRAGMENT_HEADER_TEXT, FRAGMENT_MAIN_TEXT);

// The standard shader with the transform on and no colour transform, the branches taken.
const char* const LEAN_VERTEX_SOURCE = R"(attribute float dais_Alpha;
attribute vec4 dais_Position;
attribute vec2 dais_TextureCoord;
varying float dais_Alphav;
varying vec2 dais_TextureCoordv;
uniform mat4 dais_Matrix;

attribute float alpha;

void main(void) {
    dais_TextureCoordv = dais_TextureCoord;
    gl_Position = dais_Matrix * dais_Position;
    dais_Alphav = dais_Alpha * alpha;
}
)";

const char* const LEAN_FRAGMENT_SOURCE = R"(varying float dais_Alphav;
varying vec2 dais_TextureCoordv;
uniform sampler2D bitmap;

void main(void) {
    vec4 color = texture2D(bitmap, dais_TextureCoordv);
    gl_FragColor = color.a == 0.0 ? vec4(0.0, 0.0, 0.0, 0.0) : color * dais_Alphav;
}
)";

}  // namespace

const char* const ArcGraphicsShader::VERTEX_SOURCE = VERTEX_SOURCE_TEXT.data();
const char* const ArcGraphicsShader::FRAGMENT_HEADER = FRAGMENT_HEADER_TEXT;
const char* const ArcGraphicsShader::FRAGMENT_SOURCE = FRAGMENT_SOURCE_TEXT.data();

void ArcGraphicsShader::construct() {
    // Each source is defaulted on its own, so a subclass may replace just the fragment program and
    // keep the standard vertex one.
    if (glFragmentSource.empty()) glFragmentSource = FRAGMENT_SOURCE;
    if (glVertexSource.empty()) glVertexSource = VERTEX_SOURCE;
    // Compares the text, after the defaults are in; one replaced source is enough to make this
    // false.
    _standard = glVertexSource == VERTEX_SOURCE && glFragmentSource == FRAGMENT_SOURCE;
    GraphicsShader::construct();
    // The names must match the GLSL declarations; of these five, the lean sources declare only
    // `alpha`.
    alpha = getParameter<double>("alpha");
    colorMultiplier = getParameter<double>("colorMultiplier");
    colorOffset = getParameter<double>("colorOffset");
    hasColorTransform = getParameter<bool>("hasColorTransform");
    hasTransform = getParameter<bool>("hasTransform");
}

void ArcGraphicsShader::construct(std::string vertexSource, std::string fragmentSource) {
    // Overwrites sources set earlier, even with an empty string, which `construct` then fills.
    glVertexSource = std::move(vertexSource);
    glFragmentSource = std::move(fragmentSource);
    construct();
}

const std::shared_ptr<ArcGraphicsShader>& ArcGraphicsShader::lean() {
    // Later calls return the held pointer without going through `sharedLean`.
    if (!_lean) _lean = sharedLean();
    return _lean;
}

std::shared_ptr<ArcGraphicsShader> ArcGraphicsShader::sharedLean() {
    // The standard shaders hold the lean one; this only finds it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static std::weak_ptr<ArcGraphicsShader> kept;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    auto shader = kept.lock();
    if (!shader) {
        // Its sources differ from the standard ones, so its own `isStandard` is false.
        shader = lang::make<ArcGraphicsShader>(LEAN_VERTEX_SOURCE, LEAN_FRAGMENT_SOURCE);
        // Only a weak reference stays here; the local `shader` keeps the object alive until the
        // caller stores it.
        kept = shader;
    }
    return shader;
}

}  // namespace arc
