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
    /// The shader for this standard shader's batches without colour: the same pixels from a vertex of position,
    /// texture coordinate and alpha alone, without the colour inputs or their branches. One for every standard
    /// shader alive: they hold it, so it goes with the last of them (the graphics, at the engine's teardown).
    const std::shared_ptr<ArcGraphicsShader>& lean();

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
    /// The lean shader every standard shader alive holds; made again once the last of them let it go.
    static std::shared_ptr<ArcGraphicsShader> sharedLean();

    bool                               _standard = false;
    std::shared_ptr<ArcGraphicsShader> _lean;
};

}  // namespace arc
