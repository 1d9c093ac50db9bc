/*
 * Keeps the score list in memory and writes it through the SaveBox. Queries and submissions start
 * from currentList, which loads the list on first use, while new and default lists go out through
 * store. The first record is read as the best score and the last as the score to beat, so the kept
 * list has to stay sorted and non-empty.
 */
#include "game/helpers/HighScoreBox.h"

#include <algorithm>

#include "game/helpers/SaveBox.h"
#include "game/helpers/ScoreTable.h"
#include "lang/Num.h"

namespace game::helpers {

namespace {

const char* const KEY = "scorelist";

}  // namespace

std::shared_ptr<HighScoreBox> HighScoreBox::get_instance() {
    if (!_instance) _instance = lang::make<HighScoreBox>();
    return _instance;
}

void HighScoreBox::destroyInstance() {
    _instance = nullptr;
}

HighScoreBox::HighScoreBox() : _saveBox(SaveBox::get_instance()) {}

lang::Dynamic HighScoreBox::loadList(bool reload) {
    if (reload) {
        _saveBox->setSaveSlot(SaveSlots::game);
        _saveBox->load();
    }
    lang::Dynamic list = _saveBox->getSaveObject(KEY);
    if (list.kind() == lang::Dynamic::Kind::Array && ScoreTable::repair(list)) {
        // The repaired list takes the stored one's place in memory, so a later save of the slot writes it.
        _saveBox->addSaveObject(KEY, list);
        _list = list;
        return list;
    }
    // store also sets _list, so what is returned below is the list as saved.
    store(ScoreTable::defaultList());
    return _list;
}

lang::Dynamic HighScoreBox::get_highScoreArray() {
    return currentList();
}

int HighScoreBox::getTopScoreValue() {
    return lang::num::toInt(ScoreTable::scoreOf(currentList().array().front()));
}

bool HighScoreBox::isScoreViable(int score) {
    return score > ScoreTable::scoreOf(currentList().array().back());
}

bool HighScoreBox::submitScore(int score, const std::optional<std::string>& name, int stage, int combo) {
    lang::Dynamic       list = currentList();
    lang::DynamicArray& records = list.array();
    if (!(score > ScoreTable::scoreOf(records.back()))) return false;
    // With 900, 700, 500 and a new 700, the first lower record is 500, so the new one lands after
    // the equal 700. The check above means the last record is lower, so a place is found.
    auto place = std::find_if(records.begin(), records.end(),
                              [score](const lang::Dynamic& record) { return ScoreTable::scoreOf(record) < score; });
    records.insert(place, ScoreTable::makeRecord(score, name.value_or("Harlo"), stage, combo));
    // One in, one out: the length stays as it was.
    records.pop_back();
    store(list);
    return true;
}

lang::Dynamic HighScoreBox::currentList() {
    if (_list.isNull()) loadList();
    return _list;
}

void HighScoreBox::store(const lang::Dynamic& list) {
    _saveBox->setSaveSlot(SaveSlots::game);
    _saveBox->addSaveObject(KEY, list);
    _saveBox->save();
    // Joined with the list of another game that stored its own meanwhile.
    _list = _saveBox->getSaveObject(KEY);
}

}  // namespace game::helpers
