#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Reads the committed asset files straight from the source tree, where the build embeds them from.
namespace assettest {

/// Path in the source tree of an asset id ("arc/..." ids live under resources/).
inline std::string sourcePath(const std::string& id) {
    std::string root = VELTRANE_SOURCE_DIR;
    return root + (id.rfind("arc/", 0) == 0 ? "/resources/" : "/") + id;
}

/// The file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> readAsset(const std::string& id) {
    std::ifstream in(sourcePath(id), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline uint32_t bigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

/// Standard base64 without padding checks; white space is skipped.
inline std::vector<uint8_t> decodeBase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t>     out;
    uint32_t                 acc = 0;
    int                      bits = 0;
    for (char c : text) {
        auto k = alphabet.find(c);
        if (k == std::string::npos) continue;
        acc = (acc << 6) | uint32_t(k);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace assettest
