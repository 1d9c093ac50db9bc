/*
 * Names a render method as text; anything but DRAW_TILES reads as BLITTING.
 */
#include "arc/ArcRenderMethod.h"

namespace arc {

std::string toString(ArcRenderMethod method) {
    return method == ArcRenderMethod::DRAW_TILES ? "ArcRenderMethod.DRAW_TILES" : "ArcRenderMethod.BLITTING";
}

}  // namespace arc
