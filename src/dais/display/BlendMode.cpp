/*
 * Translates blend modes to their lower-case names and back by scanning one constant table, so the
 * two directions cannot disagree.
 */
#include "dais/display/BlendMode.h"

#include <array>
#include <utility>

namespace dais {
namespace {

// The size must equal the number of rows: missing rows would be filled with a null name, which the
// string comparison below must not meet.
constexpr std::array<std::pair<BlendMode, const char*>, 15> NAMES{{
    {BlendMode::ADD, "add"},
    {BlendMode::ALPHA, "alpha"},
    {BlendMode::DARKEN, "darken"},
    {BlendMode::DIFFERENCE, "difference"},
    {BlendMode::ERASE, "erase"},
    {BlendMode::HARDLIGHT, "hardlight"},
    {BlendMode::INVERT, "invert"},
    {BlendMode::LAYER, "layer"},
    {BlendMode::LIGHTEN, "lighten"},
    {BlendMode::MULTIPLY, "multiply"},
    {BlendMode::NORMAL, "normal"},
    {BlendMode::OVERLAY, "overlay"},
    {BlendMode::SCREEN, "screen"},
    {BlendMode::SHADER, "shader"},
    {BlendMode::SUBTRACT, "subtract"},
}};

}  // namespace

std::string blendModeName(BlendMode mode) {
    for (const auto& [m, name] : NAMES) {
        if (m == mode) return name;
    }
    // Reached only by a value outside the table, such as a cast integer.
    return "normal";
}

std::optional<BlendMode> blendModeFromName(const std::string& name) {
    for (const auto& [m, n] : NAMES) {
        // The match is exact, so "Add" gives nullopt.
        if (name == n) return m;
    }
    return std::nullopt;
}

}  // namespace dais
