#include "dais/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "dais/display/BitmapData.h"
#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/DrawSettings.h"
#include "dais/display/Graphics.h"
#include "dais/display/GraphicsShader.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/Stage.h"

namespace dais {
namespace {

bool hasColorChange(const ColorTransform& t) {
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1 || t.redOffset != 0 ||
           t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0;
}

/// The stage-space affine transform followed by the mapping of the stage onto clip space (y up).
void clipMatrix(const Matrix& m, int width, int height, float out[16]) {
    double sx = 2.0 / width, sy = -2.0 / height;
    std::fill(out, out + 16, 0.0f);
    out[0] = float(m.a * sx);
    out[1] = float(m.b * sy);
    out[4] = float(m.c * sx);
    out[5] = float(m.d * sy);
    out[10] = 1;
    out[12] = float(m.tx * sx - 1);
    out[13] = float(m.ty * sy + 1);
    out[15] = 1;
}

void uploadUniform(const ShaderParameterBase& p, const std::vector<float>& floats, const std::vector<int>& ints) {
    if (p.index < 0) return;
    bool isFloat = p.type == ShaderParameterType::FLOAT;
    auto size = static_cast<int>(isFloat ? floats.size() : ints.size());
    int  count = std::min(p.arrayLength, size / p.components);
    if (count <= 0) return;
    const float* f = floats.data();
    const int*   i = ints.data();
    if (p.glslType == "mat2") return KEEL_GL(glUniformMatrix2fv(p.index, count, GL_FALSE, f));
    if (p.glslType == "mat3") return KEEL_GL(glUniformMatrix3fv(p.index, count, GL_FALSE, f));
    if (p.glslType == "mat4") return KEEL_GL(glUniformMatrix4fv(p.index, count, GL_FALSE, f));
    switch (p.components) {
        case 1:
            isFloat ? KEEL_GL(glUniform1fv(p.index, count, f)) : KEEL_GL(glUniform1iv(p.index, count, i));
            break;
        case 2:
            isFloat ? KEEL_GL(glUniform2fv(p.index, count, f)) : KEEL_GL(glUniform2iv(p.index, count, i));
            break;
        case 3:
            isFloat ? KEEL_GL(glUniform3fv(p.index, count, f)) : KEEL_GL(glUniform3iv(p.index, count, i));
            break;
        default:
            isFloat ? KEEL_GL(glUniform4fv(p.index, count, f)) : KEEL_GL(glUniform4iv(p.index, count, i));
            break;
    }
}

GLint location(const GraphicsShader& shader, const char* name) {
    auto p = shader.findParameter(name);
    return p ? p->index : -1;
}

}  // namespace

Renderer::Renderer()
    : vertexArray_(keel::gl::makeVertexArray()),
      vertexBuffer_(keel::gl::makeBuffer()),
      indexBuffer_(keel::gl::makeBuffer()),
      quadIndexBuffer_(keel::gl::makeBuffer()) {}

Renderer::~Renderer() = default;

void Renderer::render(Stage& stage) {
    width_ = std::max(stage.get_stageWidth(), 1);
    height_ = std::max(stage.get_stageHeight(), 1);
    drawCalls_ = 0;
    stencilDepth_ = 0;
    scissor_.reset();
    clips_.clear();
    KEEL_GL(glBindVertexArray(vertexArray_.get().id));
    KEEL_GL(glViewport(0, 0, width_, height_));
    KEEL_GL(glDisable(GL_SCISSOR_TEST));
    KEEL_GL(glDisable(GL_STENCIL_TEST));
    KEEL_GL(glDisable(GL_DEPTH_TEST));
    KEEL_GL(glDisable(GL_CULL_FACE));
    KEEL_GL(glEnable(GL_BLEND));
    uint32_t color = stage.get_color();
    KEEL_GL(glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1));
    KEEL_GL(glClearStencil(0));
    KEEL_GL(glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    RenderState root;
    auto        children = stage.children();
    for (const auto& child : children) renderObject(*child, root);
}

void Renderer::renderObject(DisplayObject& object, const RenderState& parent) {
    if (!object.get_visible()) return;
    RenderState state;
    state.matrix = object.getLocalMatrix();
    state.matrix.concat(parent.matrix);
    state.alpha = parent.alpha * object.get_alpha();
    state.colorTransform = parent.colorTransform;
    state.colorTransform.concat(object.transform.colorTransform);
    state.blend = object.get_blendMode() != BlendMode::NORMAL ? object.get_blendMode() : parent.blend;

    auto scroll = object.get_scrollRect();
    if (scroll) pushClip(*scroll, state.matrix);
    object.renderContent(*this, state);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) renderObject(*child, state);
    }
    if (scroll) popClip();
}

