#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dais {

/// The texts joined at compile time into one null-terminated text, so a source assembled from shared pieces stays a
/// plain C string that needs no start-up code.
template <size_t... N>
constexpr auto joinShaderText(const char (&... parts)[N]) {
    std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
    size_t                                         at = 0;
    for (std::string_view part : {std::string_view(parts, N - 1)...}) {
        for (char c : part) joined[at++] = c;
    }
    return joined;
}

}  // namespace dais
