/*
 * Draws a stage's display list with OpenGL, one frame per render call. renderObject walks the
 * tree, folding matrix, alpha, colour and blend mode into a RenderState; objects with filters or a
 * blend mode that reads the backdrop go through renderLayered, which draws them into an off-screen
 * layer and lays that down afterwards. Content ends in drawBatch, which sets the GL state and
 * issues the draw, except for plain opaque quads that clearsInstead turns into clears. Clips and
 * open layers are stacks shared by all these steps, so every push or begin needs its pop or end in
 * reverse order.
 */
#include "dais/display/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "dais/display/BitmapData.h"
#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/DrawSettings.h"
#include "dais/display/Graphics.h"
#include "dais/display/GraphicsShader.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/Stage.h"
#include "dais/filters/BlurFilter.h"
#include "dais/filters/ShaderFilter.h"
#include "lang/CallOut.h"

namespace dais {
namespace {

// Leaves out alphaMultiplier, which travels with the object's alpha instead, so a plain fade is
// not a colour change.
bool hasColorChange(const ColorTransform& t) {
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1 || t.redOffset != 0 ||
           t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0;
}

/// The stage-space affine transform followed by the mapping of the stage onto clip space (y up).
void clipMatrix(const Matrix& m, int width, int height, float out[16]) {
    // For an 800 by 600 stage sx is 0.0025 and sy is -0.00333, so stage point (0, 0) lands on (-1,
    // 1) and (800, 600) on (1, -1). The array is column-major, as GL expects.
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

// Sends one value to the program in use, choosing the GL call by the GLSL type for matrices and by
// the component count otherwise. A negative location is skipped. The count is cut to the whole
// elements at hand: 7 floats for a vec3 array of length 4 give min(4, 7 / 3) = 2.
void uploadUniform(const ShaderParameterBase& p, const std::vector<float>& floats, const std::vector<int>& ints) {
    if (p.index < 0) return;
    bool isFloat = p.type == ShaderParameterType::FLOAT;
    auto size = static_cast<int>(isFloat ? floats.size() : ints.size());
    int  count = std::min(p.arrayLength, size / p.components);
    // A uniform without a value reads zero: shaders of the same sources share one program, and must not see the
    // value another one left in it.
    std::vector<float> zeroFloats;
    std::vector<int>   zeroInts;
    if (count <= 0) {
        count = p.arrayLength;
        size_t zeros = size_t(std::max(count, 0)) * size_t(std::max(p.components, 1));
        isFloat ? zeroFloats.resize(zeros) : zeroInts.resize(zeros);
    }
    if (count <= 0) return;
    // Zeros stand in only if they were filled above; otherwise the pointers go to the caller's
    // values.
    const float* f = zeroFloats.empty() ? floats.data() : zeroFloats.data();
    const int*   i = zeroInts.empty() ? ints.data() : zeroInts.data();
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

// Gives -1 for a name the shader does not have, GL's own mark for no location; callers test for it
// before use.
GLint location(const GraphicsShader& shader, const char* name) {
    auto p = shader.findParameter(name);
    return p ? p->index : -1;
}

/// Modes that no fixed blend function gives: those that read the picture below, and LIGHTEN and DARKEN, whose
/// GL min/max would let a transparent pixel darken or lighten what is below.
bool needsBackdrop(BlendMode mode) {
    return mode == BlendMode::OVERLAY || mode == BlendMode::HARDLIGHT || mode == BlendMode::DIFFERENCE ||
           mode == BlendMode::LIGHTEN || mode == BlendMode::DARKEN;
}

// These numbers must agree with the `mode` tests in BLEND_FRAGMENT. DARKEN takes the default,
// which is sound because compositeLayer asks only for modes that pass needsBackdrop.
int blendShaderMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::OVERLAY:
            return 0;
        case BlendMode::HARDLIGHT:
            return 1;
        case BlendMode::DIFFERENCE:
            return 2;
        case BlendMode::LIGHTEN:
            return 3;
        default:
            return 4;
    }
}

/// Weights k = -reach..reach: a box of `radius` each side, the pixels at its ends counting in part.
const char* const BLUR_FRAGMENT = R"(varying vec2 dais_TextureCoordv;
uniform vec2 dais_TextureSize;
uniform sampler2D bitmap;
uniform vec2 direction;
uniform float radius;
void main(void) {
    vec4 sum = vec4(0.0);
    float total = 0.0;
    int reach = int(ceil(radius));
    for (int k = -reach; k <= reach; ++k) {
        float weight = clamp(radius + 1.0 - abs(float(k)), 0.0, 1.0);
        sum += weight * texture2D(bitmap, dais_TextureCoordv + direction * float(k) / dais_TextureSize);
        total += weight;
    }
    gl_FragColor = sum / total;
}
)";

/// The separable blend modes that read the picture below, on premultiplied colours: the source alone, the
/// backdrop alone and their blended overlap.
const char* const BLEND_FRAGMENT = R"(varying vec2 dais_TextureCoordv;
uniform sampler2D bitmap;
uniform sampler2D backdrop;
uniform int mode;
void main(void) {
    vec4 s = texture2D(bitmap, dais_TextureCoordv);
    vec4 b = texture2D(backdrop, dais_TextureCoordv);
    vec3 cs = s.a > 0.0 ? s.rgb / s.a : vec3(0.0);
    vec3 cb = b.a > 0.0 ? b.rgb / b.a : vec3(0.0);
    vec3 mixed;
    if (mode == 2) {
        mixed = abs(cb - cs);
    } else if (mode == 3) {
        mixed = max(cb, cs);
    } else if (mode == 4) {
        mixed = min(cb, cs);
    } else {
        vec3 base = mode == 0 ? cb : cs;
        vec3 multiplied = 2.0 * cb * cs;
        vec3 screened = 1.0 - 2.0 * (1.0 - cb) * (1.0 - cs);
        mixed = mix(multiplied, screened, vec3(greaterThan(base, vec3(0.5))));
    }
    gl_FragColor = vec4(s.rgb * (1.0 - b.a) + b.rgb * (1.0 - s.a) + s.a * b.a * mixed, s.a + b.a * (1.0 - s.a));
}
)";

