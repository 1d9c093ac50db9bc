/*
 * Records drawing commands as an ordered list of batches, each either GPU geometry with a fill or
 * a chunk of vector shapes. Bitmap and shader fills produce vertices and indices, whereas
 * outlines, curves, gradients and most solid shapes go to the vector rasterizer. Every vector
 * command is recorded twice, in the complete vector drawing and in the chunk open at that point of
 * the order. A GPU batch closes the open chunk, so later vector shapes land above it. Line
 * segments under a GPU fill gather in a pending path, which has to be flushed before the fill
 * changes or another shape begins.
 */
#include "dais/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dais/display/BitmapData.h"
#include "dais/display/GraphicsShader.h"
#include "lang/Object.h"

namespace dais {
namespace {

// Offsets are on a 0..255 scale and are divided to match the colour's 0..1. Alpha is multiplied
// into the colour at the very end, after the colour transform, so the result is premultiplied:
// pure red at alpha 0.5 leaves as (0.5, 0, 0, 0.5).
const char* const COLOR_VERTEX = R"(attribute float dais_Alpha;
attribute vec4 dais_ColorMultiplier;
attribute vec4 dais_ColorOffset;
attribute vec4 dais_Position;
varying vec4 dais_Colorv;
uniform mat4 dais_Matrix;
uniform bool dais_HasColorTransform;
uniform vec4 fillColor;
void main(void) {
    vec4 color = fillColor;
    if (dais_HasColorTransform) {
        color = clamp(color * dais_ColorMultiplier + dais_ColorOffset / 255.0, 0.0, 1.0);
    }
    color.a *= dais_Alpha;
    dais_Colorv = vec4(color.rgb * color.a, color.a);
    gl_Position = dais_Matrix * dais_Position;
}
)";

// The colour arrives finished and premultiplied, so nothing may multiply it by alpha again.
const char* const COLOR_FRAGMENT = R"(varying vec4 dais_Colorv;
void main(void) {
    gl_FragColor = dais_Colorv;
}
)";

/// The shader of every plain fill alive: the fills and the renderers hold it, this only finds it. Once the last of
/// them lets it go a new one is made (its GL program stays linked, so nothing is compiled again).
std::shared_ptr<GraphicsShader> sharedShader(std::weak_ptr<GraphicsShader>& kept,
                                             std::shared_ptr<GraphicsShader> (*make)()) {
    auto shader = kept.lock();
    if (!shader) {
        shader = make();
        kept = shader;
    }
    return shader;
}

// Appends to whichever target is given, converting each value; true and false become 1 and 0 among
// the ints. A parameter without values adds nothing.
template <class T>
void copyValues(const std::shared_ptr<std::vector<T>>& from, std::vector<float>* floats, std::vector<int>* ints) {
    if (!from) return;
    for (const T& v : *from) {
        if (floats) floats->push_back(static_cast<float>(v));
        if (ints) ints->push_back(static_cast<int>(v));
    }
}

// Copies the values at the time the fill begins, so later writes to the shader's parameter do not
// change what has been drawn. The three casts stand for the value types a parameter may have, and
// one that does not match leaves the lists alone.
GraphicsFill::Uniform snapshot(const std::shared_ptr<ShaderParameterBase>& p) {
    GraphicsFill::Uniform u{p, {}, {}};
    if (auto d = std::dynamic_pointer_cast<ShaderParameter<double>>(p)) copyValues(d->value, &u.floats, nullptr);
    if (auto i = std::dynamic_pointer_cast<ShaderParameter<int>>(p)) copyValues(i->value, nullptr, &u.ints);
    if (auto b = std::dynamic_pointer_cast<ShaderParameter<bool>>(p)) copyValues(b->value, nullptr, &u.ints);
    return u;
}

