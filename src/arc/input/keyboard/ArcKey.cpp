/*
 * Builds the key name and code tables from the ARC_KEYS list, each on first use, and answers
 * lookups from them. Both maps are filled from entries(), so a key added to the list reaches them
 * without further edits.
 */
#include "arc/input/keyboard/ArcKey.h"

namespace arc {

const std::vector<std::pair<std::string, int>>& ArcKey::entries() {
    static const std::vector<std::pair<std::string, int>> table = {{"ANY", ANY},
#define ARC_KEY_ENTRY(name, code) {#name, code},
                                                                   ARC_KEYS(ARC_KEY_ENTRY)
#undef ARC_KEY_ENTRY
    };
    return table;
}

const std::unordered_map<std::string, int>& ArcKey::fromStringMap() {
    static const std::unordered_map<std::string, int> map(entries().begin(), entries().end());
    return map;
}

const std::unordered_map<int, std::string>& ArcKey::toStringMap() {
    static const std::unordered_map<int, std::string> map = [] {
        std::unordered_map<int, std::string> m;
        // emplace keeps the first name if a code occurs twice, so codes must stay unique for the
        // maps to remain inverses.
        for (const auto& [name, code] : entries()) m.emplace(code, name);
        return m;
    }();
    return map;
}

int ArcKey::fromString(const std::string& name) {
    std::string upper = name;
    // ASCII only, whatever the process locale.
    for (char& c : upper) {
        // For example, "pageUp" becomes "PAGEUP", which is found as 33.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    auto found = fromStringMap().find(upper);
    return found != fromStringMap().end() ? found->second : NONE;
}

std::optional<std::string> ArcKey::toString(int code) {
    auto found = toStringMap().find(code);
    if (found == toStringMap().end()) return std::nullopt;
    return found->second;
}

}  // namespace arc
