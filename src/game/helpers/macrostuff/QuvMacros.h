#pragma once

#include <string>
#include <vector>

namespace game::helpers::macrostuff {

/// Level base names and the level-file extension; the level manager names the game's own level files itself.
class QuvMacros {
public:
    static constexpr const char* CLASS_NAME = "helpers.macrostuff.QuvMacros";

    static inline std::vector<std::string> LEVELS;
    static inline std::string              FILE_EXT;

    /// Start values: "level1" .. "level10" and ".tmx".
    static void staticInit();
};

}  // namespace game::helpers::macrostuff