std::shared_ptr<GraphicsShader> makeShader(const char* fragment) {
    return lang::make<GraphicsShader>(GraphicsShader::defaultVertexSource(), fragment);
}

}  // namespace

// Made at first use and then shared by all blur passes, so direction and radius have to be set
// again before each pass.
const std::shared_ptr<GraphicsShader>& Renderer::blurShader() {
    if (!blurShader_) blurShader_ = makeShader(BLUR_FRAGMENT);
    return blurShader_;
}
// Also made at first use; compositeLayer sets `mode` before each draw.
const std::shared_ptr<GraphicsShader>& Renderer::blendShader() {
    if (!blendShader_) blendShader_ = makeShader(BLEND_FRAGMENT);
    return blendShader_;
}
const std::shared_ptr<GraphicsShader>& Renderer::copyShader() {
    if (!copyShader_) copyShader_ = lang::make<GraphicsShader>();
    return copyShader_;
}

/// An off-screen picture of the stage's size: a texture with a stencil buffer for clips inside it.
struct Renderer::Layer {
    keel::gl::Framebuffer  framebuffer;
    keel::gl::Texture      texture;
    keel::gl::Renderbuffer stencil;
    // Zero until acquireLayer allocates storage. A stage size is at least 1 here, so a new layer
    // never seems to fit already.
    int                    width = 0, height = 0;
    // The stencil depth outside the layer, kept from beginLayer to endLayer.
    int                    savedStencilDepth = 0;
};

Renderer::Renderer()
    : vertexArray_(keel::gl::makeVertexArray()),
      vertexBuffer_(keel::gl::makeBuffer()),
      indexBuffer_(keel::gl::makeBuffer()),
      quadIndexBuffer_(keel::gl::makeBuffer()),
      solidFillShader_(Graphics::solidFillShader()),
      bitmapFillShader_(Graphics::bitmapFillShader()) {}

// Stands below Layer's definition, because deleting the owned layers needs the complete type.
Renderer::~Renderer() = default;

void Renderer::render(Stage& stage) {
    // At least 1 each way, so clipMatrix does not divide by zero and layer textures have a size.
    width_ = std::max(stage.get_stageWidth(), 1);
    height_ = std::max(stage.get_stageHeight(), 1);
    // Clips, targets and depth start afresh, so a frame that was left through an exception passes
    // nothing on to this one.
    drawCalls_ = 0;
    stencilDepth_ = 0;
    scissor_.reset();
    clips_.clear();
    targets_.clear();
    // Takes back any layer such a frame did not release. The search keeps a layer from being
    // listed twice, which would give one texture to two users at the same time.
    for (const auto& layer : layers_) {
        if (std::find(freeLayers_.begin(), freeLayers_.end(), layer.get()) == freeLayers_.end()) {
            freeLayers_.push_back(layer.get());
        }
    }
    KEEL_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    KEEL_GL(glBindVertexArray(vertexArray_.get().id));
    KEEL_GL(glViewport(0, 0, width_, height_));
    KEEL_GL(glDisable(GL_SCISSOR_TEST));
    KEEL_GL(glDisable(GL_STENCIL_TEST));
    KEEL_GL(glDisable(GL_DEPTH_TEST));
    KEEL_GL(glDisable(GL_CULL_FACE));
    KEEL_GL(glEnable(GL_BLEND));
    // The colour is 0xRRGGBB: 0x336699 gives 0.2, 0.4 and 0.6. Alpha is fixed at 1, so the window
    // starts opaque.
    uint32_t color = stage.get_color();
    KEEL_GL(glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1));
    KEEL_GL(glClear(GL_COLOR_BUFFER_BIT));
    // The window's stencil may still hold old counts, so the first stencil clip of this frame has
    // to clear it.
    stencilCleared_ = false;
    // The children start from this default state; the stage's own matrix, alpha and content are
    // not drawn in.
    RenderState root;
    // The frame's drawing is one step: an object that a renderContent lets go of (its own, a sibling, a whole
    // branch) stays valid to the frame's end, so each walk hands its child on by reference, without a count of its
    // own, and each container's walk costs its guard's one hold of the container, nothing per child.
    lang::CallOut guard(stage, lang::neverDestroyed);
    guard.each(stage.childList(), [this, &root](DisplayObject& child) { renderObject(child, root); });
    // Nothing of this frame stays bound, so the driver can free what is deleted before the next one.
    for (GLuint a : enabledArrays_) KEEL_GL(glDisableVertexAttribArray(a));
    enabledArrays_.clear();
    for (GLenum unit = 0; unit < 8; ++unit) {
        KEEL_GL(glActiveTexture(GL_TEXTURE0 + unit));
        KEEL_GL(glBindTexture(GL_TEXTURE_2D, 0));
    }
    KEEL_GL(glActiveTexture(GL_TEXTURE0));
    KEEL_GL(glUseProgram(0));
    // The frame goes to the driver now. A headless window never really swaps, and until something flushes, the
    // driver keeps the storage of every buffer the draws orphaned: memory that grows for as long as the program
    // runs.
    KEEL_GL(glFlush());
}

