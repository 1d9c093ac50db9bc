#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "arc/lang/Object.h"
#include "dais/display/BlendMode.h"
#include "dais/display/GraphicsBatch.h"
#include "dais/display/TriangleCulling.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"

namespace dais {

class BitmapData;
class GraphicsShader;

/// The vector drawing of a `Sprite` or `Shape`: fills (solid colour, bitmap, shader), rectangles, batched quads
/// and triangles, lines and polygons. Commands are drawn in the order given, every frame until `clear`.
///
/// A shader fill captures the shader's uniform values, inputs and attribute arrays when it begins, so one
/// shader object can serve several batches in a frame. Polygons from moveTo/lineTo are filled as fans, which is
/// right for convex outlines.
class Graphics : public arc::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Graphics";

    void clear();
    /// `color` is 0xRRGGBB; `alpha` 0..1.
    void beginFill(uint32_t color = 0, double alpha = 1);
    /// `matrix` places the bitmap in local space; `repeat` tiles it, otherwise edge pixels stretch.
    void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    void beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const Matrix* matrix = nullptr);
    void endFill();
    /// Lines from lineTo in this thickness and colour; no thickness turns lines off.
    void lineStyle(std::optional<double> thickness = std::nullopt, uint32_t color = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    /// Quads of the current fill: 4 numbers per rectangle (x, y, width, height in the fill's bitmap), quad i
    /// showing rectangle `indices[i]` (or i), placed by `transforms` (6 per quad a, b, c, d, tx, ty, or 2 per
    /// quad tx, ty, or none). A shader fill's own attributes take their per-vertex values (4 vertices per quad).
    void drawQuads(const std::vector<double>& rects, const std::vector<int>* indices = nullptr,
                   const std::vector<double>* transforms = nullptr);
    /// Triangles of the current fill: x, y per vertex; three indices per triangle (or vertices in order);
    /// texture coordinates as fractions of the bitmap (u, v or u, v, t per vertex; without them the fill's
    /// matrix maps the bitmap).
    void drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices = nullptr,
                       const std::vector<double>* uvtData = nullptr, TriangleCulling culling = TriangleCulling::NONE);
    /// The blend mode of the following draws, over the display object's own; null gives it back.
    void overrideBlendMode(std::optional<BlendMode> blendMode);

    /// The recorded draw calls, in order.
    const std::vector<GraphicsBatch>& batches() const { return batches_; }

private:
    void           flushPath();
    void           addVertex(GraphicsBatch& batch, double x, double y, double u, double v, int vertex, int vertexCount);
    GraphicsBatch& batchFor(const std::shared_ptr<const GraphicsFill>& fill, bool quads, TriangleCulling culling);
    void           solidQuad(const std::shared_ptr<const GraphicsFill>& fill, const Point corners[4]);

    std::vector<GraphicsBatch>          batches_;
    std::shared_ptr<const GraphicsFill> fill_;
    std::shared_ptr<const GraphicsFill> line_;
    double                              lineThickness_ = 0;
    std::optional<BlendMode>            blend_;
    std::vector<Point>                  path_;
    Point                               pen_;
};

}  // namespace dais
