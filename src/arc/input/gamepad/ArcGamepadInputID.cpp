/*
 * Translates input names to values and back. One table, expanded from the header's macro list plus
 * ANY, fills both maps, so an input added to that list reaches both lookups. NONE stays out of the
 * table and is the answer for an unknown name.
 */
#include "arc/input/gamepad/ArcGamepadInputID.h"

#include <utility>
#include <vector>

namespace arc {
namespace {

const std::vector<std::pair<std::string, int>>& entries() {
    static const std::vector<std::pair<std::string, int>> table = {{"ANY", ArcGamepadInputID::ANY},
#define ARC_GAMEPAD_INPUT_ENTRY(name, value) {#name, value},
                                                                   ARC_GAMEPAD_INPUTS(ARC_GAMEPAD_INPUT_ENTRY)
#undef ARC_GAMEPAD_INPUT_ENTRY
    };
    return table;
}

}  // namespace

const std::unordered_map<std::string, int>& ArcGamepadInputID::fromStringMap() {
    static const std::unordered_map<std::string, int> map(entries().begin(), entries().end());
    return map;
}

const std::unordered_map<int, std::string>& ArcGamepadInputID::toStringMap() {
    static const std::unordered_map<int, std::string> map = [] {
        std::unordered_map<int, std::string> m;
        // emplace keeps the first name for a value: a second name sharing it would still work in
        // fromString but never come back from toString.
        for (const auto& [name, value] : entries()) m.emplace(value, name);
        return m;
    }();
    return map;
}

int ArcGamepadInputID::fromString(const std::string& name) {
    std::string upper = name;
    // ASCII only, whatever the process locale.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // The table's names are upper case, so "dpad_up" is looked up as "DPAD_UP" and gives 11.
    auto found = fromStringMap().find(upper);
    return found != fromStringMap().end() ? found->second : NONE;
}

std::optional<std::string> ArcGamepadInputID::toString(int value) {
    auto found = toStringMap().find(value);
    if (found == toStringMap().end()) return std::nullopt;
    return found->second;
}

}  // namespace arc