// Applies the object's own matrix first and the parent's after it: a child at x = 10 under a
// parent scaled by 2 and moved to 100 lands at 120. Alpha multiplies down the tree. An invisible
// object ends its whole branch here.
void Renderer::renderObject(DisplayObject& object, const RenderState& parent) {
    if (!object.get_visible()) return;
    RenderState state;
    state.matrix = object.getLocalMatrix();
    state.matrix.concat(parent.matrix);
    state.alpha = parent.alpha * object.get_alpha();
    state.colorTransform = parent.colorTransform;
    state.colorTransform.concat(object.transform.colorTransform);
    // NORMAL means "take the parent's mode"; any other mode replaces the inherited one.
    state.blend = object.get_blendMode() != BlendMode::NORMAL ? object.get_blendMode() : parent.blend;
    // Looks at the object's own blend mode, not the inherited one. A child of an OVERLAY container
    // is drawn inside that container's layer with NORMAL, so it needs no layer of its own for it.
    if (!object.get_filters().empty() || needsBackdrop(object.get_blendMode())) {
        renderLayered(object, state);
        return;
    }

    auto scroll = object.get_scrollRect();
    // The clip covers the object's content and its children, and has to be gone before the next
    // sibling is drawn.
    if (scroll) pushClip(*scroll, state.matrix);
    object.renderContent(*this, state);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) renderChildren(*container, state);
    if (scroll) popClip();
}

void Renderer::renderChildren(DisplayObjectContainer& container, const RenderState& state) {
    lang::CallOut guard(container, lang::neverDestroyed);
    guard.each(container.childList(), [this, &state](DisplayObject& child) { renderObject(child, state); });
}

// Draws the object and its children into a layer, runs the filters from layer to layer and lays
// the result onto the enclosing target. Alpha and colour transform are already applied to the
// content inside, so the layer itself goes down with a default state; applying them there too
// would count them twice.
void Renderer::renderLayered(DisplayObject& object, RenderState state) {
    BlendMode mode = state.blend;
    state.blend = BlendMode::NORMAL;  // the object's blend mode joins the layer to the picture
    auto scroll = object.get_scrollRect();
    // Pushed before the layer begins, so the clip also bounds the filtered result: a blur does not
    // spill over the scroll rectangle.
    if (scroll) pushClip(*scroll, state.matrix);
    Layer* layer = beginLayer();
    object.renderContent(*this, state);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) renderChildren(*container, state);
    // The target is the outer one again, but the layer stays reserved until releaseLayer, since
    // its texture is still to be read.
    endLayer();
    // A copy, because the last entry may be taken off below without changing the object's own
    // list.
    auto filters = object.get_filters();
    // A shader filter at the end of the list draws straight onto the picture below (unless the blend mode
    // needs that picture as input): one full-stage pass fewer.
    std::shared_ptr<GraphicsShader> last;
    if (auto* shaderFilter = filters.empty() ? nullptr : dynamic_cast<const ShaderFilter*>(filters.back().get())) {
        if (shaderFilter->shader && !needsBackdrop(mode)) last = shaderFilter->shader, filters.pop_back();
    }
    for (const auto& filter : filters) {
        // A filter frees the layer it read and returns another, so the old pointer must not be
        // used again.
        if (filter) layer = applyFilter(*filter, layer);
    }
    // A filter pass leaves its own layer bound and the stencil test off; this goes back to the
    // enclosing target and its clips.
    bindTarget(nullptr, false);
    if (last) {
        drawLayer(last, *layer, mode);
    } else {
        compositeLayer(*layer, mode);
    }
    releaseLayer(layer);
    if (scroll) popClip();
}

// Sends all drawing to a cleared layer until endLayer. The layer goes onto `targets_` before
// bindTarget, which tells a drawing target from a filter pass by whether it is on top of that
// stack.
Renderer::Layer* Renderer::beginLayer() {
    Layer* layer = acquireLayer();
    // Clips around the layer apply when it is laid down; inside it only its own clips count.
    layer->savedStencilDepth = stencilDepth_;
    stencilDepth_ = 0;
    targets_.push_back(layer);
    bindTarget(layer, true);
    return layer;
}

