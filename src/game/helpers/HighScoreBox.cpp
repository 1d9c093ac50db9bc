#include "game/helpers/HighScoreBox.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/helpers/SaveBox.h"
#include "lang/Num.h"

namespace game::helpers {

namespace {

const char* const KEY = "scorelist";

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

arc::Dynamic makeRecord(int score, const std::string& name, int stage, int combo = 0) {
    return arc::Dynamic::makeRecord({{"score", score},
                                     {"combo", combo},
                                     {"name", name},
                                     {"date", arc::Dynamic::makeDate(nowMs())},
                                     {"stage", stage}});
}

bool isUsable(const arc::Dynamic& record) {
    if (!record.hasNamedEntries()) return false;
    arc::Dynamic score = record.get("score");
    arc::Dynamic stage = record.get("stage");
    return score.isNumber() && std::isfinite(score.asFloat()) && stage.isNumber() &&
           record.get("name").kind() == arc::Dynamic::Kind::String;
}

}  // namespace

std::shared_ptr<HighScoreBox> HighScoreBox::get_instance() {
    if (!instance) instance = arc::make<HighScoreBox>();
    return instance;
}

HighScoreBox::HighScoreBox() : _saveBox(SaveBox::get_instance()) {}

arc::Dynamic HighScoreBox::loadList(bool reload) {
    if (reload) {
        _saveBox->setSaveSlot(SaveSlots::game);
        _saveBox->load();
    }
    arc::Dynamic list = _saveBox->getSaveObject(KEY);
    if (list.kind() == arc::Dynamic::Kind::Array && repair(list)) return list;
    list = defaultList();
    store(list);
    return list;
}

arc::Dynamic HighScoreBox::get_highScoreArray() {
    if (_forceReload || highScoreArray.isNull()) {
        highScoreArray = loadList();
        _forceReload = false;
    }
    return highScoreArray;
}

int HighScoreBox::getTopScoreValue() {
    return arc::num::toInt(scoreOf(loadList().array().front()));
}

bool HighScoreBox::isScoreViable(int score) {
    return score > scoreOf(loadList().array().back());
}

bool HighScoreBox::submitScore(int score, const std::optional<std::string>& name, int stage, int combo) {
    arc::Dynamic       list = loadList();
    arc::DynamicArray& records = list.array();
    if (!(score > scoreOf(records.back()))) return false;
    auto place = std::find_if(records.begin(), records.end(),
                              [score](const arc::Dynamic& record) { return scoreOf(record) < score; });
    records.insert(place, makeRecord(score, name.value_or("Harlo"), stage, combo));
    records.pop_back();
    store(list);
    _forceReload = true;
    return true;
}

arc::Dynamic HighScoreBox::defaultList() {
    arc::Dynamic list = arc::Dynamic::makeArray();
    for (int i = 0; i < LENGTH; ++i) list.array().push_back(makeRecord(0, "...", 0));
    return list;
}

double HighScoreBox::scoreOf(const arc::Dynamic& record) {
    return record.get("score").asFloat();
}

bool HighScoreBox::repair(const arc::Dynamic& list) {
    arc::DynamicArray& records = list.array();
    std::erase_if(records, [](const arc::Dynamic& record) { return !isUsable(record); });
    if (records.empty()) return false;
    std::stable_sort(records.begin(), records.end(),
                     [](const arc::Dynamic& a, const arc::Dynamic& b) { return scoreOf(a) > scoreOf(b); });
    if (records.size() > LENGTH) records.resize(LENGTH);
    while (records.size() < LENGTH) records.push_back(makeRecord(0, "...", 0));
    return true;
}

void HighScoreBox::store(const arc::Dynamic& list) {
    _saveBox->setSaveSlot(SaveSlots::game);
    _saveBox->addSaveObject(KEY, list);
    _saveBox->save();
}

}  // namespace game::helpers
