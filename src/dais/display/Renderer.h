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
class BitmapFilter;
class DisplayObject;
class DisplayObjectContainer;
class GraphicsShader;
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
///
/// An object with filters, or with a blend mode that needs the picture below it (OVERLAY, HARDLIGHT,
/// DIFFERENCE), is first drawn into an off-screen layer of the stage's size; the filters run over the layer one
/// after another, and the result is laid over what lies below with the object's blend mode.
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

    /// GL draw calls issued by the last `render` (a rectangle cleared instead of drawn counts as one).
    int drawCalls() const { return drawCalls_; }

private:
    struct Layer;
    struct Clip {
        bool                     stencil;
        std::optional<Rectangle> previousScissor;
        Matrix                   matrix;
        Rectangle                rect;
    };

    void renderObject(DisplayObject& object, const RenderState& parent);
    void renderLayered(DisplayObject& object, RenderState state);
    /// Draws the children in order, each under the state of the container.
    void renderChildren(DisplayObjectContainer& container, const RenderState& state);
    // off-screen layers
    Layer* beginLayer();
    Layer* acquireLayer();
    /// Ends the innermost layer and draws into the one below it (or the back buffer) again.
    Layer* endLayer();
    void   releaseLayer(Layer* layer);
    /// Makes `layer` (null: the current target) the target, cleared to transparent when asked.
    void   bindTarget(Layer* layer, bool clear);
    Layer* applyFilter(const BitmapFilter& filter, Layer* source);
    /// Draws a layer over the whole stage through `shader` with its input "bitmap" reading the layer (and
    /// "backdrop", when given, reading that texture).
    void drawLayer(const std::shared_ptr<GraphicsShader>& shader, const Layer& layer, BlendMode blend,
                   GLuint backdrop = 0);
    /// Lays a layer over the current target with a blend mode.
    void compositeLayer(const Layer& layer, BlendMode mode);
    void copyBackdrop();
    void restoreStencil();
    void drawBatch(const GraphicsBatch& batch, const RenderState& state);
    /// Clears the pixels of an opaque solid rectangle that a clear can stand for, instead of drawing it.
    bool clearsInstead(const GraphicsBatch& batch, const RenderState& state);
    void drawVector(VectorChunk& chunk, const RenderState& state);
    void pushClip(const Rectangle& rect, const Matrix& matrix);
    /// Clears the back buffer's stencil (and depth) whole, once a frame, before its first stencil clip.
    void clearStencil();
    void popClip();
    void drawStencilQuad(const Rectangle& rect, const Matrix& matrix, GLenum operation);
    void applyScissor();
    void applyBlend(BlendMode mode);
    void uploadQuadIndices(int quads);
    // The renderer's own shaders, made at first use and let go with it (their GL programs stay linked).
    const std::shared_ptr<GraphicsShader>& blurShader();
    const std::shared_ptr<GraphicsShader>& blendShader();
    const std::shared_ptr<GraphicsShader>& copyShader();

    keel::gl::VertexArray               vertexArray_;
    keel::gl::Buffer                    vertexBuffer_;
    keel::gl::Buffer                    indexBuffer_;
    keel::gl::Buffer                    quadIndexBuffer_;
    int                                 quadIndexCapacity_ = 0;
    int                                 width_ = 1;
    int                                 height_ = 1;
    int                                 drawCalls_ = 0;
    int                                 stencilDepth_ = 0;
    bool                                stencilCleared_ = false;  ///< the back buffer's, in this frame
    std::optional<Rectangle>            scissor_;
    std::vector<Clip>                   clips_;
    std::vector<GLuint>                 enabledArrays_;
    std::vector<std::unique_ptr<Layer>> layers_;
    std::vector<Layer*>                 freeLayers_;
    std::vector<Layer*>                 targets_;  ///< layers being drawn into, innermost last
    keel::gl::Texture                   backdrop_;
    int                                 backdropWidth_ = 0, backdropHeight_ = 0;
    std::shared_ptr<GraphicsShader>     blurShader_;
    std::shared_ptr<GraphicsShader>     blendShader_;
    std::shared_ptr<GraphicsShader>     copyShader_;
    // Held so that the fills of each frame find them instead of making them again.
    std::shared_ptr<GraphicsShader> solidFillShader_;
    std::shared_ptr<GraphicsShader> bitmapFillShader_;
};

}  // namespace dais