// Takes a free layer or adds one, and allocates its storage anew if the size is not the stage's;
// after a resize, old layers are thus rebuilt as they come into use. The pixels may be old or
// undefined, so callers bind it with `clear` next.
Renderer::Layer* Renderer::acquireLayer() {
    Layer* layer = nullptr;
    if (!freeLayers_.empty()) {
        layer = freeLayers_.back();
        freeLayers_.pop_back();
    }
    if (!layer || layer->width != width_ || layer->height != height_) {
        if (!layer) {
            layers_.push_back(std::make_unique<Layer>());
            layer = layers_.back().get();
        }
        layer->framebuffer = keel::gl::makeFramebuffer();
        layer->texture = keel::gl::makeTexture();
        layer->stencil = keel::gl::makeRenderbuffer();
        layer->width = width_;
        layer->height = height_;
        KEEL_GL(glBindTexture(GL_TEXTURE_2D, layer->texture.get().id));
        KEEL_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        KEEL_GL(glBindRenderbuffer(GL_RENDERBUFFER, layer->stencil.get().id));
        // Depth testing is off throughout; the packed format is there for its stencil half.
        KEEL_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_));
        KEEL_GL(glBindFramebuffer(GL_FRAMEBUFFER, layer->framebuffer.get().id));
        KEEL_GL(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer->texture.get().id, 0));
        KEEL_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          layer->stencil.get().id));
    }
    return layer;
}

// Undoes beginLayer. The outer stencil depth is put back before bindTarget, because restoreStencil
// reads it there.
Renderer::Layer* Renderer::endLayer() {
    Layer* layer = targets_.back();
    targets_.pop_back();
    stencilDepth_ = layer->savedStencilDepth;
    bindTarget(nullptr, false);
    return layer;
}

// The layer keeps its storage for the next acquireLayer. Release it once, after the last read: the
// next pass may draw over it.
void Renderer::releaseLayer(Layer* layer) {
    freeLayers_.push_back(layer);
}

// A null `layer` stands for the innermost open layer, or the window when none is open.
void Renderer::bindTarget(Layer* layer, bool clear) {
    Layer* target = layer ? layer : (targets_.empty() ? nullptr : targets_.back());
    KEEL_GL(glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer.get().id : 0));
    if (clear) {
        // A cleared layer is cleared whole, whatever clip is in force.
        KEEL_GL(glDisable(GL_SCISSOR_TEST));
        KEEL_GL(glClearColor(0, 0, 0, 0));
        KEEL_GL(glClearStencil(0));
        KEEL_GL(glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
        applyScissor();
    }
    if (layer && layer != (targets_.empty() ? nullptr : targets_.back())) {
        KEEL_GL(glDisable(GL_STENCIL_TEST));  // a filter pass: no clip applies
    } else {
        restoreStencil();
    }
}

// Content passes where the stencil equals the number of stencil clips in force: under two nested
// clips, only pixels raised twice hold 2. KEEP in all three places stops content from changing the
// counts.
void Renderer::restoreStencil() {
    if (stencilDepth_ == 0) {
        KEEL_GL(glDisable(GL_STENCIL_TEST));
        return;
    }
    KEEL_GL(glEnable(GL_STENCIL_TEST));
    KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));
    KEEL_GL(glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP));
}

// Returns the layer holding the result, which is `source` itself when the filter has nothing to do
// or is of a kind not handled here. Each pass draws into a second layer, since a texture cannot be
// read while it is being drawn to, and then frees its input, so a long chain swaps between two
// layers.
Renderer::Layer* Renderer::applyFilter(const BitmapFilter& filter, Layer* source) {
    auto pass = [&](const std::shared_ptr<GraphicsShader>& shader, Layer* from) {
        Layer* to = acquireLayer();
        bindTarget(to, true);
        drawLayer(shader, *from, BlendMode::NORMAL);
        releaseLayer(from);
        return to;
    };
    if (auto* shaderFilter = dynamic_cast<const ShaderFilter*>(&filter)) {
        if (shaderFilter->shader) source = pass(shaderFilter->shader, source);
    } else if (auto* blur = dynamic_cast<const BlurFilter*>(&filter)) {
        const auto& shader = blurShader();
        // One round is a horizontal and a vertical pass, so quality 3 with both amounts above zero
        // makes six draws. Repeated box blurs come close to a Gaussian one. Quality 0 leaves the
        // picture as it is.
        int         passes = std::clamp(blur->quality, 0, 15);
        for (int i = 0; i < passes; ++i) {
            for (auto [amount, dx, dy] : {std::tuple{blur->blurX, 1.0, 0.0}, std::tuple{blur->blurY, 0.0, 1.0}}) {
                // Written as a negation so that NaN is skipped along with zero and negative
                // amounts.
                if (!(amount > 0)) continue;
                shader->setParameter("direction", std::vector<double>{dx, dy});
                // The amount is the width of the box and the radius half of it. An amount of 5
                // gives radius 2.5: five pixels count in full and one at each end by half, a total
                // weight of 6. The cap of 255 keeps the shader's loop within 128 pixels each side.
                shader->setParameter("radius", std::vector<double>{std::min(amount, 255.0) / 2});
                source = pass(shader, source);
            }
        }
    }
    return source;
}

