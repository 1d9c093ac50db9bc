/*
 * Common ground of the draw batches: it lets go of the graphic and links, counts platform draws,
 * and ignores quads unless a kind overrides `addQuad`.
 */
#include "arc/graphics/tile/ArcDrawBaseItem.h"

#include "arc/graphics/ArcGraphic.h"
#include "dais/display/BitmapData.h"

namespace arc {

void ArcDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    next = nullptr;
}

void ArcDrawBaseItem::dispose() {
    graphics = nullptr;
    next = nullptr;
    type.reset();
}

void ArcDrawBaseItem::render(dais::Graphics&, bool) {
    ++drawCalls;
}

void ArcDrawBaseItem::addQuad(const std::shared_ptr<ArcFrame>&, const ArcMatrix&, const dais::ColorTransform*) {}

// Checked left to right, so the bitmap is only asked of a live graphic.
bool ArcDrawBaseItem::hasDrawableGraphic() const {
    return graphics && !graphics->isDestroyed() && graphics->get_bitmap() && !graphics->get_bitmap()->isDisposed();
}

}  // namespace arc
