#pragma once

namespace arc {

/// How a text is bordered: not at all, by copies toward the lower right, by eight copies around it per step, or by
/// the four diagonal copies per step.
enum class ArcTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

}  // namespace arc