// Draws a whole layer through `shader` as one quad of the stage's size onto the bound target.
// Graphics builds the batch with the shader's inputs; its textures, sizes and coordinates are then
// replaced by the layer's. The shader's `bitmap` input reads the layer, and an input named
// "backdrop" reads the given texture.
void Renderer::drawLayer(const std::shared_ptr<GraphicsShader>& shader, const Layer& layer, BlendMode blend,
                         GLuint backdrop) {
    Graphics g;
    g.beginShaderFill(shader);
    g.drawRect(0, 0, width_, height_);
    if (g.batches().empty()) return;
    GraphicsBatch batch = g.batches().back();
    // A copy of the fill, so the replacements below do not touch the one that the Graphics holds.
    auto          fill = std::make_shared<GraphicsFill>(*batch.fill);
    fill->textureWidth = width_;
    fill->textureHeight = height_;
    for (auto& input : fill->inputs) {
        if (input.input == shader->bitmap) input.texture = layer.texture.get().id;
        if (input.input->name == "backdrop") input.texture = backdrop;
        // The layer's texels fall one to a pixel, so NEAREST copies them exactly; without repeat,
        // a blur at one edge does not pick up the opposite one.
        input.filter = Context3DTextureFilter::NEAREST;
        input.repeat = false;
    }
    // Layers hold their rows from the bottom of the stage up.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A vertex starts with x, y, u, v. With no further attributes the stride is 4, so the third
    // vertex has its pair at 10 and 11.
    int         stride = fill->floatsPerVertex();
    for (int k = 0; k < 4; ++k) {
        batch.vertices[size_t(k) * stride + 2] = uv[k][0];
        batch.vertices[size_t(k) * stride + 3] = uv[k][1];
    }
    batch.fill = fill;
    batch.blend = blend;
    drawBatch(batch, RenderState());
}

// Expects the enclosing target to be bound with its clips: copyBackdrop reads that target and the
// draw then writes to it.
void Renderer::compositeLayer(const Layer& layer, BlendMode mode) {
    if (!needsBackdrop(mode)) {
        drawLayer(copyShader(), layer, mode);
        return;
    }
    copyBackdrop();
    const auto& shader = blendShader();
    shader->setParameter("mode", std::vector<int>{blendShaderMode(mode)});
    // The shader works out the whole result, so it replaces what is below.
    KEEL_GL(glDisable(GL_BLEND));
    // The mode passed on is NORMAL, because a mode that needs the backdrop would make drawBatch
    // open a layer and come back here.
    drawLayer(shader, layer, BlendMode::NORMAL, backdrop_.get().id);
    KEEL_GL(glEnable(GL_BLEND));
}

// Copies the picture drawn so far, since a shader cannot sample the target it draws to. The
// texture is kept and reallocated only when the stage's size changes. Its rows run bottom up like
// a layer's, so one set of texture coordinates serves both.
void Renderer::copyBackdrop() {
    if (!backdrop_) backdrop_ = keel::gl::makeTexture();
    KEEL_GL(glBindTexture(GL_TEXTURE_2D, backdrop_.get().id));
    if (backdropWidth_ != width_ || backdropHeight_ != height_) {
        KEEL_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        backdropWidth_ = width_, backdropHeight_ = height_;
    }
    KEEL_GL(glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_));
}

void Renderer::drawGraphics(const Graphics& graphics, const RenderState& state) {
    for (const auto& batch : graphics.batches()) {
        if (!batch.vector) {
            if (!clearsInstead(batch, state)) drawBatch(batch, state);
            continue;
        }
        // drawVector reads the blend mode from the state alone, so the batch's own mode is put in
        // there; drawBatch looks at the batch itself.
        RenderState own = state;
        own.blend = batch.blend.value_or(state.blend);
        drawVector(*batch.vector, own);
    }
}

