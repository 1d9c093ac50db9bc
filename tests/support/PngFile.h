#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test {

/// Writes 0xAARRGGBB pixels, rows from the top, as a PNG file when the environment names a folder in
/// VELTRANE_RENDER_DIR, so render tests can be looked at by eye; does nothing otherwise. False when writing failed.
inline bool saveRender(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) {
    const char* folder = std::getenv("VELTRANE_RENDER_DIR");
    if (!folder || !*folder) return true;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words lie in memory as B, G, R, A on little-endian machines
    std::string path = std::string(folder) + "/" + name + ".png";
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace test
