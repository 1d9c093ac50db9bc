// libFuzzer target for the PNG decoder: any bytes either give null or an image whose pixels match its size, within
// the caps, without a crash or an allocation the data cannot justify.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dais/utils/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = dais::PngDecoder::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image) return 0;
    uint64_t pixels = uint64_t(image->width) * uint64_t(image->height);
    if (image->width <= 0 || image->height <= 0 || pixels > dais::PngDecoder::MAX_IMAGE_PIXELS ||
        image->pixels.size() != pixels) {
        std::abort();
    }
    return 0;
}
