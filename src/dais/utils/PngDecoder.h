#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace dais {

/// Decodes PNG files into 32-bit ARGB pixels (straight alpha), checking the declared size before anything is
/// allocated. Samples of any depth are taken as sRGB unless a gAMA chunk names another gamma; a 16-bit sample then
/// becomes round(v / 257), its high byte rounded.
class PngDecoder {
public:
    /// The largest image decoded: a side of at most MAX_IMAGE_SIDE and at most MAX_IMAGE_PIXELS pixels (64 MB).
    static constexpr uint64_t MAX_IMAGE_SIDE = 16384;
    static constexpr uint64_t MAX_IMAGE_PIXELS = uint64_t(4096) * 4096;

    struct Image {
        int                   width = 0;
        int                   height = 0;
        std::vector<uint32_t> pixels;  ///< rows from the top, 0xAARRGGBB
    };

    /// Null for data that is not a valid PNG, declares a size beyond the caps, or more than its data can hold.
    static std::optional<Image> decode(std::string_view bytes);
    /// The width and height the header declares, without decoding the pixels; null where `decode` would refuse the
    /// header.
    static std::optional<std::pair<int, int>> size(std::string_view bytes);
    /// Whether a PNG file of `fileBytes` bytes can hold an image of that size within the caps.
    static bool plausibleSize(uint64_t width, uint64_t height, uint64_t fileBytes);
};

}  // namespace dais
