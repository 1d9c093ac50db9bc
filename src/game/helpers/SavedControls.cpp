#include "game/helpers/SavedControls.h"

#include <algorithm>

#include "arc/input/keyboard/ArcKey.h"

namespace game::helpers {

namespace {

int defaultKeyOf(const std::string& entry) {
    for (const auto& [name, key] : SavedControls::defaultKeys()) {
        if (name == entry) return key;
    }
    return arc::ArcKey::NONE;
}

}  // namespace

const std::vector<std::pair<std::string, int>>& SavedControls::defaultKeys() {
    static const std::vector<std::pair<std::string, int>> keys = {
        {"left", arc::ArcKey::LEFT},    {"right", arc::ArcKey::RIGHT}, {"up", arc::ArcKey::UP},
        {"down", arc::ArcKey::DOWN},    {"jump", arc::ArcKey::C},      {"shoot", arc::ArcKey::X},
        {"pause", arc::ArcKey::ESCAPE},
    };
    return keys;
}

bool SavedControls::holds(const InputList& list, const InputThing& record) {
    return std::any_of(list.begin(), list.end(), [&](const InputThing& bound) { return bound.isSameInput(record); });
}

bool SavedControls::isRequired(const std::string& entry) {
    return entry == "up" || entry == "down" || entry == "jump" || entry == "shoot";
}

lang::Dynamic SavedControls::toDynamic(const ActionMap& actionMap) {
    lang::Dynamic map = lang::Dynamic::makeStringMap();
    for (const auto& [entry, list] : actionMap) {
        lang::Dynamic records = lang::Dynamic::makeArray();
        for (const InputThing& record : list) records.array().push_back(record.toDynamic());
        map.set(entry, records);
    }
    return map;
}

std::optional<SavedControls::ActionMap> SavedControls::fromDynamic(const lang::Dynamic& value) {
    if (value.kind() != lang::Dynamic::Kind::StringMap) return std::nullopt;
    ActionMap map;
    InputList bound;  // every input taken so far: an input drives one entry only
    for (const auto& [entry, key] : defaultKeys()) {
        InputList     list;
        lang::Dynamic stored = value.get(entry);
        if (stored.kind() == lang::Dynamic::Kind::Array) {
            // A binding nothing can press is dropped; an input bound twice stays with the first entry.
            for (const lang::Dynamic& item : stored.array()) {
                std::optional<InputThing> record = InputThing::fromDynamic(item, entry);
                if (record && record->canBePressed() && !holds(bound, *record)) {
                    list.push_back(*record);
                    bound.push_back(*record);
                }
            }
        } else {
            // An entry the value lacks keeps its default key, unless another entry took it.
            InputThing fallback{entry, key, false};
            if (!holds(bound, fallback)) {
                list.push_back(fallback);
                bound.push_back(fallback);
            }
        }
        map.emplace_back(entry, std::move(list));
    }
    giveRequiredEntriesAnInput(map);
    return map;
}

void SavedControls::giveRequiredEntriesAnInput(ActionMap& map) {
    // A required entry left without an input gets its own default key, taken from whichever entry holds it; that
    // may leave another required entry empty, which then does the same. An entry never loses its own default key
    // here, so this ends after at most one round per required entry, and every other binding stays.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [entry, list] : map) {
            if (!isRequired(entry) || !list.empty()) continue;
            InputThing own{entry, defaultKeyOf(entry), false};
            for (auto& [other, others] : map) {
                std::erase_if(others, [&](const InputThing& taken) { return taken.isSameInput(own); });
            }
            list.push_back(own);
            changed = true;
        }
    }
}

}  // namespace game::helpers
