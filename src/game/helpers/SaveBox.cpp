#include "game/helpers/SaveBox.h"

#include <string>

#include "arc/util/ArcSave.h"
#include "game/helpers/SavedControls.h"
#include "game/helpers/ScoreTable.h"
#include "keel/Log.h"
#include "lang/Error.h"
#include "lang/Object.h"
#include "tamsk/LimitError.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

namespace game::helpers {

std::shared_ptr<SaveBox> SaveBox::get_instance() {
    if (!_instance) _instance = lang::make<SaveBox>();
    return _instance;
}

void SaveBox::destroyInstance() {
    _instance = nullptr;
}

SaveBox::SaveBox() : _saveMap(lang::Dynamic::makeStringMap()) {}

void SaveBox::setSaveSlot(SaveSlots slot) {
    _slot = slot;
}

void SaveBox::addSaveObject(const std::string& key, lang::Dynamic value) {
    _saveMap.set(key, std::move(value));
}

lang::Dynamic SaveBox::getSaveObject(const std::string& key) const {
    return _saveMap.get(key);
}

bool SaveBox::load() {
    if (!initSave()) return false;
    // What another game stored since this box last read or wrote the slot is what the slot holds now.
    _saveGame->takeReplacement();
    std::optional<lang::Dynamic> stored = readStoredMap();
    lang::Dynamic                text = _saveGame->data.get("s");
    // Unbound without a flush: reading a slot never writes it.
    _saveGame->destroy();
    if (!stored) {
        knownText().clear();
        return false;
    }
    knownText() = text.asString();
    for (const auto& [key, value] : stored->stringMap()) {
        if (belongsHere(key)) _saveMap.set(key, value);
    }
    _slot = SaveSlots::NONE;
    return true;
}

bool SaveBox::save() {
    if (_slot == SaveSlots::NONE) throw lang::Error("No Save Slot specified!");
    bool written = initSave() && store();
    _saveGame->destroy();
    _slot = SaveSlots::NONE;
    return written;
}

bool SaveBox::store() {
    // A game that stores the slot between this one's merge and its write makes it merge once more; it would take
    // many games saving at the same moment to use up the tries.
    constexpr int TRIES = 16;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        if (std::optional<lang::Dynamic> theirs = _saveGame->takeReplacement()) {
            std::optional<lang::Dynamic> stored = storedMapOf(*theirs);
            if (stored) mergeStored(*stored);
            knownText() = stored ? theirs->get("s").asString() : "";
        }
        std::string text = textOf(slotEntries());
        // The slot keeps its previous text unless the new one reads back; the record is the storage object's own,
        // so text set here would also be written at exit.
        if (text.empty() || !readBack(text)) return false;
        _saveGame->data.set("s", text);
        std::optional<bool> written = _saveGame->flushUnlessReplaced();
        if (!written) continue;
        if (*written) knownText() = text;
        return *written;
    }
    keel::log("saves", "save slot " + saveName(_slot) + " is not written: other games stored it " +
                           std::to_string(TRIES) + " times while this one merged with them");
    return false;
}

lang::Dynamic SaveBox::slotEntries() const {
    lang::Dynamic entries = lang::Dynamic::makeStringMap();
    for (const auto& [key, value] : _saveMap.stringMap()) {
        if (belongsHere(key)) entries.set(key, value);
    }
    return entries;
}

void SaveBox::mergeStored(const lang::Dynamic& theirs) {
    std::optional<lang::Dynamic> known = readBack(knownText());
    for (const auto& [key, value] : theirs.stringMap()) {
        if (!belongsHere(key)) continue;
        _saveMap.set(key, merged(key, _saveMap.get(key), value, known ? known->get(key) : lang::Dynamic()));
    }
}

lang::Dynamic SaveBox::merged(const std::string& key, const lang::Dynamic& ours, const lang::Dynamic& theirs,
                              const lang::Dynamic& known) {
    if (ours.isNull()) return theirs;
    if (key == "scorelist") return ScoreTable::merge(theirs, ours);
    if (key == "beat") return lang::Dynamic(ours.toString() == "true" || theirs.toString() == "true");
    // The action map: bindings this run did not change give way to the other game's. Without a known map this
    // game's came from no file: the defaults of a first start.
    bool theirsUsable = SavedControls::fromDynamic(theirs).has_value();
    return theirsUsable && (known.isNull() || ours == known) ? theirs : ours;
}

std::optional<SaveSlots> SaveBox::slotOf(const std::string& key) {
    if (key == "beat" || key == "scorelist") return SaveSlots::game;
    if (key == "actionMap") return SaveSlots::controls;
    return std::nullopt;
}

bool SaveBox::initSave() {
    _saveGame = lang::make<arc::ArcSave>();
    return _slot != SaveSlots::NONE && _saveGame->bind(saveName(_slot));
}

bool SaveBox::belongsHere(const std::string& key) const {
    return slotOf(key) == _slot;
}

std::optional<lang::Dynamic> SaveBox::storedMapOf(const lang::Dynamic& record) {
    lang::Dynamic text = record.get("s");
    if (text.kind() != lang::Dynamic::Kind::String) return std::nullopt;
    return readBack(text.asString());
}

std::string SaveBox::textOf(const lang::Dynamic& entries) {
    try {
        return tamsk::Serializer::run(entries);
    } catch (const tamsk::LimitError&) {
        // Too large or too deep to read back: no text, as the map's own text is never empty.
        return "";
    }
}

std::optional<lang::Dynamic> SaveBox::readBack(const std::string& text) {
    try {
        lang::Dynamic map = tamsk::Unserializer::runExact(text);
        if (map.kind() == lang::Dynamic::Kind::StringMap) return map;
    } catch (const lang::Error&) {
        // No map: as any other text that is not one.
    }
    return std::nullopt;
}

std::optional<lang::Dynamic> SaveBox::readStoredMap() {
    lang::Dynamic text = _saveGame->data.get("s");
    if (text.isNull()) return std::nullopt;
    try {
        if (text.kind() == lang::Dynamic::Kind::String) {
            lang::Dynamic stored = tamsk::Unserializer::runExact(text.asString());
            if (stored.kind() == lang::Dynamic::Kind::StringMap) return stored;
        }
    } catch (const lang::Error&) {
        // Unreadable text is treated below like any other unusable slot.
    }
    _saveGame->setAside();
    return std::nullopt;
}

}  // namespace game::helpers