// Rasterises the shapes into a bitmap cached in the chunk and draws that bitmap. The work is
// repeated only when the shapes, the size, the scale or rotation, or the position within a pixel
// change.
void Renderer::drawVector(VectorChunk& chunk, const RenderState& state) {
    Rectangle local = chunk.shapes.bounds();
    // Bounds that are flat in one direction only still go on; those with no extent at all are
    // dropped.
    if (local.isEmpty() && local.width == 0 && local.height == 0) return;
    // The texture covers the drawing's stage pixels (with a pixel of room for antialiased edges) and is drawn
    // unscaled at a whole-pixel position, so edges are as crisp as the rasteriser makes them.
    const Matrix&    m = state.matrix;
    constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();
    double           minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    // All four corners count, since under rotation or a mirrored scale any of them can be the
    // outermost.
    for (Point corner : {Point(local.x, local.y), Point(local.right(), local.y), Point(local.x, local.bottom()),
                         Point(local.right(), local.bottom())}) {
        Point p = m.transformPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // min and max pass over NaN, so corners that are all NaN leave the limits infinite and stop
    // here too. Such values could not be converted to int below.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return;
    // A drawing from 10.3 to 20.6 gets left = 9 and right = 22, a bitmap 13 pixels wide.
    double left = std::floor(minX) - 1, top = std::floor(minY) - 1;
    double right = std::ceil(maxX) + 1, bottom = std::ceil(maxY) + 1;
    // A drawing much larger than the stage is rasterised only where the stage shows it.
    constexpr double LARGEST = 4096;
    // On a stage 800 wide, a drawing from -3000 to 5000 is cut to -1 and 801, so 802 pixels
    // instead of over 8000. Being too large in one direction cuts both.
    if (right - left > LARGEST || bottom - top > LARGEST) {
        left = std::max(left, -1.0), top = std::max(top, -1.0);
        right = std::min(right, double(width_) + 1), bottom = std::min(bottom, double(height_) + 1);
    }
    // After the cut, a drawing that lies wholly off the stage has no width or height left.
    if (right <= left || bottom <= top) return;
    int                 w = int(right - left), h = int(bottom - top);
    // The place of the origin within the bitmap. Moving the object from x = 10.5 to 11.5 moves
    // `left` by 1 as well, so tx stays the same and the cached bitmap can be reused.
    double              tx = m.tx - left, ty = m.ty - top;
    VectorChunk::Cache& cache = chunk.cache;
    bool stale = !cache.bitmap || cache.version != chunk.version || cache.width != w || cache.height != h ||
                 cache.a != m.a || cache.b != m.b || cache.c != m.c || cache.d != m.d || cache.tx != tx ||
                 cache.ty != ty;
    if (stale) {
        if (!cache.bitmap || cache.width != w || cache.height != h) {
            cache.bitmap = lang::make<BitmapData>(w, h, true, 0);
        } else {
            // A bitmap of the same size is wiped to transparent and used again, or the old shapes
            // would show through.
            cache.bitmap->fillRect(cache.bitmap->get_rect(), 0);
        }
        DrawSettings settings;
        settings.matrix = Matrix(m.a, m.b, m.c, m.d, tx, ty);
        cache.bitmap->paint([&](const PixelSpan& target) { chunk.shapes.render(target, settings); });
        cache.a = m.a, cache.b = m.b, cache.c = m.c, cache.d = m.d, cache.tx = tx, cache.ty = ty;
        cache.width = w, cache.height = h, cache.version = chunk.version;
    }
    // The bitmap already contains scale and rotation, so only its position remains; alpha, colour
    // and blend mode still come from `state`.
    RenderState placed = state;
    placed.matrix = Matrix(1, 0, 0, 1, left, top);
    drawBitmap(cache.bitmap, false, placed);
}

// Returns true when the batch is dealt with and false when drawBatch has to draw it. Every
// condition has to hold, as a clear knows neither blending nor colour transforms.
bool Renderer::clearsInstead(const GraphicsBatch& batch, const RenderState& state) {
    // One opaque solid quad, axis-aligned, whose edges fall on whole pixels or outside the clip replaces the pixels
    // it covers exactly as a clear of them does, and a clear costs the rasteriser far less than a blended quad (a
    // camera fills its view so every frame).
    const GraphicsFill* fill = batch.fill.get();
    const Matrix&       m = state.matrix;
    // Sixteen floats are four vertices of x, y, u, v, so exactly one quad. A stencil clip rules
    // the clear out because glClear ignores the stencil test. Alpha is compared as a float, the
    // form in which drawBatch would pass it on.
    if (!fill || fill->kind != GraphicsFill::Kind::SOLID || !batch.quads || !fill->attributes.empty() ||
        batch.vertices.size() != 16 || fill->uniforms.size() != 1 || fill->uniforms[0].floats.size() != 4 ||
        fill->uniforms[0].floats[3] != 1 || stencilDepth_ > 0 ||
        batch.blend.value_or(state.blend) != BlendMode::NORMAL || hasColorChange(state.colorTransform) ||
        float(state.alpha * state.colorTransform.alphaMultiplier) != 1 || m.b != 0 || m.c != 0) {
        return false;
    }
    const float* v = batch.vertices.data();
    // The corners in drawing order: top left, top right, bottom right, bottom left.
    if (v[1] != v[5] || v[4] != v[8] || v[9] != v[13] || v[12] != v[0]) return false;
    Point     a = m.transformPoint({v[0], v[1]}), b = m.transformPoint({v[8], v[9]});
    Rectangle clip(0, 0, width_, height_);
    if (scissor_) clip = clip.intersection(*scissor_);
    // A negative scale mirrors the quad, so either corner can be the left or the top one.
    double left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // An edge on or beyond the clip's border may be fractional, as it is not seen. On a stage 800
    // wide, -0.5 to 800 qualifies, while a left edge at 10.5 does not.
    auto settled = [](double edge, bool beyond) { return beyond || (std::isfinite(edge) && std::floor(edge) == edge); };
    if (!settled(left, left <= clip.x) || !settled(right, right >= clip.right()) || !settled(top, top <= clip.y) ||
        !settled(bottom, bottom >= clip.bottom())) {
        return false;
    }
    Rectangle screen = clip.intersection(Rectangle(left, top, right - left, bottom - top));
    // Counted like the draw it replaces, even if the clip leaves no pixel of it.
    ++drawCalls_;
    if (screen.isEmpty()) return true;
    const std::vector<float>& color = fill->uniforms[0].floats;
    KEEL_GL(glEnable(GL_SCISSOR_TEST));
    KEEL_GL(glScissor(GLint(screen.x), GLint(height_ - screen.y - screen.height), GLsizei(screen.width),
                      GLsizei(screen.height)));
    // This clear colour need not be put back: render and bindTarget set their own before they
    // clear.
    KEEL_GL(glClearColor(color[0], color[1], color[2], 1));
    KEEL_GL(glClear(GL_COLOR_BUFFER_BIT));
    // The scissor was narrowed to the quad; this returns to the clip in force, or to none.
    applyScissor();
    return true;
}

// Wraps the bitmap in a single rectangle, one pixel to one local unit, so `state` alone decides
// where and how large it appears. A disposed or zero-width bitmap draws nothing.
void Renderer::drawBitmap(const std::shared_ptr<BitmapData>& bitmap, bool smoothing, const RenderState& state) {
    if (bitmap->isDisposed() || bitmap->get_width() == 0) return;
    Graphics g;
    Matrix   identity;
    g.beginBitmapFill(bitmap, &identity, false, smoothing);
    g.drawRect(0, 0, bitmap->get_width(), bitmap->get_height());
    drawGraphics(g, state);
}

// Turns one batch into one GL draw. Program, uniforms, textures, buffers, blending and culling are
// set each time; the target and the clips are used as they stand, so callers set those first.
void Renderer::drawBatch(const GraphicsBatch& batch, const RenderState& state) {
    const GraphicsFill& fill = *batch.fill;
    int                 vertexCount = batch.vertexCount();
    // Each quad of four vertices is two triangles: 8 vertices make 12 indices.
    int                 indexCount = batch.quads ? vertexCount / 4 * 6 : static_cast<int>(batch.indices.size());
    if (indexCount == 0) return;
    // Checked before any GL state changes: one input without pixels drops the whole batch. A ready
    // texture id, as drawLayer sets, needs no bitmap.
    for (const auto& input : fill.inputs) {
        if (input.texture) continue;
        if (!input.bitmap || input.bitmap->isDisposed() || input.bitmap->get_width() == 0) return;
    }
    if (BlendMode mode = batch.blend.value_or(state.blend); needsBackdrop(mode)) {
        // Drawn alone into a layer, then blended with the picture below.
        GraphicsBatch alone = batch;
        // With both modes NORMAL the inner call takes the plain path, so this goes one level deep
        // and no further.
        alone.blend = BlendMode::NORMAL;
        RenderState normal = state;
        normal.blend = BlendMode::NORMAL;
        Layer* layer = beginLayer();
        drawBatch(alone, normal);
        endLayer();
        compositeLayer(*layer, mode);
        releaseLayer(layer);
        return;
    }
    GraphicsShader& shader = *fill.shader;
    // Locations exist only in a linked program, so this comes before the lookups below.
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
    // Alpha and the colour values are constant vertex attributes: with the array at that location
    // disabled, GL gives the same value to every vertex.
    if (GLint at = location(shader, "dais_Alpha"); at >= 0) {
        KEEL_GL(glVertexAttrib1f(at, float(state.alpha * ct.alphaMultiplier)));
    }
    if (GLint at = location(shader, "dais_ColorMultiplier"); at >= 0) {
        // The fourth factor stays 1 because alphaMultiplier has already gone into dais_Alpha.
        KEEL_GL(glVertexAttrib4f(at, float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier), 1));
    }
    if (GLint at = location(shader, "dais_ColorOffset"); at >= 0) {
        KEEL_GL(glVertexAttrib4f(at, float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset),
                                 float(ct.alphaOffset)));
    }
    for (const auto& u : fill.uniforms) uploadUniform(*u.parameter, u.floats, u.ints);

    for (const auto& input : fill.inputs) {
        // For a sampler input `index` is the texture unit, not a location as it is for uniforms
        // and attributes.
        KEEL_GL(glActiveTexture(GL_TEXTURE0 + input.input->index));
        if (input.texture) {
            KEEL_GL(glBindTexture(GL_TEXTURE_2D, input.texture));
        } else {
            input.bitmap->texture();  // binds, uploading changed pixels
        }
        GLint filter = input.filter == Context3DTextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
        GLint wrap = input.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // GL keeps filter and wrap with the texture, not the unit, so they are set for each draw:
        // the same bitmap may have been drawn with other settings before.
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
        KEEL_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
    }

    // vertex arrays: position, texture coordinate, then the shader's own attributes
    KEEL_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get().id));
    // New storage for each batch spares the driver from waiting for earlier draws that still read
    // the old data.
    KEEL_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(float)), batch.vertices.data(),
                         GL_STREAM_DRAW));
    // A location left enabled would go on reading the vertex buffer in the previous shader's
    // layout, and would hide constant values such as dais_Alpha.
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
        // Moves on even if the shader has no location for the attribute, since its floats are in
        // each vertex all the same. Attributes of 1 and 3 components start at 4 and 5, and the
        // vertex ends at 8.
        offset += a.parameter->components;
    }

    applyBlend(batch.blend.value_or(state.blend));
    if (batch.culling == TriangleCulling::NONE) {
        KEEL_GL(glDisable(GL_CULL_FACE));
    } else {
        // The stage's y axis points down, so a clockwise triangle on screen is a back face in GL.
        KEEL_GL(glEnable(GL_CULL_FACE));
        KEEL_GL(glFrontFace(GL_CCW));
        // POSITIVE therefore drops triangles that run clockwise on screen, and any other mode
        // reaching this line drops the counter-clockwise ones.
        KEEL_GL(glCullFace(batch.culling == TriangleCulling::POSITIVE ? GL_BACK : GL_FRONT));
    }
    if (batch.quads) {
        // This binds the buffer only when it has to grow, so the bind below is needed in either
        // case.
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

// One index pattern fits all quad batches, so the buffer is shared and only grows, at least
// doubling: with room for 100, a request for 120 makes room for 200. Quad 1 gets 4, 5, 6 and 4, 6,
// 7, two triangles along one diagonal.
void Renderer::uploadQuadIndices(int quads) {
    if (quads <= quadIndexCapacity_) return;
    int                   capacity = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
    for (uint32_t q = 0; q < uint32_t(capacity); ++q) {
        uint32_t v = q * 4;
        uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, &indices[size_t{q} * 6]);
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
        // Source times target, plus the target where the source is transparent: an opaque 0.5 over
        // 0.8 gives 0.4.
        case BlendMode::MULTIPLY:
            src = GL_DST_COLOR;
            break;
        // Adds the source to what it leaves of the target: 0.5 over 0.8 gives 0.5 + 0.8 * 0.5 =
        // 0.9.
        case BlendMode::SCREEN:
            dst = GL_ONE_MINUS_SRC_COLOR;
            break;
        case BlendMode::SUBTRACT:
            // The target minus the source: 0.8 less 0.5 leaves 0.3, and results below zero end at
            // zero.
            equation = GL_FUNC_REVERSE_SUBTRACT, dst = GL_ONE;
            break;
        case BlendMode::LIGHTEN:
            equation = GL_MAX, dst = GL_ONE;
            break;
        case BlendMode::DARKEN:
            equation = GL_MIN, dst = GL_ONE;
            break;
        case BlendMode::ERASE:
            // Only the source's alpha counts: 0.25 takes away a quarter of what is below.
            src = GL_ZERO;
            break;
        case BlendMode::INVERT:
            // An opaque white source turns the target into 1 minus itself, so 0.8 becomes 0.2.
            src = GL_ONE_MINUS_DST_COLOR, dst = GL_ONE_MINUS_SRC_ALPHA;
            break;
        default:
            break;
    }
    KEEL_GL(glBlendEquation(equation));
    KEEL_GL(glBlendFunc(src, dst));
}

