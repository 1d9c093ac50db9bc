#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/helpers/SaveSlots.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace arc {
class ArcSave;
}

namespace game::helpers {

/// The single gateway to the game's save slots: one in-memory key/value map; a caller selects a slot, then loads
/// it (its stored entries are copied into the map) or saves it. A slot is the engine save of the slot's name whose
/// one field "s" holds the slot's entries in the save-data text format.
///
/// Each key the game stores belongs to one slot ("beat" and "scorelist" to "game", "actionMap" to "controls"), and
/// a slot writes and reads only its own keys, so a slot's file never carries a copy of the other slot's data, and
/// keys the game does not know (a damaged or foreign file's) are neither kept nor carried into the other slot.
/// Loading reads only; files are written by `save` alone.
///
/// Another game on the same save folder may store a slot while this one runs. Loading then reads what it stored,
/// and a save merges with it instead of writing over it: the high-score lists are joined (every record of both, the
/// ten best kept), "beat" is true when either game's is, and this game's action map goes over the other's only
/// when this run changed it (else the other's stays, and this box takes it).
class SaveBox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.SaveBox";

    static std::shared_ptr<SaveBox> get_instance();
    /// Forgets the instance (at a fresh start); the next get_instance makes a new one.
    static void destroyInstance();

    SaveBox();

    /// Selects the slot for the next `load` or `save`, which both clear the selection again (a failed load keeps
    /// it). The map is left unchanged.
    void      setSaveSlot(SaveSlots slot);
    SaveSlots get_slot() const { return _slot; }
    /// Stores the value itself, not a copy, so later changes to a stored container are written by the next save.
    void addSaveObject(const std::string& key, lang::Dynamic value);
    /// Null when the map has no such key.
    lang::Dynamic getSaveObject(const std::string& key) const;

    /// Copies the selected slot's stored entries (as the file holds them now) into the map; true when the slot held
    /// data. Writes nothing. A slot whose text cannot be read, or is not a key/value map, is set aside (its file
    /// kept under a ".corrupt" name) and counts as holding nothing, so the caller's defaults are used and written
    /// afresh.
    bool load();
    /// Writes the slot's keys of the map into the selected slot, merged with what another game stored there since
    /// this box last read or wrote it (the merged entries take their places in the map); true when the file was
    /// written. Text that would not read back is not stored, and the slot keeps what it held. Throws "No Save Slot
    /// specified!" when no slot is selected.
    bool save();

    /// The slot a key belongs to; none for a key the game does not store.
    static std::optional<SaveSlots> slotOf(const std::string& key);

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<SaveBox> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    /// A new engine save bound to the selected slot's name; false when it cannot be bound.
    bool initSave();
    /// Whether the key may be written to or read from the selected slot.
    bool belongsHere(const std::string& key) const;
    /// The stored map of a bound slot; none when the slot holds nothing usable (a bad one is set aside).
    std::optional<lang::Dynamic> readStoredMap();
    /// The stored map of a record read from a slot's file; none when it holds no usable one.
    static std::optional<lang::Dynamic> storedMapOf(const lang::Dynamic& record);
    /// The slot's keys of the map.
    lang::Dynamic slotEntries() const;
    /// Writes the slot's entries through the bound save, merging with each replacement another game made first.
    bool store();
    /// Brings the entries of another game's stored map into the map, key by key (see the class).
    void mergeStored(const lang::Dynamic& theirs);
    /// What a key holds once this game's value meets the other's; `known` is what the file held when this box last
    /// read or wrote it (null when nothing or unknown).
    static lang::Dynamic merged(const std::string& key, const lang::Dynamic& ours, const lang::Dynamic& theirs,
                                const lang::Dynamic& known);
    /// The map's save-data text; empty when the writer refuses it as too large or too deep to read back.
    static std::string textOf(const lang::Dynamic& entries);
    /// The key/value map the text reads back as, as `load` will read it; none when it does not.
    static std::optional<lang::Dynamic> readBack(const std::string& text);
    /// The selected slot's text as this box last read or wrote it; empty when the slot held nothing usable.
    std::string& knownText() { return _knownTexts[static_cast<size_t>(_slot)]; }

    std::shared_ptr<arc::ArcSave> _saveGame;
    SaveSlots                     _slot = SaveSlots::NONE;
    lang::Dynamic                 _saveMap;
    /// Per slot, see knownText: a text, so no later change to a value of the map shows in it.
    std::array<std::string, 2> _knownTexts;
};

}  // namespace game::helpers
