#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/display/GraphicsBatch.h"
#include "dais/display/TriangleCulling.h"
#include "dais/display/VectorRasterizer.h"
#include "dais/display/VectorStyles.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Object.h"

namespace dais {

class BitmapData;
class GraphicsShader;

/// The vector drawing of a `Sprite` or `Shape`: fills (solid colour, gradient, bitmap, shader), lines with caps
/// and joints, paths with curves, rectangles, rounded rectangles, circles, ellipses, and batched quads and
/// triangles. Commands are drawn in the order given, every frame until `clear`.
///
/// Solid rectangles without an outline, bitmap and shader fills, quads and triangles go to the GPU as they are.
/// Everything else (outlines, curves, paths, gradient fills) is vector drawing, rasterised on the CPU into a
/// texture that is kept until the drawing or its transform changes. Paths are filled with the even-odd rule.
/// With a bitmap or shader fill, paths from moveTo/lineTo are filled as fans (right for convex outlines).
///
/// A shader fill captures the shader's uniform values, inputs and attribute arrays when it begins, so one
/// shader object can serve several batches in a frame.
class Graphics : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.display.Graphics";

    /// The shaders of plain colour and bitmap fills, one each for every fill alive. A fill holds the one it uses and
    /// a renderer holds both, so a frame whose last fill goes does not make them again for the next.
    static std::shared_ptr<GraphicsShader> solidFillShader();
    static std::shared_ptr<GraphicsShader> bitmapFillShader();

    void clear();
    /// `color` is 0xRRGGBB; `alpha` 0..1.
    void beginFill(uint32_t color = 0, double alpha = 1);
    /// `matrix` places the bitmap in local space; `repeat` tiles it, otherwise edge pixels stretch.
    void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    void beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const Matrix* matrix = nullptr);
    /// A gradient through `colors` (0xRRGGBB) with their alphas (0..1) at their ratios (0..255) over the box that
    /// `matrix` maps (see Matrix::createGradientBox); without a matrix the box is 1638.4 pixels wide at the origin.
    void beginGradientFill(GradientType type, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                           const std::vector<double>& ratios, const Matrix* matrix = nullptr,
                           SpreadMethod        spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB, double focalPointRatio = 0);
    void endFill();
    /// The outline of the following segments and shapes; no thickness (or NaN) turns outlines off, 0 is a hairline.
    void lineStyle(std::optional<double> thickness = std::nullopt, uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                   CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND, double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// A quadratic curve from the pen to the anchor, bending toward the control point.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double anchorX,
                      double anchorY);
    void drawRect(double x, double y, double width, double height);
    /// Corners are quarters of an ellipse ellipseWidth x ellipseHeight (height defaults to the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       std::optional<double> ellipseHeight = std::nullopt);
    void drawCircle(double x, double y, double radius);
    /// The ellipse inside the box (x, y, width, height).
    void drawEllipse(double x, double y, double width, double height);
    /// Quads of the current fill: 4 numbers per rectangle (x, y, width, height in the fill's bitmap), quad i
    /// showing rectangle `indices[i]` (or i), placed by `transforms` (6 per quad a, b, c, d, tx, ty, or 2 per
    /// quad tx, ty, or none). A shader fill's own attributes take their per-vertex values (4 vertices per quad).
    void drawQuads(const std::vector<double>& rects, const std::vector<int>* indices = nullptr,
                   const std::vector<double>* transforms = nullptr);
    /// Quads of the current fill whose vertices are already laid out: `floatsPerVertex` floats each (x, y, u, v with
    /// u, v fractions of the fill's bitmap, then the values of the fill's own attributes in order), four per quad.
    /// Attributes past those floats take their per-vertex values as in `drawQuads`.
    void drawQuadVertices(const std::vector<float>& vertices, int floatsPerVertex);
    /// Triangles of the current fill: x, y per vertex; three indices per triangle (or vertices in order);
    /// texture coordinates as fractions of the bitmap (u, v or u, v, t per vertex; without them the fill's
    /// matrix maps the bitmap).
    void drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices = nullptr,
                       const std::vector<double>* uvtData = nullptr, TriangleCulling culling = TriangleCulling::NONE);
    /// The blend mode of the following draws, over the display object's own; null gives it back.
    void overrideBlendMode(std::optional<BlendMode> blendMode);

    /// The recorded draw calls, in order.
    const std::vector<GraphicsBatch>& batches() const { return batches_; }
    /// Everything drawn with solid and gradient fills and outlines, as one vector drawing (drawing into bitmaps
    /// replays it).
    const VectorRasterizer& vectorDrawing() const { return vector_; }
    /// The area the drawing covers in local coordinates, outlines included; empty when nothing is drawn.
    Rectangle bounds() const;

private:
    using VectorFill = std::variant<VectorRasterizer::SolidFill, GradientFill>;

    /// Runs one vector command on the whole drawing and on the GPU's current vector chunk.
    template <class F>
    void         vectorCommand(F command);
    VectorChunk& openChunk();
    /// A bitmap or shader fill takes paths as GPU fans.
    bool gpuPath() const;
    void flushPath();
    void addVertex(GraphicsBatch& batch, double x, double y, double u, double v, int vertex, int vertexCount);
    /// Appends the values of the fill's own attributes from the one at `from` (an index into the attributes) on.
    void           addAttributes(GraphicsBatch& batch, size_t from, int vertex, int vertexCount);
    GraphicsBatch& batchFor(const std::shared_ptr<const GraphicsFill>& fill, bool quads, TriangleCulling culling);

    std::vector<GraphicsBatch>          batches_;
    std::shared_ptr<const GraphicsFill> fill_;  ///< the GPU's fill; null for a gradient
    std::optional<VectorFill>           vectorFill_;
    std::optional<LineStyle>            line_;
    std::optional<BlendMode>            blend_;
    VectorRasterizer                    vector_;
    std::shared_ptr<VectorChunk>        chunk_;  ///< the vector chunk later vector commands add to
    std::vector<Point>                  path_;
    Point                               pen_;
};

}  // namespace dais
