#pragma once

#include <array>
#include <string_view>

namespace game::helpers::macrostuff {

/// Level base names and the level-file extension; the level manager names the game's own level files itself.
class QuvMacros {
public:
    static constexpr const char* CLASS_NAME = "helpers.macrostuff.QuvMacros";

    static constexpr std::array<std::string_view, 10> LEVELS = {"level1", "level2", "level3", "level4", "level5",
                                                                "level6", "level7", "level8", "level9", "level10"};
    static constexpr std::string_view                 FILE_EXT = ".tmx";
};

}  // namespace game::helpers::macrostuff