std::shared_ptr<const GraphicsFill> solidFill(uint32_t color, double alpha) {
    auto fill = std::make_shared<GraphicsFill>();
    fill->kind = GraphicsFill::Kind::SOLID;
    fill->shader = Graphics::solidFillShader();
    GraphicsFill::Uniform u{fill->shader->findParameter("fillColor"), {}, {}};
    // The channels are scaled from 0..255 to 0..1, so 0xFF8000 becomes about (1, 0.502, 0). Alpha
    // is not multiplied in here, since the vertex shader does that. NaN is tested apart because
    // `clamp` would hand it through.
    u.floats = {float(((color >> 16) & 0xFF) / 255.0), float(((color >> 8) & 0xFF) / 255.0),
                float((color & 0xFF) / 255.0), float(std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0))};
    fill->uniforms.push_back(std::move(u));
    return fill;
}

// A fill matrix leads from bitmap pixels to the shape, but texture coordinates need the way back:
// with a matrix that doubles the size, the shape's point 20 reads pixel 10. No matrix counts as
// identity.
Matrix inverseOf(const Matrix* matrix) {
    Matrix m = matrix ? *matrix : Matrix();
    m.invert();
    return m;
}

}  // namespace

int GraphicsFill::floatsPerVertex() const {
    // Position and texture coordinates (x, y, u, v) come first in every vertex, then the fill's
    // attributes: a single one of four components makes 8 floats.
    int n = 4;
    for (const auto& a : attributes) n += a.parameter->components;
    return n;
}

void Graphics::clear() {
    batches_.clear();
    fill_.reset();
    vectorFill_.reset();
    line_.reset();
    blend_.reset();
    vector_.clear();
    chunk_.reset();
    // Pending points are dropped here, not flushed, so an unfinished path leaves no batch behind.
    path_.clear();
    pen_ = Point();
}

// The command runs twice, once on the complete drawing and once on the open chunk, so it must not
// use up or change what it captures. The version rises with each command, which marks the chunk's
// contents as changed.
template <class F>
void Graphics::vectorCommand(F command) {
    command(vector_);
    VectorChunk& chunk = openChunk();
    command(chunk.shapes);
    ++chunk.version;
}

// Returns the chunk that vector commands currently go to, and starts one if none is open. A new
// chunk joins the batch list at once, which fixes its place in the drawing order.
VectorChunk& Graphics::openChunk() {
    if (chunk_) return *chunk_;
    // A new chunk starts with the styles in force and the pen where it is.
    chunk_ = std::make_shared<VectorChunk>();
    VectorRasterizer& shapes = chunk_->shapes;
    if (line_) shapes.lineStyle(*line_);
    // A null result means either a gradient or no fill at all, and the branch after it tells these
    // apart.
    if (auto* solid = vectorFill_ ? std::get_if<VectorRasterizer::SolidFill>(&*vectorFill_) : nullptr) {
        shapes.beginFill(solid->color, solid->alpha);
    } else if (vectorFill_) {
        shapes.beginGradientFill(std::get<GradientFill>(*vectorFill_));
    }
    shapes.moveTo(pen_.x, pen_.y);
    GraphicsBatch batch;
    batch.vector = chunk_;
    batch.blend = blend_;
    batches_.push_back(std::move(batch));
    return *chunk_;
}

void Graphics::beginFill(uint32_t color, double alpha) {
    // Points gathered so far belong to the old fill and must become a batch before `fill_` is
    // replaced.
    flushPath();
    // The fill is kept in two forms, because a plain rectangle is drawn as a GPU quad and other
    // shapes go through the rasterizer.
    fill_ = solidFill(color, alpha);
    vectorFill_ = VectorRasterizer::SolidFill{color & 0xFFFFFF, alpha};
    vector_.beginFill(color, alpha);
    // Ends the fill in the old chunk and lets go of it, so the next vector command opens one that
    // starts with the new fill.
    if (chunk_) chunk_->shapes.endFill(), ++chunk_->version;
    chunk_.reset();
}

