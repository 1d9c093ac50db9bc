#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/helpers/InputThing.h"
#include "lang/Dynamic.h"

namespace game::helpers {

/// The action map as it is kept: the seven entries with their default keys, and the saved form read back from
/// data nobody checked. Apart from the control box so that nothing of the input layer is needed to read it.
class SavedControls {
public:
    using InputList = std::vector<InputThing>;
    using ActionMap = std::vector<std::pair<std::string, InputList>>;

    /// The entries in their order, each with its default key.
    static const std::vector<std::pair<std::string, int>>& defaultKeys();
    /// Up, down, jump (confirm) and shoot (cancel) must always keep an input, or no menu could be left.
    static bool isRequired(const std::string& entry);
    /// Whether the list binds the record's input.
    static bool holds(const InputList& list, const InputThing& record);

    /// The saved form: a string map from entry to the array of its records.
    static lang::Dynamic toDynamic(const ActionMap& map);
    /// The map of a saved form; none when the value is no string-keyed map. Every binding that can be pressed is
    /// kept and only what is broken is mended: an input bound to several entries stays with the first, an entry
    /// the value lacks gets its default key when that is free, and a required entry left without an input gets its
    /// own default key back, taken from whichever entry held it.
    static std::optional<ActionMap> fromDynamic(const lang::Dynamic& value);

private:
    static void giveRequiredEntriesAnInput(ActionMap& map);
};

}  // namespace game::helpers