void Renderer::drawGraphics(const Graphics& graphics, const RenderState& state) {
    for (const auto& batch : graphics.batches()) {
        if (!batch.vector) {
            drawBatch(batch, state);
            continue;
        }
        RenderState own = state;
        own.blend = batch.blend.value_or(state.blend);
        drawVector(*batch.vector, own);
    }
}

void Renderer::drawVector(VectorChunk& chunk, const RenderState& state) {
    Rectangle local = chunk.shapes.bounds();
    if (local.isEmpty() && local.width == 0 && local.height == 0) return;
    // The texture covers the drawing's stage pixels (with a pixel of room for antialiased edges) and is drawn
    // unscaled at a whole-pixel position, so edges are as crisp as the rasteriser makes them.
    const Matrix& m = state.matrix;
    double        minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Point corner : {Point(local.x, local.y), Point(local.right(), local.y), Point(local.x, local.bottom()),
                         Point(local.right(), local.bottom())}) {
        Point p = m.transformPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return;
    double left = std::floor(minX) - 1, top = std::floor(minY) - 1;
    double right = std::ceil(maxX) + 1, bottom = std::ceil(maxY) + 1;
    // A drawing much larger than the stage is rasterised only where the stage shows it.
    constexpr double LARGEST = 4096;
    if (right - left > LARGEST || bottom - top > LARGEST) {
        left = std::max(left, -1.0), top = std::max(top, -1.0);
        right = std::min(right, double(width_) + 1), bottom = std::min(bottom, double(height_) + 1);
    }
    if (right <= left || bottom <= top) return;
    int                 w = int(right - left), h = int(bottom - top);
    double              tx = m.tx - left, ty = m.ty - top;
    VectorChunk::Cache& cache = chunk.cache;
    bool stale = !cache.bitmap || cache.version != chunk.version || cache.width != w || cache.height != h ||
                 cache.a != m.a || cache.b != m.b || cache.c != m.c || cache.d != m.d || cache.tx != tx ||
                 cache.ty != ty;
    if (stale) {
        if (!cache.bitmap || cache.width != w || cache.height != h) {
            cache.bitmap = arc::make<BitmapData>(w, h, true, 0);
        } else {
            cache.bitmap->fillRect(cache.bitmap->get_rect(), 0);
        }
        DrawSettings settings;
        settings.matrix = Matrix(m.a, m.b, m.c, m.d, tx, ty);
        cache.bitmap->paint([&](const PixelSpan& target) { chunk.shapes.render(target, settings); });
        cache.a = m.a, cache.b = m.b, cache.c = m.c, cache.d = m.d, cache.tx = tx, cache.ty = ty;
        cache.width = w, cache.height = h, cache.version = chunk.version;
    }
    RenderState placed = state;
    placed.matrix = Matrix(1, 0, 0, 1, left, top);
    drawBitmap(cache.bitmap, false, placed);
}

void Renderer::drawBitmap(const std::shared_ptr<BitmapData>& bitmap, bool smoothing, const RenderState& state) {
    if (bitmap->isDisposed() || bitmap->get_width() == 0) return;
    Graphics g;
    Matrix   identity;
    g.beginBitmapFill(bitmap, &identity, false, smoothing);
    g.drawRect(0, 0, bitmap->get_width(), bitmap->get_height());
    drawGraphics(g, state);
}