void Graphics::beginGradientFill(GradientType type, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix* matrix, SpreadMethod spread, InterpolationMethod interpolation,
                                 double focalPointRatio) {
    flushPath();
    // Gradients are drawn by the rasterizer alone. Without a GPU fill, every later shape takes the
    // vector way.
    fill_.reset();
    GradientFill gradient;
    gradient.type = type;
    // Bits above the 24 of the colour are cut off, since opacity comes from the separate alpha
    // list.
    for (uint32_t c : colors) gradient.colors.push_back(c & 0xFFFFFF);
    gradient.alphas = alphas;
    gradient.ratios = ratios;
    if (matrix) {
        gradient.matrix = *matrix;
    } else {
        // Sets the identity explicitly, so the result does not depend on the matrix a new
        // `GradientFill` starts with.
        gradient.matrix.setTo(1, 0, 0, 1, 0, 0);
    }
    gradient.spread = spread;
    gradient.interpolation = interpolation;
    gradient.focalPointRatio = focalPointRatio;
    vectorFill_ = gradient;
    vector_.beginGradientFill(gradient);
    if (chunk_) chunk_->shapes.endFill(), ++chunk_->version;
    chunk_.reset();
}

std::shared_ptr<GraphicsShader> Graphics::solidFillShader() {
    static std::weak_ptr<GraphicsShader> kept;
    return sharedShader(kept, [] { return lang::make<GraphicsShader>(COLOR_VERTEX, COLOR_FRAGMENT); });
}

std::shared_ptr<GraphicsShader> Graphics::bitmapFillShader() {
    static std::weak_ptr<GraphicsShader> kept;
    return sharedShader(kept, [] { return lang::make<GraphicsShader>(); });
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    // The old fill ends even when no bitmap is given, so shapes after a null bitmap are not
    // painted with the earlier fill.
    endFill();
    if (!bitmap) return;
    auto fill = std::make_shared<GraphicsFill>();
    fill->kind = GraphicsFill::Kind::BITMAP;
    fill->shader = Graphics::bitmapFillShader();
    fill->inputs.push_back({fill->shader->bitmap, bitmap,
                            smooth ? Context3DTextureFilter::LINEAR : Context3DTextureFilter::NEAREST, repeat});
    // Texture coordinates are found by sending a shape's point through this inverse and dividing
    // by the bitmap's size. The size is held to at least 1 below, so that the division is defined
    // for an empty bitmap.
    fill->uvMatrix = inverseOf(matrix);
    fill->textureWidth = std::max(bitmap->get_width(), 1);
    fill->textureHeight = std::max(bitmap->get_height(), 1);
    fill_ = fill;
}

void Graphics::beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const Matrix* matrix) {
    endFill();
    if (!shader) return;
    auto fill = std::make_shared<GraphicsFill>();
    fill->kind = GraphicsFill::Kind::SHADER;
    fill->shader = shader;
    for (const auto& p : shader->parameters()) {
        // Standard parameters are not part of the recorded fill, so they take no room in its
        // vertices.
        if (p->isStandard) continue;
        if (p->isUniform) {
            fill->uniforms.push_back(snapshot(p));
        } else if (auto d = std::dynamic_pointer_cast<ShaderParameter<double>>(p)) {
            // Unlike uniforms, an attribute keeps a pointer to its value list. The list is read as
            // vertices are added, so it must be filled by the time a shape is drawn.
            fill->attributes.push_back({d, d->value});
        }
    }
    for (const auto& input : shader->inputs()) {
        fill->inputs.push_back({input, input->input, input->filter, input->repeat});
        // Texture coordinates are measured against the shader's main bitmap; other inputs do not
        // influence the size.
        if (input == shader->bitmap && input->input) {
            fill->textureWidth = std::max(input->input->get_width(), 1);
            fill->textureHeight = std::max(input->input->get_height(), 1);
        }
    }
    fill->uvMatrix = inverseOf(matrix);
    fill_ = fill;
}

void Graphics::endFill() {
    // Must run while `fill_` is still set, because the pending path takes its texture matrix and
    // attributes from it.
    flushPath();
    fill_.reset();
    // Under a bitmap or shader fill the rasterizer was given no fill to end, so an open chunk
    // holding outlines may stay open.
    if (vectorFill_) {
        vector_.endFill();
        if (chunk_) chunk_->shapes.endFill(), ++chunk_->version;
        chunk_.reset();
    }
    vectorFill_.reset();
}

