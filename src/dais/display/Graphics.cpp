#include "dais/display/Graphics.h"

#include <cmath>

#include "arc/lang/Object.h"
#include "dais/display/BitmapData.h"
#include "dais/display/GraphicsShader.h"

namespace dais {
namespace {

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

const char* const COLOR_FRAGMENT = R"(varying vec4 dais_Colorv;
void main(void) {
    gl_FragColor = dais_Colorv;
}
)";

/// Shaders of the plain fills, made once; they live as long as the process (their programs with the context).
std::shared_ptr<GraphicsShader> colorShader() {
    static auto* shader = new std::shared_ptr<GraphicsShader>([] {
        std::shared_ptr<GraphicsShader> s(arc::make<GraphicsShader>());
        s->glVertexSource = COLOR_VERTEX;
        s->glFragmentSource = COLOR_FRAGMENT;
        s->construct();
        return s;
    }());
    return *shader;
}

std::shared_ptr<GraphicsShader> bitmapShader() {
    static auto* shader = new std::shared_ptr<GraphicsShader>(arc::make<GraphicsShader>());
    return *shader;
}

template <class T>
void copyValues(const std::shared_ptr<std::vector<T>>& from, std::vector<float>* floats, std::vector<int>* ints) {
    if (!from) return;
    for (const T& v : *from) {
        if (floats) floats->push_back(static_cast<float>(v));
        if (ints) ints->push_back(static_cast<int>(v));
    }
}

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
    fill->shader = colorShader();
    GraphicsFill::Uniform u{fill->shader->findParameter("fillColor"), {}, {}};
    u.floats = {float(((color >> 16) & 0xFF) / 255.0), float(((color >> 8) & 0xFF) / 255.0),
                float((color & 0xFF) / 255.0), float(std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0))};
    fill->uniforms.push_back(std::move(u));
    return fill;
}

Matrix inverseOf(const Matrix* matrix) {
    Matrix m = matrix ? *matrix : Matrix();
    m.invert();
    return m;
}

}  // namespace

int GraphicsFill::floatsPerVertex() const {
    int n = 4;
    for (const auto& a : attributes) n += a.parameter->components;
    return n;
}

void Graphics::clear() {
    batches_.clear();
    fill_.reset();
    line_.reset();
    blend_.reset();
    path_.clear();
    pen_ = Point();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    flushPath();
    fill_ = solidFill(color, alpha);
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    flushPath();
    fill_.reset();
    if (!bitmap) return;
    auto fill = std::make_shared<GraphicsFill>();
    fill->kind = GraphicsFill::Kind::BITMAP;
    fill->shader = bitmapShader();
    fill->inputs.push_back({fill->shader->bitmap, bitmap,
                            smooth ? Context3DTextureFilter::LINEAR : Context3DTextureFilter::NEAREST, repeat});
    fill->uvMatrix = inverseOf(matrix);
    fill->textureWidth = std::max(bitmap->get_width(), 1);
    fill->textureHeight = std::max(bitmap->get_height(), 1);
    fill_ = fill;
}

void Graphics::beginShaderFill(const std::shared_ptr<GraphicsShader>& shader, const Matrix* matrix) {
    flushPath();
    fill_.reset();
    if (!shader) return;
    auto fill = std::make_shared<GraphicsFill>();
    fill->kind = GraphicsFill::Kind::SHADER;
    fill->shader = shader;
    for (const auto& p : shader->parameters()) {
        if (p->isStandard) continue;
        if (p->isUniform) {
            fill->uniforms.push_back(snapshot(p));
        } else if (auto d = std::dynamic_pointer_cast<ShaderParameter<double>>(p)) {
            fill->attributes.push_back({d, d->value});
        }
    }
    for (const auto& input : shader->inputs()) {
        fill->inputs.push_back({input, input->input, input->filter, input->repeat});
        if (input == shader->bitmap && input->input) {
            fill->textureWidth = std::max(input->input->get_width(), 1);
            fill->textureHeight = std::max(input->input->get_height(), 1);
        }
    }
    fill->uvMatrix = inverseOf(matrix);
    fill_ = fill;
}

void Graphics::endFill() {
    flushPath();
    fill_.reset();
}

void Graphics::lineStyle(std::optional<double> thickness, uint32_t color, double alpha) {
    if (!thickness || std::isnan(*thickness)) {
        line_.reset();
        return;
    }
    line_ = solidFill(color, alpha);
    lineThickness_ = std::max(*thickness, 1.0);  // hairlines still show one pixel
}

void Graphics::moveTo(double x, double y) {
    flushPath();
    pen_ = Point(x, y);
}

