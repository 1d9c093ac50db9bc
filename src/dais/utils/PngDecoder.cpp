#include "dais/utils/PngDecoder.h"

#include <png.h>

namespace dais {

bool PngDecoder::plausibleSize(uint64_t width, uint64_t height, uint64_t fileBytes) {
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    if (width * height > MAX_IMAGE_PIXELS) return false;
    // Deflate packs at most about 1032 bytes into one, and every row holds at least a filter byte and one bit per
    // pixel, so a short file declaring a huge image is damaged or hostile.
    uint64_t leastImageData = height * (1 + (width + 7) / 8);
    return leastImageData <= fileBytes * 1032;
}

std::optional<PngDecoder::Image> PngDecoder::decode(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA;  // in memory: 0xAARRGGBB words on a little-endian machine
    // A 16-bit file that names no colour space holds sRGB samples like an 8-bit one: taken as linear light, they
    // would be brightened on the way to 8 bits. (Set after the header is read, which resets the flags.)
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (!plausibleSize(image.width, image.height, bytes.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    Image decoded{int(image.width), int(image.height), std::vector<uint32_t>(size_t(image.width) * image.height)};
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

std::optional<std::pair<int, int>> PngDecoder::size(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    std::pair<int, int> size{int(image.width), int(image.height)};
    bool                plausible = plausibleSize(image.width, image.height, bytes.size());
    png_image_free(&image);
    if (!plausible) return std::nullopt;
    return size;
}

}  // namespace dais
