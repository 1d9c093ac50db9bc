/*
 * Draws a shared picture through the renderer and reports its size as the content bounds.
 */
#include "dais/display/Bitmap.h"

#include "dais/display/BitmapData.h"
#include "dais/display/Renderer.h"

namespace dais {

void Bitmap::construct(std::shared_ptr<BitmapData> bitmapData, bool smoothing) {
    bitmapData_ = std::move(bitmapData);
    smoothing_ = smoothing;
}

void Bitmap::renderContent(Renderer& renderer, const RenderState& state) {
    if (bitmapData_) renderer.drawBitmap(bitmapData_, smoothing_, state);
}

}  // namespace dais

namespace dais {

Rectangle Bitmap::contentBounds() {
    // A missing or disposed picture gives an empty rectangle, so its pixels' size is not asked
    // for.
    if (!bitmapData_ || bitmapData_->isDisposed()) return {};
    return bitmapData_->get_rect();
}

}  // namespace dais