// Narrows drawing to `rect` until the matching popClip. Without rotation or skew the clip is a
// screen rectangle and the scissor does; otherwise its shape is counted into the stencil buffer.
void Renderer::pushClip(const Rectangle& rect, const Matrix& matrix) {
    // The clip rectangle lies at the scroll position in the object's scrolled space.
    Clip clip{false, scissor_, matrix, rect};
    if (matrix.b == 0 && matrix.c == 0) {
        Point     a = matrix.transformPoint({rect.x, rect.y});
        Point     b = matrix.transformPoint({rect.x + rect.width, rect.y + rect.height});
        // Both edges are rounded and the size is taken from the results, so clips that share an
        // edge leave no gap: 10.4 to 20.6 becomes 10 to 21, which is 11 wide.
        Rectangle screen(std::round(std::min(a.x, b.x)), std::round(std::min(a.y, b.y)), 0, 0);
        screen.width = std::round(std::max(a.x, b.x)) - screen.x;
        screen.height = std::round(std::max(a.y, b.y)) - screen.y;
        scissor_ = scissor_ ? scissor_->intersection(screen) : screen;
        // An empty clip stays in force as a zero rectangle that lets nothing through. Resetting
        // `scissor_` instead would mean no clip at all.
        if (scissor_->isEmpty()) scissor_ = Rectangle(0, 0, 0, 0);
        applyScissor();
    } else {
        clip.stencil = true;
        // Only the window needs this; bindTarget has cleared a layer's stencil when the layer
        // began.
        if (targets_.empty() && !stencilCleared_) clearStencil();
        // Drawn before the depth goes up, since the quad must pass the enclosing clips' test: at
        // depth 1, pixels inside both clips go from 1 to 2, and content then passes only at 2.
        drawStencilQuad(rect, matrix, GL_INCR);
        ++stencilDepth_;
        KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));
    }
    clips_.push_back(clip);
}

