/*
 * Draws the built-in arrow pixel by pixel from a polygon.
 */
#include "arc/input/mouse/GraphicCursor.h"

#include <array>
#include <utility>

namespace arc {
namespace {

// The arrow's outline in pixel-corner coordinates; the tip sits just above pixel (0, 0) so that pixel alone is the
// top row.
constexpr std::array<std::pair<double, double>, 7> kArrow = {
    {{0, -1}, {0, 27}, {6, 21}, {11, 31}, {15, 29}, {10, 19.5}, {19, 19.5}}};

// Counts outline crossings to the right of the point; an odd count means inside. Level edges fail
// the first test, so the division never meets a zero height.
bool insideArrow(double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = kArrow.size() - 1; i < kArrow.size(); j = i++) {
        auto [xi, yi] = kArrow[i];
        auto [xj, yj] = kArrow[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

bool covered(int x, int y) {
    // Tests the pixel's centre: for (0, 0) that is (0.5, 0.5), left of the slanted edge at about x
    // = 1.39, while (1, 0) at 1.5 falls outside.
    return x >= 0 && y >= 0 && insideArrow(x + 0.5, y + 0.5);
}

}  // namespace

void GraphicCursor::construct() {
    BitmapData::construct(WIDTH, HEIGHT, true, 0x00000000);
    constexpr uint32_t kOutline = 0xFF101018;
    constexpr uint32_t kFill = 0xFFF4F4F0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (!covered(x, y)) continue;
            bool edge = !covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1);
            setPixel32(x, y, edge ? kOutline : kFill);
        }
    }
}

}  // namespace arc
