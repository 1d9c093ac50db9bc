#include "game/helpers/SaveBox.h"

#include "arc/util/ArcSave.h"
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
    std::optional<lang::Dynamic> stored = readStoredMap();
    // Unbound without a flush: reading a slot never writes it.
    _saveGame->destroy();
    if (!stored) return false;
    for (const auto& [key, value] : stored->stringMap()) {
        if (belongsHere(key)) _saveMap.set(key, value);
    }
    _slot = SaveSlots::NONE;
    return true;
}

bool SaveBox::save() {
    if (_slot == SaveSlots::NONE) throw lang::Error("No Save Slot specified!");
    bool written = false;
    if (initSave()) {
        lang::Dynamic entries = lang::Dynamic::makeStringMap();
        for (const auto& [key, value] : _saveMap.stringMap()) {
            if (belongsHere(key)) entries.set(key, value);
        }
        std::string text = textOf(entries);
        // The slot keeps its previous text unless the new one reads back; the record is the storage object's own,
        // so text set here would also be written at exit.
        if (!text.empty() && readsBack(text)) {
            _saveGame->data.set("s", text);
            written = _saveGame->close();
        } else {
            _saveGame->destroy();
        }
    }
    _slot = SaveSlots::NONE;
    return written;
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

std::string SaveBox::textOf(const lang::Dynamic& entries) {
    try {
        return tamsk::Serializer::run(entries);
    } catch (const tamsk::LimitError&) {
        // Too large or too deep to read back: no text, as the map's own text is never empty.
        return "";
    }
}

bool SaveBox::readsBack(const std::string& text) {
    try {
        return tamsk::Unserializer::runExact(text).kind() == lang::Dynamic::Kind::StringMap;
    } catch (const lang::Error&) {
        return false;
    }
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
