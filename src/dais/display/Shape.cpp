/*
 * Passes the shape's graphics and inherited drawing state to the renderer.
 */
#include "dais/display/Shape.h"

#include "dais/display/Renderer.h"

namespace dais {

void Shape::renderContent(Renderer& renderer, const RenderState& state) {
    renderer.drawGraphics(*graphics_, state);
}

}  // namespace dais