void Renderer::drawBatch(const GraphicsBatch& batch, const RenderState& state) {
    const GraphicsFill& fill = *batch.fill;
    int                 vertexCount = batch.vertexCount();
    int                 indexCount = batch.quads ? vertexCount / 4 * 6 : static_cast<int>(batch.indices.size());
    if (indexCount == 0) return;
    for (const auto& input : fill.inputs) {
        if (!input.bitmap || input.bitmap->isDisposed() || input.bitmap->get_width() == 0) return;
    }
    GraphicsShader& shader = *fill.shader;
    shader.compile();
    KEEL_GL(glUseProgram(shader.programId()));

    // standard uniforms and per-draw attributes
    float matrix[16];
    clipMatrix(state.matrix, width_, height_, matrix);
    const ColorTransform& ct = state.colorTransform;
    if (GLint at = location(shader, "dais_Matrix"); at >= 0) KEEL_GL(glUniformMatrix4fv(at, 1, GL_FALSE, matrix));
    if (GLint at = location(shader, "dais_HasColorTransform"); at >= 0) KEEL_GL(glUniform1i(at, hasColorChange(ct)));
    if (GLint at = location(shader, "dais_TextureSize"); at >= 0) {
        KEEL_GL(glUniform2f(at, float(fill.textureWidth), float(fill.textureHeight)));
    }
    if (GLint at = location(shader, "dais_Alpha"); at >= 0) {
        KEEL_GL(glVertexAttrib1f(at, float(state.alpha * ct.alphaMultiplier)));
    }
    if (GLint at = location(shader, "dais_ColorMultiplier"); at >= 0) {
        KEEL_GL(glVertexAttrib4f(at, float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier), 1));
    }
    if (GLint at = location(shader, "dais_ColorOffset"); at >= 0) {
        KEEL_GL(glVertexAttrib4f(at, float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset),
                                 float(ct.alphaOffset)));
    }
    for (const auto& u : fill.uniforms) uploadUniform(*u.parameter, u.floats, u.ints);

    for (const auto& input : fill.inputs) {
        KEEL_GL(glActiveTexture(GL_TEXTURE0 + input.input->index));
        input.bitmap->texture();  // binds, uploading changed pixels
        GLint filter = input.filter == Context3DTextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
        GLint wrap = input.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
    }

    // vertex arrays: position, texture coordinate, then the shader's own attributes
    KEEL_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get().id));
    KEEL_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(float)), batch.vertices.data(),
                         GL_STREAM_DRAW));
    for (GLuint a : enabledArrays_) KEEL_GL(glDisableVertexAttribArray(a));
    enabledArrays_.clear();
    GLsizei stride = fill.floatsPerVertex() * GLsizei(sizeof(float));
    auto    enable = [&](GLint at, int components, int offset) {
        if (at < 0) return;
        KEEL_GL(glEnableVertexAttribArray(GLuint(at)));
        KEEL_GL(glVertexAttribPointer(GLuint(at), components, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) * sizeof(float))));
        enabledArrays_.push_back(GLuint(at));
    };
    enable(location(shader, "dais_Position"), 2, 0);
    enable(location(shader, "dais_TextureCoord"), 2, 2);
    int offset = 4;
    for (const auto& a : fill.attributes) {
        enable(a.parameter->index, a.parameter->components, offset);
        offset += a.parameter->components;
    }

    applyBlend(batch.blend.value_or(state.blend));
    if (batch.culling == TriangleCulling::NONE) {
        KEEL_GL(glDisable(GL_CULL_FACE));
    } else {
        // The stage's y axis points down, so a clockwise triangle on screen is a back face in GL.
        KEEL_GL(glEnable(GL_CULL_FACE));
        KEEL_GL(glFrontFace(GL_CCW));
        KEEL_GL(glCullFace(batch.culling == TriangleCulling::POSITIVE ? GL_BACK : GL_FRONT));
    }
    if (batch.quads) {
        uploadQuadIndices(vertexCount / 4);
        KEEL_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_.get().id));
    } else {
        KEEL_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get().id));
        KEEL_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * sizeof(uint32_t)),
                             batch.indices.data(), GL_STREAM_DRAW));
    }
    KEEL_GL(glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr));
    ++drawCalls_;
}