void Graphics::lineTo(double x, double y) {
    Point to(x, y);
    if (fill_) {
        if (path_.empty()) path_.push_back(pen_);
        path_.push_back(to);
    }
    if (line_) {
        double dx = to.x - pen_.x, dy = to.y - pen_.y, length = std::hypot(dx, dy);
        if (length > 0) {
            double nx = -dy / length * lineThickness_ / 2, ny = dx / length * lineThickness_ / 2;
            Point  corners[4] = {
                 {pen_.x + nx, pen_.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {pen_.x - nx, pen_.y - ny}};
            solidQuad(line_, corners);
        }
    }
    pen_ = to;
}

void Graphics::flushPath() {
    if (fill_ && path_.size() >= 3) {
        GraphicsBatch& batch = batchFor(fill_, false, TriangleCulling::NONE);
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

GraphicsBatch& Graphics::batchFor(const std::shared_ptr<const GraphicsFill>& fill, bool quads,
                                  TriangleCulling culling) {
    if (!batches_.empty()) {
        GraphicsBatch& last = batches_.back();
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
    for (const auto& a : batch.fill->attributes) {
        int         n = a.parameter->components;
        const auto* values = a.values.get();
        size_t      size = values ? values->size() : 0;
        for (int k = 0; k < n; ++k) {
            double value = 0;
            if (size >= static_cast<size_t>(vertexCount) * n) {
                value = (*values)[static_cast<size_t>(vertex) * n + k];
            } else if (size >= static_cast<size_t>(n)) {
                value = (*values)[k];  // one element stands for every vertex
            }
            batch.vertices.push_back(static_cast<float>(value));
        }
    }
}

void Graphics::solidQuad(const std::shared_ptr<const GraphicsFill>& fill, const Point corners[4]) {
    GraphicsBatch& batch = batchFor(fill, true, TriangleCulling::NONE);
    for (int k = 0; k < 4; ++k) addVertex(batch, corners[k].x, corners[k].y, 0, 0, k, 4);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!fill_) return;
    flushPath();
    Point          corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    GraphicsBatch& batch = batchFor(fill_, true, TriangleCulling::NONE);
    for (int k = 0; k < 4; ++k) {
        Point uv = fill_->uvMatrix.transformPoint(corners[k]);
        addVertex(batch, corners[k].x, corners[k].y, uv.x / fill_->textureWidth, uv.y / fill_->textureHeight, k, 4);
    }
}

void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<int>* indices,
                         const std::vector<double>* transforms) {
    if (!fill_) return;
    flushPath();
    size_t rectCount = rects.size() / 4;
    size_t count = indices ? indices->size() : rectCount;
    bool   full = transforms && transforms->size() >= count * 6;
    bool   offsets = !full && transforms && transforms->size() >= count * 2;
    int    vertexCount = static_cast<int>(count * 4);
    double tw = fill_->textureWidth, th = fill_->textureHeight;

    GraphicsBatch& batch = batchFor(fill_, true, TriangleCulling::NONE);
    batch.vertices.reserve(batch.vertices.size() + static_cast<size_t>(vertexCount) * fill_->floatsPerVertex());
    for (size_t i = 0; i < count; ++i) {
        size_t r = indices ? static_cast<size_t>((*indices)[i]) : i;
        if (r >= rectCount) continue;  // an index past the rectangles draws nothing
        double rx = rects[r * 4], ry = rects[r * 4 + 1], rw = rects[r * 4 + 2], rh = rects[r * 4 + 3];
        Matrix m;
        if (full) {
            const double* t = &(*transforms)[i * 6];
            m.setTo(t[0], t[1], t[2], t[3], t[4], t[5]);
        } else if (offsets) {
            m.translate((*transforms)[i * 2], (*transforms)[i * 2 + 1]);
        }
        const double cx[4] = {0, rw, rw, 0}, cy[4] = {0, 0, rh, rh};
        for (int k = 0; k < 4; ++k) {
            addVertex(batch, m.a * cx[k] + m.c * cy[k] + m.tx, m.b * cx[k] + m.d * cy[k] + m.ty, (rx + cx[k]) / tw,
                      (ry + cy[k]) / th, static_cast<int>(i * 4 + k), vertexCount);
        }
    }
}

void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices,
                             const std::vector<double>* uvtData, TriangleCulling culling) {
    if (!fill_) return;
    flushPath();
    int count = static_cast<int>(vertices.size() / 2);
    int uvStride = 0;
    if (uvtData && uvtData->size() >= static_cast<size_t>(count) * 3 && uvtData->size() != size_t(count) * 2) {
        uvStride = 3;
    } else if (uvtData && uvtData->size() >= static_cast<size_t>(count) * 2) {
        uvStride = 2;
    }
    GraphicsBatch& batch = batchFor(fill_, false, culling);
    auto           base = static_cast<uint32_t>(batch.vertexCount());
    for (int i = 0; i < count; ++i) {
        double x = vertices[i * 2], y = vertices[i * 2 + 1], u = 0, v = 0;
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
        for (int i = 0; i + 2 < count; i += 3)
            batch.indices.insert(batch.indices.end(), {base + i, base + i + 1, base + i + 2});
    }
}

void Graphics::overrideBlendMode(std::optional<BlendMode> blendMode) {
    blend_ = blendMode;
}

}  // namespace dais
