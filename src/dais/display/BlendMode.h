#pragma once

#include <optional>
#include <string>

namespace dais {

/// How a display object or a batch is combined with what is below it (colours are premultiplied on the GPU).
/// DIFFERENCE, HARDLIGHT, OVERLAY, LIGHTEN and DARKEN are drawn into a layer and blended with a copy of the
/// picture below in a shader.
enum class BlendMode {
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    NORMAL,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};

/// The lower-case name ("normal", "add", ...).
std::string blendModeName(BlendMode mode);
/// The mode of a name; null for a name that is none.
std::optional<BlendMode> blendModeFromName(const std::string& name);

}  // namespace dais
