/*
 * Fills a span format from optional arguments; the colour loses its top byte, so 0xFF336699 is
 * stored as 0x336699.
 */
#include "arc/text/ArcTextFormat.h"

namespace arc {

void ArcTextFormat::construct(std::optional<uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                              std::optional<uint32_t> borderColor_) {
    borderColor = borderColor_.value_or(0x00000000);
    if (fontColor) format.color = *fontColor & 0xFFFFFF;
    format.bold = bold;
    format.italic = italic;
}

}  // namespace arc
