#pragma once

namespace arc {

/// The kinds of draw item: quad batches and triangle batches.
enum class ArcDrawItemType { TILES, TRIANGLES };

}  // namespace arc
