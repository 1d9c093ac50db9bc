#pragma once

#include <memory>
#include <string>

#include "dais/display/GraphicsShader.h"

namespace arc {

/// The shader every quad batch is filled with: the platform's textured draw plus per-vertex alpha, colour
/// multipliers and colour offsets, so one draw call renders many sprites of one graphic, each with its own alpha
/// and colour transform. The texture holds premultiplied colours. Subclasses that set their own sources before
/// `construct` keep them and can call `arc_texture2D` from their fragment program.
class ArcGraphicsShader : public dais::GraphicsShader {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.tile.ArcGraphicsShader";
    static const char* const     VERTEX_SOURCE;
    static const char* const     FRAGMENT_SOURCE;
    /// FRAGMENT_SOURCE without its main: the declarations and `arc_texture2D`.
    static const char* const FRAGMENT_HEADER;

protected:
    friend struct lang::MakeAccess;
    /// Fills empty sources with this class's, parses them and binds the members below.
    void construct();
    /// A shader of these sources (an empty one takes this class's), bound as above.
    void construct(std::string vertexSource, std::string fragmentSource);

public:
    /// Whether both sources are this class's own (not a subclass's or a caller's).
    bool isStandard() const { return _standard; }
    /// One shader for every batch without colour of the standard shader: the same pixels from a vertex of position,
    /// texture coordinate and alpha alone, without the colour inputs or their branches.
    static const std::shared_ptr<ArcGraphicsShader>& lean();

    /// Per vertex: the quad's alpha.
    std::shared_ptr<dais::ShaderParameter<double>> alpha;
    /// Per vertex: red, green, blue and alpha multipliers.
    std::shared_ptr<dais::ShaderParameter<double>> colorMultiplier;
    /// Per vertex: red, green, blue and alpha offsets in colour-transform units (0..255).
    std::shared_ptr<dais::ShaderParameter<double>> colorOffset;
    std::shared_ptr<dais::ShaderParameter<bool>>   hasColorTransform;
    /// False: the texture is drawn as it is, without alpha or colour.
    std::shared_ptr<dais::ShaderParameter<bool>> hasTransform;

private:
    bool _standard = false;
};

}  // namespace arc
