#include "dais/display/BlendMode.h"

#include <array>
#include <utility>

namespace dais {

namespace {

constexpr std::array<std::pair<BlendMode, const char*>, 14> NAMES{{
    {BlendMode::NORMAL, "normal"},
    {BlendMode::LAYER, "layer"},
    {BlendMode::ADD, "add"},
    {BlendMode::SUBTRACT, "subtract"},
    {BlendMode::MULTIPLY, "multiply"},
    {BlendMode::SCREEN, "screen"},
    {BlendMode::LIGHTEN, "lighten"},
    {BlendMode::DARKEN, "darken"},
    {BlendMode::DIFFERENCE, "difference"},
    {BlendMode::OVERLAY, "overlay"},
    {BlendMode::HARDLIGHT, "hardlight"},
    {BlendMode::INVERT, "invert"},
    {BlendMode::ALPHA, "alpha"},
    {BlendMode::ERASE, "erase"},
}};

}  // namespace

std::string blendModeName(BlendMode mode) {
    for (const auto& [value, name] : NAMES) {
        if (value == mode) return name;
    }
    return "normal";
}

BlendMode blendModeFromName(const std::string& name) {
    for (const auto& [value, text] : NAMES) {
        if (name == text) return value;
    }
    return BlendMode::NORMAL;
}

}  // namespace dais