void Graphics::lineStyle(std::optional<double> thickness, uint32_t color, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    // No thickness, or NaN, means no line from here on, while 0 is a valid line and negative
    // values are raised to it. The style is remembered in `line_` so that chunks opened later can
    // start with it.
    if (!thickness || std::isnan(*thickness)) {
        line_.reset();
    } else {
        line_ = LineStyle{
            std::max(0.0, *thickness), color & 0xFFFFFF, alpha, pixelHinting, scaleMode, caps, joints, miterLimit};
    }
    vector_.lineStyle(thickness, color, alpha, pixelHinting, scaleMode, caps, joints, miterLimit);
    // A line change does not need a new chunk, since the rasterizer takes it between two shapes.
    // The fill and the running path carry on.
    if (chunk_) {
        chunk_->shapes.lineStyle(thickness, color, alpha, pixelHinting, scaleMode, caps, joints, miterLimit);
        ++chunk_->version;
    }
}

// True when segments have to be gathered as GPU polygons, which is the case for bitmap and shader
// fills but not for solid ones or gradients.
bool Graphics::gpuPath() const {
    return fill_ && fill_->kind != GraphicsFill::Kind::SOLID;
}

void Graphics::moveTo(double x, double y) {
    flushPath();
    // The pen is set before the command, so a chunk opened by it starts at the new point.
    pen_ = Point(x, y);
    vectorCommand([&](VectorRasterizer& r) { r.moveTo(x, y); });
}

void Graphics::lineTo(double x, double y) {
    Point to(x, y);
    if (gpuPath()) {
        // The pen's place is the first corner of a polygon, and it is added once, with the first
        // segment.
        if (path_.empty()) path_.push_back(pen_);
        path_.push_back(to);
    }
    // Under a GPU fill the rasterizer gets the segment just for its outline; without a line style
    // there is nothing for it to draw.
    if (!gpuPath() || line_) vectorCommand([&](VectorRasterizer& r) { r.lineTo(x, y); });
    // Moved last on purpose: if the command opens a chunk, that chunk begins at the old pen, where
    // this segment starts.
    pen_ = to;
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    // As in `lineTo`, the command comes before the pen moves, so a new chunk starts the curve at
    // its true beginning.
    vectorCommand([&](VectorRasterizer& r) { r.curveTo(controlX, controlY, anchorX, anchorY); });
    pen_ = Point(anchorX, anchorY);
}

void Graphics::cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double anchorX,
                            double anchorY) {
    vectorCommand(
        [&](VectorRasterizer& r) { r.cubicCurveTo(control1X, control1Y, control2X, control2Y, anchorX, anchorY); });
    pen_ = Point(anchorX, anchorY);
}

// Turns the gathered points into a fan of triangles around the first one. Fewer than three points
// enclose no area and are discarded.
void Graphics::flushPath() {
    if (fill_ && path_.size() >= 3) {
        GraphicsBatch& batch = batchFor(fill_, false, TriangleCulling::NONE);
        // The batch may already hold vertices of earlier shapes, so the indices start behind them:
        // five points after 8 vertices give (8, 9, 10), (8, 10, 11) and (8, 11, 12).
        auto           base = static_cast<uint32_t>(batch.vertexCount());
        int            count = static_cast<int>(path_.size());
        for (int i = 0; i < count; ++i) {
            Point uv = fill_->uvMatrix.transformPoint(path_[i]);
            addVertex(batch, path_[i].x, path_[i].y, uv.x / fill_->textureWidth, uv.y / fill_->textureHeight, i, count);
        }
        for (uint32_t i = 1; i + 1 < path_.size(); ++i)
            batch.indices.insert(batch.indices.end(), {base, base + i, base + i + 1});
    }
    path_.clear();
}

// Returns the batch to add geometry to. The reference points into `batches_` and is good until
// another batch is added.
GraphicsBatch& Graphics::batchFor(const std::shared_ptr<const GraphicsFill>& fill, bool quads,
                                  TriangleCulling culling) {
    // Vector drawing after this batch goes into a chunk of its own, so the order holds.
    chunk_.reset();
    if (!batches_.empty()) {
        GraphicsBatch& last = batches_.back();
        // Only the last batch may be extended, as adding to an earlier one would change the
        // drawing order. Fills are compared by pointer, so two `beginFill` calls with the same
        // colour still make two batches.
        if (last.fill == fill && last.blend == blend_ && last.quads == quads && last.culling == culling) return last;
    }
    GraphicsBatch batch;
    batch.fill = fill;
    batch.blend = blend_;
    batch.quads = quads;
    batch.culling = culling;
    batches_.push_back(std::move(batch));
    return batches_.back();
}