void Renderer::uploadQuadIndices(int quads) {
    if (quads <= quadIndexCapacity_) return;
    int                   capacity = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
    for (uint32_t q = 0; q < uint32_t(capacity); ++q) {
        uint32_t v = q * 4;
        uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, &indices[q * 6]);
    }
    KEEL_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_.get().id));
    KEEL_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW));
    quadIndexCapacity_ = capacity;
}

void Renderer::applyBlend(BlendMode mode) {
    // Colours are premultiplied: "over" is ONE, ONE_MINUS_SRC_ALPHA.
    GLenum equation = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
        case BlendMode::ADD:
            dst = GL_ONE;
            break;
        case BlendMode::MULTIPLY:
            src = GL_DST_COLOR;
            break;
        case BlendMode::SCREEN:
            dst = GL_ONE_MINUS_SRC_COLOR;
            break;
        case BlendMode::SUBTRACT:
            equation = GL_FUNC_REVERSE_SUBTRACT, dst = GL_ONE;
            break;
        case BlendMode::LIGHTEN:
            equation = GL_MAX, dst = GL_ONE;
            break;
        case BlendMode::DARKEN:
            equation = GL_MIN, dst = GL_ONE;
            break;
        case BlendMode::ERASE:
            src = GL_ZERO;
            break;
        case BlendMode::INVERT:
            src = GL_ONE_MINUS_DST_COLOR, dst = GL_ONE_MINUS_SRC_ALPHA;
            break;
        default:
            break;
    }
    KEEL_GL(glBlendEquation(equation));
    KEEL_GL(glBlendFunc(src, dst));
}

void Renderer::pushClip(const Rectangle& rect, const Matrix& matrix) {
    // The clip rectangle lies at the scroll position in the object's scrolled space.
    Clip clip{false, scissor_, matrix, rect};
    if (matrix.b == 0 && matrix.c == 0) {
        Point     a = matrix.transformPoint({rect.x, rect.y});
        Point     b = matrix.transformPoint({rect.x + rect.width, rect.y + rect.height});
        Rectangle screen(std::round(std::min(a.x, b.x)), std::round(std::min(a.y, b.y)), 0, 0);
        screen.width = std::round(std::max(a.x, b.x)) - screen.x;
        screen.height = std::round(std::max(a.y, b.y)) - screen.y;
        scissor_ = scissor_ ? scissor_->intersection(screen) : screen;
        if (scissor_->isEmpty()) scissor_ = Rectangle(0, 0, 0, 0);
        applyScissor();
    } else {
        clip.stencil = true;
        drawStencilQuad(rect, matrix, GL_INCR);
        ++stencilDepth_;
        KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));
    }
    clips_.push_back(clip);
}

void Renderer::popClip() {
    Clip clip = clips_.back();
    clips_.pop_back();
    if (clip.stencil) {
        drawStencilQuad(clip.rect, clip.matrix, GL_DECR);
        --stencilDepth_;
        KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));
        if (stencilDepth_ == 0) KEEL_GL(glDisable(GL_STENCIL_TEST));
    } else {
        scissor_ = clip.previousScissor;
        applyScissor();
    }
}

void Renderer::applyScissor() {
    if (!scissor_) {
        KEEL_GL(glDisable(GL_SCISSOR_TEST));
        return;
    }
    KEEL_GL(glEnable(GL_SCISSOR_TEST));
    KEEL_GL(glScissor(GLint(scissor_->x), GLint(height_ - scissor_->y - scissor_->height), GLsizei(scissor_->width),
                      GLsizei(scissor_->height)));
}

void Renderer::drawStencilQuad(const Rectangle& rect, const Matrix& matrix, GLenum operation) {
    Graphics g;
    g.beginFill(0, 1);
    g.drawRect(rect.x, rect.y, rect.width, rect.height);
    RenderState state;
    state.matrix = matrix;
    KEEL_GL(glEnable(GL_STENCIL_TEST));
    KEEL_GL(glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE));
    KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));  // inside every enclosing clip
    KEEL_GL(glStencilOp(GL_KEEP, GL_KEEP, operation));
    drawGraphics(g, state);
    --drawCalls_;  // clip bookkeeping is not a draw of content
    KEEL_GL(glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP));
    KEEL_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
}

}  // namespace dais