void Renderer::clearStencil() {
    // Only a frame that clips by the stencil clears it, before its first such clip: nothing else reads the depth
    // and stencil buffer, and clearing all of it every frame would cost a software rasteriser about as much as the
    // picture's own clear.
    KEEL_GL(glDisable(GL_SCISSOR_TEST));
    KEEL_GL(glClearStencil(0));
    KEEL_GL(glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    applyScissor();
    stencilCleared_ = true;
}

// Undoes the newest pushClip, so calls must nest and `clips_` must not be empty.
void Renderer::popClip() {
    Clip clip = clips_.back();
    clips_.pop_back();
    if (clip.stencil) {
        // Clips pushed later are gone by now, so the scissor is as it was at the push and the same
        // quad lowers the pixels it raised. The depth drops only afterwards, because those pixels
        // still hold the old count.
        drawStencilQuad(clip.rect, clip.matrix, GL_DECR);
        --stencilDepth_;
        KEEL_GL(glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF));
        if (stencilDepth_ == 0) KEEL_GL(glDisable(GL_STENCIL_TEST));
    } else {
        // The earlier rectangle was saved because an intersection cannot be undone.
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
    // GL counts rows from the bottom: on a stage 600 high, y = 100 with height 50 becomes 600 -
    // 100 - 50 = 450. Layers have the stage's size, so the same sum serves them.
    KEEL_GL(glScissor(GLint(scissor_->x), GLint(height_ - scissor_->y - scissor_->height), GLsizei(scissor_->width),
                      GLsizei(scissor_->height)));
}

// Raises or lowers the stencil count inside `rect` without touching the picture. The caller
// changes `stencilDepth_` and sets the test for the content that follows.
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
    for (const auto& batch : g.batches()) drawBatch(batch, state);  // drawn, never cleared: it writes the stencil
    --drawCalls_;                                                   // clip bookkeeping is not a draw of content
    // Both settings must go back: otherwise later content would keep changing the counts, and
    // neither draws nor clears would reach the colours.
    KEEL_GL(glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP));
    KEEL_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
}

}  // namespace dais