void Graphics::addVertex(GraphicsBatch& batch, double x, double y, double u, double v, int vertex, int vertexCount) {
    batch.vertices.insert(batch.vertices.end(), {float(x), float(y), float(u), float(v)});
    addAttributes(batch, 0, vertex, vertexCount);
}

// Appends a vertex's attribute values from attribute `from` onwards, so that a caller who has
// supplied the first ones can have the rest filled in.
void Graphics::addAttributes(GraphicsBatch& batch, size_t from, int vertex, int vertexCount) {
    const auto& attributes = batch.fill->attributes;
    for (size_t i = from; i < attributes.size(); ++i) {
        const auto& a = attributes[i];
        int         n = a.parameter->components;
        const auto* values = a.values.get();
        size_t      size = values ? values->size() : 0;
        for (int k = 0; k < n; ++k) {
            // Missing values are written as 0 and not left out, because every vertex must have the
            // same number of floats.
            double value = 0;
            // A list long enough for every vertex is read per vertex: with 4 vertices of 2
            // components, 8 values give vertex 3 the entries 6 and 7. A shorter list of at least 2
            // values gives its first two to all.
            if (size >= static_cast<size_t>(vertexCount) * n) {
                value = (*values)[static_cast<size_t>(vertex) * n + k];
            } else if (size >= static_cast<size_t>(n)) {
                value = (*values)[k];  // one element stands for every vertex
            }
            batch.vertices.push_back(static_cast<float>(value));
        }
    }
}

void Graphics::drawRect(double x, double y, double width, double height) {
    flushPath();
    bool gpuFill = fill_ && fill_->kind != GraphicsFill::Kind::SOLID;
    // The GPU quad is chosen for a solid fill only with no outline to draw and no chunk open. With
    // a chunk open the rectangle joins it, which saves splitting the vector drawing.
    bool plainSolid = fill_ && fill_->kind == GraphicsFill::Kind::SOLID && !line_ && !chunk_;
    if (!gpuFill && !plainSolid) {
        vectorCommand([&](VectorRasterizer& r) { r.drawRect(x, y, width, height); });
        pen_ = Point(x, y);
        return;
    }
    // A plain solid rectangle is a GPU quad (and part of the vector drawing for bitmaps); bitmap and shader fills
    // are GPU quads with their outline drawn over them.
    if (plainSolid) vector_.drawRect(x, y, width, height);
    Point          corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    GraphicsBatch& batch = batchFor(fill_, true, TriangleCulling::NONE);
    for (int k = 0; k < 4; ++k) {
        Point uv = fill_->uvMatrix.transformPoint(corners[k]);
        addVertex(batch, corners[k].x, corners[k].y, uv.x / fill_->textureWidth, uv.y / fill_->textureHeight, k, 4);
    }
    // The outline follows the quad so that it lies on top. Opening its chunk adds to `batches_`,
    // so `batch` must not be used after this line.
    if (gpuFill && line_) vectorCommand([&](VectorRasterizer& r) { r.drawRect(x, y, width, height); });
    pen_ = Point(x, y);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             std::optional<double> ellipseHeight) {
    flushPath();
    vectorCommand([&](VectorRasterizer& r) { r.drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight); });
    // Each shape leaves the pen at a fixed point: rectangles at their corner, circles and ellipses
    // at the middle of their right side. A chunk opened later starts from there.
    pen_ = Point(x, y);
}

void Graphics::drawCircle(double x, double y, double radius) {
    flushPath();
    vectorCommand([&](VectorRasterizer& r) { r.drawCircle(x, y, radius); });
    pen_ = Point(x + radius, y);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    flushPath();
    vectorCommand([&](VectorRasterizer& r) { r.drawEllipse(x, y, width, height); });
    pen_ = Point(x + width, y + height / 2);
}

