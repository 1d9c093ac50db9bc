#pragma once

#include <string>

namespace dais {

/// How a drawn pixel combines with the pixel below it. The text names are those the display list uses.
enum class BlendMode {
    NORMAL,
    LAYER,
    ADD,
    SUBTRACT,
    MULTIPLY,
    SCREEN,
    LIGHTEN,
    DARKEN,
    DIFFERENCE,
    OVERLAY,
    HARDLIGHT,
    INVERT,
    ALPHA,
    ERASE,
};

/// "normal", "add", "hardlight", ...
std::string blendModeName(BlendMode mode);
/// NORMAL for a name it does not know.
BlendMode blendModeFromName(const std::string& name);

}  // namespace dais
