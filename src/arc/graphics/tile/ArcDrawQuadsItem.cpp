/*
 * Turns frames into ready vertices and later draws them all with one shader fill. `addQuad` and
 * `addPlainQuad` append to the same vertex list, through `addRegion` or a shorter path of their
 * own, and `render` hands that list to the canvas unchanged. The colour flags decide how many
 * floats a vertex takes, so they and the graphic must be set before the first quad and stay put
 * until `reset`.
 */
#include "arc/graphics/tile/ArcDrawQuadsItem.h"

#include <algorithm>
#include <iterator>

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/geom/ColorTransform.h"

namespace arc {

void ArcDrawQuadsItem::construct() {
    type = ArcDrawItemType::TILES;
}

// Falls back to 1 for a missing or empty bitmap, so the divisions that make texture coordinates
// never divide by zero.
void ArcDrawQuadsItem::readTextureSize() {
    const auto& bitmap = graphics ? graphics->get_bitmap() : nullptr;
    _textureWidth = bitmap ? std::max(bitmap->get_width(), 1) : 1;
    _textureHeight = bitmap ? std::max(bitmap->get_height(), 1) : 1;
}

void ArcDrawQuadsItem::addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                               const dais::ColorTransform* transform) {
    addRegion(*frame->get_frame(), matrix, transform);
}

void ArcDrawQuadsItem::addRegion(const ArcRect& region, const dais::Matrix& matrix,
                                 const dais::ColorTransform* transform) {
    // An empty list marks the first quad since creation or `reset`, so a reused batch measures its
    // new graphic here and later quads skip the lookup.
    if (vertices.empty()) readTextureSize();
    double               rx = region.x, ry = region.y, rw = region.width, rh = region.height;
    const double         cx[4] = {0, rw, rw, 0}, cy[4] = {0, 0, rh, rh};
    float                alpha = float(transform ? transform->alphaMultiplier : 1.0);
    bool                 withColor = colored || hasColorOffsets;
    dais::ColorTransform none;
    const auto&          t = transform ? *transform : none;
    // The write pointer is taken only after the resize, which may move the storage. One quad adds
    // 4 * 5 = 20 floats, or 4 * 13 = 52 on a coloured item.
    size_t               at = vertices.size();
    vertices.resize(at + size_t(QUAD_VERTEX_COUNT) * floatsPerVertex());
    float* v = vertices.data() + at;
    for (int k = 0; k < QUAD_VERTEX_COUNT; ++k) {
        *v++ = float(matrix.a * cx[k] + matrix.c * cy[k] + matrix.tx);
        *v++ = float(matrix.b * cx[k] + matrix.d * cy[k] + matrix.ty);
        *v++ = float((rx + cx[k]) / _textureWidth);
        *v++ = float((ry + cy[k]) / _textureHeight);
        *v++ = alpha;
        // A plain vertex ends after its alpha. Writing more would put every later vertex out of
        // step with `floatsPerVertex()`.
        if (!withColor) continue;
        // The alpha multiplier travels as the alpha; the fourth multiplier stays 1 so it is not applied twice.
        const float colour[8] = {
            float(t.redMultiplier), float(t.greenMultiplier), float(t.blueMultiplier), 1,
            float(t.redOffset),     float(t.greenOffset),     float(t.blueOffset),     float(t.alphaOffset)};
        v = std::copy(colour, colour + 8, v);
    }
}

