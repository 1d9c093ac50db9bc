#pragma once

#include <memory>
#include <vector>

#include "arc/graphics/tile/ArcDrawBaseItem.h"
#include "dais/display/ShaderParameter.h"
#include "dais/geom/Matrix.h"

namespace arc {

class ArcGraphicsShader;
class ArcRect;

/// A batch of textured rectangles cut from one graphic, each placed by its own matrix and tinted by its own colour
/// transform, rendered with one shader fill and one draw call. Each quad's four vertices are written once, in their
/// final form: position, texture coordinate and alpha, and on a coloured item the colour multipliers and offsets.
/// Either every quad of an item carries colour entries or none does: the camera joins a draw only to an item with
/// the same colour flags.
class ArcDrawQuadsItem : public ArcDrawBaseItem {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.tile.ArcDrawQuadsItem";
    static constexpr int         QUAD_VERTEX_COUNT = 4;
    /// Floats per vertex of an item without colour: x, y, u, v, alpha.
    static constexpr int PLAIN_FLOATS = 5;
    /// Floats per vertex of a coloured item: x, y, u, v, alpha, the red, green and blue multipliers and 1, then the
    /// red, green, blue and alpha offsets (0..255 units).
    static constexpr int COLORED_FLOATS = 13;

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Appends the frame's rectangle placed by the matrix, with the transform's alpha and, on a coloured item, its
    /// multipliers and offsets. A null transform counts as alpha 1, multipliers 1 and offsets 0.
    void addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                 const dais::ColorTransform* transform) override;
    /// The common quad: the same vertices `addQuad` writes for the matrix (a, 0, 0, d, tx, ty) and only an alpha,
    /// without building the matrix. `a` and `d` are 1, or -1 for a mirrored frame.
    void addPlainQuad(const ArcFrame& frame, double a, double d, double tx, double ty, double alpha);
    /// Fills the canvas with this item's shader (the graphic's when none; a lean one for an uncoloured item of the
    /// standard shader) and draws the quads; an empty item, or one whose graphic was destroyed, draws nothing and is
    /// not counted.
    void render(dais::Graphics& canvas, bool cameraAntialiasing) override;
    /// Empties the vertices in place.
    void reset() override;
    void dispose() override;

    int floatsPerVertex() const { return colored || hasColorOffsets ? COLORED_FLOATS : PLAIN_FLOATS; }
    int quadCount() const { return static_cast<int>(vertices.size()) / (floatsPerVertex() * QUAD_VERTEX_COUNT); }

    /// Sets a one-element boolean parameter.
    static void setParameterValue(dais::ShaderParameter<bool>& parameter, bool value);

    std::shared_ptr<ArcDrawQuadsItem> nextTyped;
    /// Null: the graphic's own shader.
    std::shared_ptr<ArcGraphicsShader> shader;
    /// Every quad's vertices, `floatsPerVertex()` floats each, in the order top left, top right, bottom right, bottom
    /// left of the frame's rectangle.
    std::vector<float> vertices;

private:
    /// `addPlainQuad` on a coloured item, kept apart so the plain quad's own path stays short.
    [[gnu::noinline]] void addColoredPlainQuad(const ArcFrame& frame, double a, double d, double tx, double ty,
                                               double alpha);
    void addRegion(const ArcRect& region, const dais::Matrix& matrix, const dais::ColorTransform* transform);
    /// The size of the graphic's bitmap, which texture coordinates are fractions of; read by the first quad.
    void   readTextureSize();
    double _textureWidth = 1, _textureHeight = 1;
};

}  // namespace arc