// Joins the box of the complete vector drawing with the vertices of bitmap and shader batches,
// which the rasterizer does not know. Batches without a fill are vector chunks and belong to the
// first part.
Rectangle Graphics::bounds() const {
    constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();
    Rectangle        box = vector_.bounds();
    double           minX = UNBOUNDED, minY = UNBOUNDED, maxX = -UNBOUNDED, maxY = -UNBOUNDED;
    if (!box.isEmpty()) {
        minX = box.x;
        minY = box.y;
        maxX = box.right();
        maxY = box.bottom();
    }
    for (const auto& batch : batches_) {
        if (!batch.fill || batch.fill->kind == GraphicsFill::Kind::SOLID) continue;  // already in the vector box
        // Each vertex begins with x and y, so the loop steps by whole vertices and passes over
        // texture coordinates and attributes.
        int stride = batch.fill->floatsPerVertex();
        for (size_t i = 0; i + 1 < batch.vertices.size(); i += stride) {
            minX = std::min(minX, double(batch.vertices[i]));
            maxX = std::max(maxX, double(batch.vertices[i]));
            minY = std::min(minY, double(batch.vertices[i + 1]));
            maxY = std::max(maxY, double(batch.vertices[i + 1]));
        }
    }
    // The limits are still infinite and crossed when nothing was drawn.
    if (minX > maxX || minY > maxY) return Rectangle();
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<int>* indices,
                         const std::vector<double>* transforms) {
    if (!fill_) return;
    flushPath();
    size_t rectCount = rects.size() / 4;
    size_t count = indices ? indices->size() : rectCount;
    // The number of values decides their meaning: for 10 quads, 60 or more are full matrices, 20
    // to 59 are x and y offsets, and fewer are ignored. The longer form must be tested first,
    // since it satisfies the shorter test too.
    bool   full = transforms && transforms->size() >= count * 6;
    bool   offsets = !full && transforms && transforms->size() >= count * 2;
    // Counts quads that are skipped below as well, so that per-vertex attribute values keep their
    // places in the caller's list.
    int    vertexCount = static_cast<int>(count * 4);
    double tw = fill_->textureWidth, th = fill_->textureHeight;

    GraphicsBatch& batch = batchFor(fill_, true, TriangleCulling::NONE);
    batch.vertices.reserve(batch.vertices.size() + static_cast<size_t>(vertexCount) * fill_->floatsPerVertex());
    for (size_t i = 0; i < count; ++i) {
        // A negative index becomes a huge number in this cast and is caught by the range check.
        size_t r = indices ? static_cast<size_t>((*indices)[i]) : i;
        if (r >= rectCount) continue;  // an index past the rectangles draws nothing
        double rx = rects[r * 4], ry = rects[r * 4 + 1], rw = rects[r * 4 + 2], rh = rects[r * 4 + 3];
        Matrix m;
        if (full) {
            // Transforms follow the position in the list of quads, not the rectangle's number, so
            // one rectangle can be drawn many times in different places.
            const double* t = &(*transforms)[i * 6];
            m.setTo(t[0], t[1], t[2], t[3], t[4], t[5]);
        } else if (offsets) {
            m.translate((*transforms)[i * 2], (*transforms)[i * 2 + 1]);
        }
        // Corners start at 0 because a rectangle's x and y choose the part of the texture and not
        // the place: (32, 0, 16, 16) from a texture 64 wide covers u 0.5 to 0.75 and is drawn at
        // the transform's origin.
        const double cx[4] = {0, rw, rw, 0}, cy[4] = {0, 0, rh, rh};
        for (int k = 0; k < 4; ++k) {
            addVertex(batch, m.a * cx[k] + m.c * cy[k] + m.tx, m.b * cx[k] + m.d * cy[k] + m.ty, (rx + cx[k]) / tw,
                      (ry + cy[k]) / th, static_cast<int>(i * 4 + k), vertexCount);
        }
    }
}

