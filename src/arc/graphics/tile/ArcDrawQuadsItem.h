#pragma once

#include <memory>
#include <vector>

#include "arc/graphics/tile/ArcDrawBaseItem.h"
#include "dais/display/ShaderParameter.h"

namespace arc {

class ArcGraphicsShader;

/// A batch of textured rectangles cut from one graphic, each placed by its own matrix and tinted by its own colour
/// transform, rendered with one shader fill and one `drawQuads` call. Either every quad of an item carries colour
/// entries or none does: the camera joins a draw only to an item with the same colour flags.
class ArcDrawQuadsItem : public ArcDrawBaseItem {
public:
    static constexpr const char* CLASS_NAME = "arc.graphics.tile.ArcDrawQuadsItem";
    static constexpr int         QUAD_VERTEX_COUNT = 4;

    void construct();

    /// Appends the frame's rectangle, the matrix, the alpha (4 times) and, on a coloured item, the multipliers and
    /// offsets (4 times each). A null transform counts as alpha 1, multipliers 1 and offsets 0.
    void addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                 const dais::ColorTransform* transform) override;
    /// Fills the canvas with this item's shader (the graphic's when none) and draws the quads; an empty item, or
    /// one whose graphic was destroyed, draws nothing and is not counted.
    void render(dais::Graphics& canvas, bool cameraAntialiasing) override;
    /// Empties the arrays in place; the same array objects stay.
    void reset() override;
    void dispose() override;

    /// Sets a one-element boolean parameter.
    static void setParameterValue(dais::ShaderParameter<bool>& parameter, bool value);

    std::shared_ptr<ArcDrawQuadsItem> nextTyped;
    /// Null: the graphic's own shader.
    std::shared_ptr<ArcGraphicsShader> shader;
    /// x, y, width, height of each quad's frame rectangle in the bitmap.
    std::vector<double> rects;
    /// a, b, c, d, tx, ty of each quad.
    std::vector<double>                  transforms;
    std::shared_ptr<std::vector<double>> alphas;
    /// Made by the first quad of a coloured item; red, green, blue and 1 per vertex.
    std::shared_ptr<std::vector<double>> colorMultipliers;
    /// Red, green, blue and alpha offsets per vertex, in 0..255 units.
    std::shared_ptr<std::vector<double>> colorOffsets;
};

}  // namespace arc
