#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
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

/// A PNG of the samples as given, row after row from the top (`channels` samples a pixel for the colour type, each
/// 8 or 16 bits as `bitDepth` says), with a gAMA chunk when `gamma` is above 0 and no other colour chunk: files the
/// pixel writer above cannot make, such as 16-bit ones that name no colour space.
inline std::string pngOfSamples(int width, int height, int colourType, int bitDepth,
                                const std::vector<uint16_t>& samples, double gamma = 0) {
    // The writer fails only on arguments a test got wrong.
    auto fail = [](png_structp, png_const_charp message) {
        std::fprintf(stderr, "pngOfSamples: %s\n", message);
        std::abort();
    };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, nullptr);
    png_infop   info = png_create_info_struct(png);
    std::string bytes;
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, size_t size) {
            static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), size);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    size_t               rowSamples = samples.size() / size_t(height);
    std::vector<uint8_t> row;
    for (size_t first = 0; first < samples.size(); first += rowSamples) {
        row.clear();
        for (size_t i = first; i < first + rowSamples; ++i) {
            if (bitDepth == 16) row.push_back(uint8_t(samples[i] >> 8));  // PNG stores samples big-endian
            row.push_back(uint8_t(samples[i]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace test
