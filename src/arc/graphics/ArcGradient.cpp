/*
 * Renders linear gradients by filling a rectangle in a temporary shape and drawing that shape into
 * a new bitmap. The colour list, the sprite and both overlays start from that one bitmap method,
 * which takes its box, alphas and ratios from createGradientMatrix. Sizes are checked before
 * anything is allocated. No state is kept between calls, and the overlays free their temporary
 * gradient once it has been laid over the target.
 */
#include "arc/graphics/ArcGradient.h"

#include <cmath>

#include "arc/ArcSprite.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Shape.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Object.h"

namespace arc {

namespace {

// Zero passes as a width or height because the bitmap method raises it to 1 afterwards.
void checkSizes(int width, int height, int chunkSize) {
    if (width < 0 || height < 0) throw lang::Error("ArcGradient: width and height cannot be negative");
    if (chunkSize < 1) throw lang::Error("ArcGradient: chunk size must be at least 1");
}

// The step is cut to a whole number, so the last ratio is set to 255 outright. Five colours give a
// step of 63 and the ratios 0, 63, 126, 189, 255; a fifth multiple would have stopped at 252.
// Counts up to 2 return early, which also keeps count - 1 from being zero or wrapping around.
std::vector<int> ratios(size_t count) {
    if (count <= 2) return {0, 255};
    int              step = lang::num::toInt(255.0 / double(count - 1));
    std::vector<int> result;
    for (size_t i = 0; i + 1 < count; ++i) result.push_back(int(i) * step);
    result.push_back(255);
    return result;
}

}  // namespace

ArcGradientMatrix ArcGradient::createGradientMatrix(int width, int height, const std::vector<uint32_t>& colors,
                                                    int chunkSize, int rotation) {
    checkSizes(width, height, chunkSize);
    ArcGradientMatrix gradient;
    // The box is measured in rendered rows, not final ones: a height of 100 with chunks of 10
    // gives a box 10 high. The angle is converted from degrees to radians.
    gradient.matrix.createGradientBox(width, double(height) / chunkSize, M_PI / 180 * rotation, 0, 0);
    for (uint32_t color : colors) gradient.alpha.push_back(((color >> 24) & 0xFF) / 255.0);
    gradient.ratio = ratios(colors.size());
    return gradient;
}

std::vector<uint32_t> ArcGradient::createGradientArray(int width, int height, const std::vector<uint32_t>& colors,
                                                       int chunkSize, int rotation, bool interpolate) {
    auto                  bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    std::vector<uint32_t> result;
    // The height is read from the bitmap, so a requested height of 0 still yields one colour. With
    // chunks, a colour repeats for the rows of its band.
    for (int y = 0; y < bitmap->get_height(); ++y) result.push_back(bitmap->getPixel32(0, y));
    return result;
}

std::shared_ptr<ArcSprite> ArcGradient::createGradientArcSprite(int width, int height,
                                                                const std::vector<uint32_t>& colors, int chunkSize,
                                                                int rotation, bool interpolate) {
    auto sprite = lang::make<ArcSprite>();
    sprite->set_pixels(createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate));
    return sprite;
}

std::shared_ptr<dais::BitmapData> ArcGradient::createGradientBitmapData(int width, int height,
                                                                        const std::vector<uint32_t>& colors,
                                                                        int chunkSize, int rotation, bool interpolate) {
    checkSizes(width, height, chunkSize);
    // This comes after the check, so a negative size is refused instead of being raised to 1.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    ArcGradientMatrix   gradient = createGradientMatrix(width, height, colors, chunkSize, rotation);
    std::vector<double> ratios(gradient.ratio.begin(), gradient.ratio.end());
    auto                shape = lang::make<dais::Shape>();
    const auto&         graphics = shape->get_graphics();
    graphics->beginGradientFill(
        dais::GradientType::LINEAR, colors, gradient.alpha, ratios, &gradient.matrix, dais::SpreadMethod::PAD,
        interpolate ? dais::InterpolationMethod::RGB : dais::InterpolationMethod::LINEAR_RGB, 0);
    graphics->drawRect(0, 0, width, double(height) / chunkSize);

    auto result = lang::make<dais::BitmapData>(width, height, true, 0u);
    // Without chunks the shape is already at its final size and needs no intermediate bitmap.
    if (chunkSize == 1) {
        result->draw(*shape, nullptr);
        return result;
    }
    // Partial rows are dropped: a height of 25 with chunks of 10 gives 2 rows, which stretch to 20
    // and leave the bottom 5 transparent.
    int rows = lang::num::toInt(double(height) / chunkSize);
    // A chunk taller than the bitmap leaves no row to render: the result stays transparent.
    if (rows < 1) return result;
    auto small = lang::make<dais::BitmapData>(width, rows, true, 0u);
    small->draw(*shape, nullptr);
    dais::Matrix stretch;
    stretch.scale(1, chunkSize);
    result->draw(*small, &stretch, nullptr, nullptr, false);
    return result;
}

ArcSprite* ArcGradient::overlayGradientOnArcSprite(ArcSprite* dest, int width, int height,
                                                   const std::vector<uint32_t>& colors, int destX, int destY,
                                                   int chunkSize, int rotation, bool interpolate) {
    // The gradient is rendered at the reduced size rather than cropped, so its whole colour run
    // still fits. A 200-high gradient on a 100-high sprite runs through its colours in 100 rows.
    // The position plays no part in the limit.
    if (dest->get_width() < width) width = lang::num::toInt(dest->get_width());
    if (dest->get_height() < height) height = lang::num::toInt(dest->get_height());
    auto source = createGradientArcSprite(width, height, colors, chunkSize, rotation, interpolate);
    dest->stamp(source.get(), destX, destY);
    source->destroy();
    return dest;
}

dais::BitmapData& ArcGradient::overlayGradientOnBitmapData(dais::BitmapData& dest, int width, int height,
                                                           const std::vector<uint32_t>& colors, int destX, int destY,
                                                           int chunkSize, int rotation, bool interpolate) {
    width = std::min(width, dest.get_width());
    height = std::min(height, dest.get_height());
    auto source = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    // The final true merges by alpha, so translucent colours let the old pixels show through. The
    // source can be disposed of only after this copy.
    dest.copyPixels(*source, source->get_rect(), dais::Point(destX, destY), nullptr, nullptr, true);
    source->dispose();
    return dest;
}

}  // namespace arc
