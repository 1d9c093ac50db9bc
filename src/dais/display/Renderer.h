#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Rectangle.h"
#include "keel/gl/GLHandles.h"

namespace dais {

class BitmapData;
class DisplayObject;
class Graphics;
struct GraphicsBatch;
struct VectorChunk;
class Stage;

/// What a display object inherits from its parents when drawn: transform to the stage, alpha, colour
/// transform and blend mode.
struct RenderState {
    Matrix         matrix;
    double         alpha = 1;
    ColorTransform colorTransform;
    BlendMode      blend = BlendMode::NORMAL;
};

/// Draws a stage's display list with OpenGL into the window's back buffer: transforms, alpha, colour
/// transforms, clip rectangles (scissor when axis-aligned, stencil otherwise), bitmaps and vector drawing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears to the stage colour and draws every visible object.
    void render(Stage& stage);
    void drawGraphics(const Graphics& graphics, const RenderState& state);
    void drawBitmap(const std::shared_ptr<BitmapData>& bitmap, bool smoothing, const RenderState& state);

    /// GL draw calls issued by the last `render`.
    int drawCalls() const { return drawCalls_; }

private:
    struct Clip {
        bool                     stencil;
        std::optional<Rectangle> previousScissor;
        Matrix                   matrix;
        Rectangle                rect;
    };

    void renderObject(DisplayObject& object, const RenderState& parent);
    void drawBatch(const GraphicsBatch& batch, const RenderState& state);
    void drawVector(VectorChunk& chunk, const RenderState& state);
    void pushClip(const Rectangle& rect, const Matrix& matrix);
    void popClip();
    void drawStencilQuad(const Rectangle& rect, const Matrix& matrix, GLenum operation);
    void applyScissor();
    void applyBlend(BlendMode mode);
    void uploadQuadIndices(int quads);

    keel::gl::VertexArray    vertexArray_;
    keel::gl::Buffer         vertexBuffer_;
    keel::gl::Buffer         indexBuffer_;
    keel::gl::Buffer         quadIndexBuffer_;
    int                      quadIndexCapacity_ = 0;
    int                      width_ = 1;
    int                      height_ = 1;
    int                      drawCalls_ = 0;
    int                      stencilDepth_ = 0;
    std::optional<Rectangle> scissor_;
    std::vector<Clip>        clips_;
    std::vector<GLuint>      enabledArrays_;
};

}  // namespace dais
