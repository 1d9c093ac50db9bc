#pragma once

#include <string>

namespace arc {

/// How the cameras render: batches of quads and triangles drawn through the platform's vector graphics
/// (this program's way), or a bitmap buffer per camera.
enum class ArcRenderMethod { DRAW_TILES, BLITTING };

/// "ArcRenderMethod.DRAW_TILES" or "ArcRenderMethod.BLITTING".
std::string toString(ArcRenderMethod method);

}  // namespace arc
