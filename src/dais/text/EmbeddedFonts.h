#pragma once

#include <string>

namespace dais {

/// The program's three embedded fonts and the family names texts know them by.
class EmbeddedFonts {
public:
    struct Entry {
        const char* assetId;
        const char* fontName;
    };
    /// In the order they are registered.
    static constexpr Entry FONTS[] = {
        {"assets/fonts/ARCADE_N.TTF", "Arcade N"},
        {"arc/fonts/nokiafc22.ttf", "Nokia Cellphone FC Small"},
        {"arc/fonts/monsterrat.ttf", "Monsterrat"},
    };

    /// Registers every embedded font from the executable's resources; returns how many could be read.
    static int registerAll();
};

}  // namespace dais
