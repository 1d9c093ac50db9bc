/*
 * Draws only the sprite's own graphics here; its children are not touched.
 */
#include "dais/display/Sprite.h"

#include "dais/display/Renderer.h"

namespace dais {

void Sprite::renderContent(Renderer& renderer, const RenderState& state) {
    renderer.drawGraphics(*graphics_, state);
}

}  // namespace dais