// Takes finished vertices, each starting with x, y, u and v and followed by attribute values in
// the fill's order.
void Graphics::drawQuadVertices(const std::vector<float>& vertices, int floatsPerVertex) {
    if (!fill_ || floatsPerVertex < 4) return;
    flushPath();
    auto           given = static_cast<size_t>(floatsPerVertex);
    // Counts vertices, rounded down to a multiple of four: 10 vertices give 8, and the last two
    // are dropped.
    size_t         count = vertices.size() / given / 4 * 4;  // whole quads only
    GraphicsBatch& batch = batchFor(fill_, true, TriangleCulling::NONE);
    // With the same number of floats per vertex the data can be copied in one piece.
    if (floatsPerVertex == fill_->floatsPerVertex()) {
        batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.begin() + ptrdiff_t(count * given));
        return;
    }
    // Another layout: the given floats of whole attributes, then the rest from the attributes' own values.
    size_t kept = 4, attribute = 0;
    for (const auto& a : fill_->attributes) {
        // Stops at the first attribute that does not fit whole: 7 given floats with attributes of
        // 1 and 4 components keep 5, ignore the other two and take the second attribute from its
        // own values.
        if (kept + size_t(a.parameter->components) > given) break;
        kept += size_t(a.parameter->components);
        ++attribute;
    }
    for (size_t i = 0; i < count; ++i) {
        const float* v = vertices.data() + i * given;
        batch.vertices.insert(batch.vertices.end(), v, v + kept);
        addAttributes(batch, attribute, int(i), int(count));
    }
}

void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices,
                             const std::vector<double>* uvtData, TriangleCulling culling) {
    if (!fill_) return;
    flushPath();
    int count = static_cast<int>(vertices.size() / 2);
    int uvStride = 0;
    // Three values per vertex are recognised by the length of the list, and the third is not used.
    // With 4 vertices, 12 values mean a stride of 3 and 8 a stride of 2; a shorter list is ignored
    // and the fill's matrix supplies the coordinates.
    if (uvtData && uvtData->size() >= static_cast<size_t>(count) * 3 && uvtData->size() != size_t(count) * 2) {
        uvStride = 3;
    } else if (uvtData && uvtData->size() >= static_cast<size_t>(count) * 2) {
        uvStride = 2;
    }
    GraphicsBatch& batch = batchFor(fill_, false, culling);
    // The caller's indices count from 0 within this call and are shifted by the vertices already
    // in the batch.
    auto           base = static_cast<uint32_t>(batch.vertexCount());
    for (int i = 0; i < count; ++i) {
        double x = vertices[static_cast<size_t>(i) * 2], y = vertices[static_cast<size_t>(i) * 2 + 1], u = 0, v = 0;
        if (uvStride) {
            u = (*uvtData)[static_cast<size_t>(i) * uvStride];
            v = (*uvtData)[static_cast<size_t>(i) * uvStride + 1];
        } else {
            Point p = fill_->uvMatrix.transformPoint({x, y});
            u = p.x / fill_->textureWidth;
            v = p.y / fill_->textureHeight;
        }
        addVertex(batch, x, y, u, v, i, count);
    }
    if (indices) {
        for (size_t t = 0; t + 2 < indices->size(); t += 3) {
            const int* tri = &(*indices)[t];
            bool       valid =
                tri[0] >= 0 && tri[1] >= 0 && tri[2] >= 0 && tri[0] < count && tri[1] < count && tri[2] < count;
            if (!valid) continue;  // a triangle naming a missing vertex is left out
            batch.indices.insert(batch.indices.end(), {base + tri[0], base + tri[1], base + tri[2]});
        }
    } else {
        // Without indices every three vertices in a row form a triangle, and one or two left over
        // form none.
        for (int i = 0; i + 2 < count; i += 3)
            batch.indices.insert(batch.indices.end(), {base + i, base + i + 1, base + i + 2});
    }
}

// Takes effect through `batchFor`, which compares the mode and starts a new batch when it differs
// from that of the last one.
void Graphics::overrideBlendMode(std::optional<BlendMode> blendMode) {
    blend_ = blendMode;
}

}  // namespace dais