void ArcDrawQuadsItem::addPlainQuad(const ArcFrame& frame, double a, double d, double tx, double ty, double alpha) {
    // A coloured item needs 13 floats per vertex, so the five-float quad below must not be mixed
    // into it.
    if (colored || hasColorOffsets) {
        addColoredPlainQuad(frame, a, d, tx, ty, alpha);
        return;
    }
    if (vertices.empty()) readTextureSize();
    const ArcRect* region = frame.get_frame();
    double         rx = region->x, ry = region->y, rw = region->width, rh = region->height;
    // The same arithmetic as `addQuad` on that matrix, so both ways give the same pixels.
    double      left = a * 0 + tx, right = a * rw + tx, top = d * 0 + ty, bottom = d * rh + ty;
    // Texture coordinates stay with their corners, which is what mirrors a frame: with a = -1, tx
    // = 116 and width 16, left is 116 and right is 100, yet left still gets u0.
    float       u0 = float(rx / _textureWidth), u1 = float((rx + rw) / _textureWidth);
    float       v0 = float(ry / _textureHeight), v1 = float((ry + rh) / _textureHeight);
    float       l = float(left), r = float(right), t = float(top), b = float(bottom), al = float(alpha);
    const float quad[QUAD_VERTEX_COUNT * PLAIN_FLOATS] = {l, t, u0, v0, al, r, t, u1, v0, al,
                                                          r, b, u1, v1, al, l, b, u0, v1, al};
    vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
}

void ArcDrawQuadsItem::addColoredPlainQuad(const ArcFrame& frame, double a, double d, double tx, double ty,
                                           double alpha) {
    // A local transform is enough, because `addRegion` copies its numbers into the vertices and
    // keeps no pointer to it.
    dais::ColorTransform transform;
    transform.alphaMultiplier = alpha;
    addRegion(*frame.get_frame(), dais::Matrix(a, 0, 0, d, tx, ty), &transform);
}

void ArcDrawQuadsItem::render(dais::Graphics& canvas, bool cameraAntialiasing) {
    if (vertices.empty() || !hasDrawableGraphic()) return;
    std::shared_ptr<ArcGraphicsShader> fill = shader ? shader : graphics->shader;
    // Without a shader, or with one that has no bitmap parameter, nothing is drawn and the call
    // count stays as it was.
    if (!fill || !fill->bitmap) return;
    bool withColor = colored || hasColorOffsets;
    auto filter = cameraAntialiasing || antialiasing ? dais::Context3DTextureFilter::LINEAR
                                                     : dais::Context3DTextureFilter::NEAREST;
    fill->bitmap->input = graphics->get_bitmap();
    fill->bitmap->filter = filter;
    // Both flags are written on every render, since batches of one graphic can share its shader
    // and the last one may have left another value there.
    if (fill->hasTransform) setParameterValue(*fill->hasTransform, true);
    if (fill->hasColorTransform) setParameterValue(*fill->hasColorTransform, withColor);
    if (!withColor && fill->isStandard()) {
        // The standard shader without colour does no more than the lean one, which reads only an alpha per vertex.
        fill = fill->lean();
        // `lean()` can hand back a different shader with its own bitmap parameter, so the input
        // and filter are set again on it.
        fill->bitmap->input = graphics->get_bitmap();
        fill->bitmap->filter = filter;
    }
    canvas.overrideBlendMode(blend);
    canvas.beginShaderFill(fill);
    canvas.drawQuadVertices(vertices, floatsPerVertex());
    ArcDrawBaseItem::render(canvas, cameraAntialiasing);
}

void ArcDrawQuadsItem::reset() {
    ArcDrawBaseItem::reset();
    // A spent batch in the free list holds no shader: the taker sets its own.
    shader = nullptr;
    nextTyped = nullptr;
    // Clearing keeps the capacity, so the next use of this batch can fill without growing the
    // storage again.
    vertices.clear();
}

void ArcDrawQuadsItem::dispose() {
    ArcDrawBaseItem::dispose();
    nextTyped = nullptr;
    vertices.clear();
    vertices.shrink_to_fit();
}

// Creates the value list on first use and gives it one element if empty. In a longer list only
// element 0 changes.
void ArcDrawQuadsItem::setParameterValue(dais::ShaderParameter<bool>& parameter, bool value) {
    if (!parameter.value) parameter.value = std::make_shared<std::vector<bool>>();
    if (parameter.value->empty()) parameter.value->resize(1);
    (*parameter.value)[0] = value;
}

}  // namespace arc
