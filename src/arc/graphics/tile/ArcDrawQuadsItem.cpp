#include "arc/graphics/tile/ArcDrawQuadsItem.h"

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "arc/math/ArcMatrix.h"
#include "arc/math/ArcRect.h"
#include "dais/display/Graphics.h"
#include "dais/geom/ColorTransform.h"

namespace arc {

void ArcDrawQuadsItem::construct() {
    type = ArcDrawItemType::TILES;
    alphas = std::make_shared<std::vector<double>>();
}

void ArcDrawQuadsItem::addQuad(const std::shared_ptr<ArcFrame>& frame, const ArcMatrix& matrix,
                               const dais::ColorTransform* transform) {
    ArcRect* region = frame->get_frame();
    rects.insert(rects.end(), {region->x, region->y, region->width, region->height});
    transforms.insert(transforms.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas->insert(alphas->end(), QUAD_VERTEX_COUNT, alpha);
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers = std::make_shared<std::vector<double>>();
    if (!colorOffsets) colorOffsets = std::make_shared<std::vector<double>>();
    dais::ColorTransform none;
    const auto&          t = transform ? *transform : none;
    for (int vertex = 0; vertex < QUAD_VERTEX_COUNT; ++vertex) {
        // The alpha multiplier travels in `alphas`; the fourth multiplier stays 1 so it is not applied twice.
        colorMultipliers->insert(colorMultipliers->end(), {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, 1.0});
        colorOffsets->insert(colorOffsets->end(), {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset});
    }
}

void ArcDrawQuadsItem::render(dais::Graphics& canvas, bool cameraAntialiasing) {
    if (rects.empty() || !hasDrawableGraphic()) return;
    std::shared_ptr<ArcGraphicsShader> fill = shader ? shader : graphics->shader;
    if (!fill || !fill->bitmap) return;
    fill->bitmap->input = graphics->get_bitmap();
    fill->bitmap->filter = cameraAntialiasing || antialiasing ? dais::Context3DTextureFilter::LINEAR
                                                              : dais::Context3DTextureFilter::NEAREST;
    bool withColor = colored || hasColorOffsets;
    if (fill->alpha) fill->alpha->value = alphas;
    if (withColor && fill->colorMultiplier) fill->colorMultiplier->value = colorMultipliers;
    if (withColor && fill->colorOffset) fill->colorOffset->value = colorOffsets;
    if (fill->hasTransform) setParameterValue(*fill->hasTransform, true);
    if (fill->hasColorTransform) setParameterValue(*fill->hasColorTransform, withColor);
    canvas.overrideBlendMode(blend);
    canvas.beginShaderFill(fill);
    canvas.drawQuads(rects, nullptr, &transforms);
    ArcDrawBaseItem::render(canvas, cameraAntialiasing);
}

void ArcDrawQuadsItem::reset() {
    ArcDrawBaseItem::reset();
    nextTyped = nullptr;
    rects.clear();
    transforms.clear();
    if (alphas) alphas->clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

void ArcDrawQuadsItem::dispose() {
    ArcDrawBaseItem::dispose();
    nextTyped = nullptr;
    rects.clear();
    transforms.clear();
    alphas = nullptr;
    colorMultipliers = nullptr;
    colorOffsets = nullptr;
}

void ArcDrawQuadsItem::setParameterValue(dais::ShaderParameter<bool>& parameter, bool value) {
    if (!parameter.value) parameter.value = std::make_shared<std::vector<bool>>();
    if (parameter.value->empty()) parameter.value->resize(1);
    (*parameter.value)[0] = value;
}

}  // namespace arc
