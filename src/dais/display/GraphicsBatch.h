#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/display/Context3DTextureFilter.h"
#include "dais/display/ShaderInput.h"
#include "dais/display/ShaderParameter.h"
#include "dais/display/TriangleCulling.h"
#include "dais/display/VectorRasterizer.h"
#include "dais/geom/Matrix.h"

namespace dais {

class BitmapData;
class GraphicsShader;

/// A fill as it was when it began: the shader, its uniform values and inputs, and the arrays its own
/// attributes read. Later changes to the shader object do not reach draws made with this fill.
struct GraphicsFill {
    enum class Kind { SOLID, BITMAP, SHADER };

    struct Uniform {
        std::shared_ptr<ShaderParameterBase> parameter;
        std::vector<float>                   floats;
        std::vector<int>                     ints;
    };
    struct Input {
        std::shared_ptr<ShaderInput> input;
        std::shared_ptr<BitmapData>  bitmap;
        Context3DTextureFilter       filter = Context3DTextureFilter::NEAREST;
        bool                         repeat = false;
    };
    struct Attribute {
        std::shared_ptr<ShaderParameter<double>> parameter;
        std::shared_ptr<std::vector<double>>     values;
    };

    Kind                            kind = Kind::SOLID;
    std::shared_ptr<GraphicsShader> shader;
    std::vector<Uniform>            uniforms;
    std::vector<Input>              inputs;
    std::vector<Attribute>          attributes;  ///< the shader's own attributes, in vertex layout order
    Matrix                          uvMatrix;    ///< local position to texture pixels (inverse fill matrix)
    double                          textureWidth = 1;
    double                          textureHeight = 1;

    /// Floats per vertex: position (2), texture coordinate (2), then each own attribute's components.
    int floatsPerVertex() const;
};

/// A run of vector drawing (lines, curves, shapes, gradient fills) that the GPU shows as a texture rasterised on
/// the CPU: made again only when the drawing or the transform changes, so the shape stays crisp at any scale.
struct VectorChunk {
    VectorRasterizer shapes;
    /// Grows with every command added.
    uint64_t version = 0;

    /// The last rasterisation: the texture and what it was made for (the transform's linear part, its offset
    /// within the texture, the texture's size in pixels, the drawing's version).
    struct Cache {
        std::shared_ptr<BitmapData> bitmap;
        double                      a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        int                         width = 0, height = 0;
        uint64_t                    version = 0;
    };
    Cache cache;
};

/// One draw call of a `Graphics`: vertices laid out for its fill, and either quads (four vertices each) or
/// indexed triangles; or a vector chunk (then without fill and vertices).
struct GraphicsBatch {
    std::shared_ptr<const GraphicsFill> fill;
    std::shared_ptr<VectorChunk>        vector;
    std::optional<BlendMode>            blend;
    std::vector<float>                  vertices;
    std::vector<uint32_t>               indices;  ///< unused for quads
    bool                                quads = true;
    TriangleCulling                     culling = TriangleCulling::NONE;

    int vertexCount() const { return fill ? static_cast<int>(vertices.size()) / fill->floatsPerVertex() : 0; }
};

}  // namespace dais
