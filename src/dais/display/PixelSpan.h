#pragma once

#include <cstdint>

namespace dais {

/// A view of a caller-owned pixel buffer: non-premultiplied 0xAARRGGBB pixels, `stride` pixels from row to row.
struct PixelSpan {
    uint32_t* pixels = nullptr;
    int       width = 0;
    int       height = 0;
    int       stride = 0;

    bool      isValid() const { return pixels != nullptr && width > 0 && height > 0 && stride >= width; }
    uint32_t& at(int x, int y) const { return pixels[static_cast<long>(y) * stride + x]; }
};

}  // namespace dais
