#pragma once

namespace dais {

/// The platform's standard vertex program in the pieces that programs extending it assemble: the default shader is
/// `DECLARATIONS`, then `main` with `STATEMENTS`; a shader with inputs of its own adds its declarations after
/// `DECLARATIONS` and its statements after `STATEMENTS`. Kept in one place so that a fix reaches every such program.
struct StandardVertexSource {
    /// The standard attributes, the varyings the fragment program reads and the standard uniforms.
    static constexpr char DECLARATIONS[] = R"(attribute float dais_Alpha;
attribute vec4 dais_ColorMultiplier;
attribute vec4 dais_ColorOffset;
attribute vec4 dais_Position;
attribute vec2 dais_TextureCoord;
varying float dais_Alphav;
varying vec4 dais_ColorMultiplierv;
varying vec4 dais_ColorOffsetv;
varying vec2 dais_TextureCoordv;
uniform mat4 dais_Matrix;
uniform bool dais_HasColorTransform;
uniform vec2 dais_TextureSize;
)";
    /// The body of `main`: passes alpha, texture coordinate and colour transform on and places the vertex.
    static constexpr char STATEMENTS[] = R"(    dais_Alphav = dais_Alpha;
    dais_TextureCoordv = dais_TextureCoord;
    if (dais_HasColorTransform) {
        dais_ColorMultiplierv = dais_ColorMultiplier;
        dais_ColorOffsetv = dais_ColorOffset / 255.0;
    }
    gl_Position = dais_Matrix * dais_Position;
)";
};

}  // namespace dais
