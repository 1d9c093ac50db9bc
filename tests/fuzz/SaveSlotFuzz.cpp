// libFuzzer target for the readers of the game's two save slots: any text read as the game reads a slot's key/value
// map (strings exactly) gives, through the bindings reader and the high-score reader (each also fed the whole value
// read),
// - an action map of the seven entries in which every binding can be pressed, no input drives two entries, and up,
//   down, jump and shoot each keep an input;
// - a high-score list of exactly ten records, best first, whose names the initials entry could have made (or the
//   game's own "..." and "Harlo").
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/helpers/SavedControls.h"
#include "game/helpers/ScoreTable.h"
#include "lang/Error.h"
#include "tamsk/Unserializer.h"

namespace {

using game::helpers::SavedControls;
using game::helpers::ScoreTable;

void checkBindings(const lang::Dynamic& value) {
    auto map = SavedControls::fromDynamic(value);
    if (!map) return;
    if (map->size() != SavedControls::defaultKeys().size()) std::abort();
    SavedControls::InputList all;
    for (const auto& [entry, list] : *map) {
        if (SavedControls::isRequired(entry) && list.empty()) std::abort();
        for (const auto& record : list) {
            if (!record.canBePressed() || SavedControls::holds(all, record)) std::abort();
            all.push_back(record);
        }
    }
}

bool isEntryName(const std::string& name) {
    if (name == "..." || name == "Harlo") return true;
    if (name.empty() || name.size() > 4) return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void checkTable(lang::Dynamic value) {
    if (value.kind() != lang::Dynamic::Kind::Array || !ScoreTable::repair(value)) return;
    const auto& records = value.array();
    if (records.size() != static_cast<size_t>(ScoreTable::LENGTH)) std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0 && ScoreTable::scoreOf(records[i - 1]) < ScoreTable::scoreOf(records[i])) std::abort();
        if (!isEntryName(records[i].get("name").asString())) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lang::Dynamic value;
    try {
        value = tamsk::Unserializer::runExact(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const lang::Error&) {
        return 0;
    }
    checkBindings(value);
    checkTable(value);
    if (value.kind() == lang::Dynamic::Kind::StringMap) {
        checkBindings(value.get("actionMap"));
        checkTable(value.get("scorelist"));
    }
    return 0;
}
