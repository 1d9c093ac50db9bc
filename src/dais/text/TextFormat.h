#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dais {

enum class TextFormatAlign { LEFT, RIGHT, CENTER, JUSTIFY };

/// Character and paragraph attributes of text. An attribute without a value is unset: applied to text it leaves
/// that attribute as it was.
struct TextFormat {
    /// A registered family name or the asset id of an embedded font.
    std::optional<std::string>     font;
    std::optional<double>          size;   ///< pixels per em
    std::optional<uint32_t>        color;  ///< 0xRRGGBB
    std::optional<bool>            bold;
    std::optional<bool>            italic;
    std::optional<bool>            underline;
    std::optional<std::string>     url;
    std::optional<std::string>     target;
    std::optional<TextFormatAlign> align;
    std::optional<double>          leftMargin;     ///< pixels
    std::optional<double>          rightMargin;    ///< pixels
    std::optional<double>          indent;         ///< pixels, first line of a paragraph
    std::optional<double>          leading;        ///< pixels between lines
    std::optional<double>          letterSpacing;  ///< pixels added after every character

    /// Takes every attribute that `other` sets; keeps the rest.
    void merge(const TextFormat& other) {
        auto take = [](auto& mine, const auto& theirs) {
            if (theirs) mine = theirs;
        };
        take(font, other.font);
        take(size, other.size);
        take(color, other.color);
        take(bold, other.bold);
        take(italic, other.italic);
        take(underline, other.underline);
        take(url, other.url);
        take(target, other.target);
        take(align, other.align);
        take(leftMargin, other.leftMargin);
        take(rightMargin, other.rightMargin);
        take(indent, other.indent);
        take(leading, other.leading);
        take(letterSpacing, other.letterSpacing);
    }
    bool operator==(const TextFormat&) const = default;
};

}  // namespace dais
