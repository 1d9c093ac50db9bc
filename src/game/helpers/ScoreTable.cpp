#include "game/helpers/ScoreTable.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace game::helpers {

namespace {

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

bool isUsable(const lang::Dynamic& record) {
    if (!record.hasNamedEntries()) return false;
    lang::Dynamic score = record.get("score");
    lang::Dynamic stage = record.get("stage");
    return score.isNumber() && std::isfinite(score.asFloat()) && stage.isNumber() &&
           record.get("name").kind() == lang::Dynamic::Kind::String;
}

/// The same record: equal in every field a record has. Fields are compared as values, never walked into, so what a
/// stranger's file put there cannot make the comparison run without end.
bool isSameRecord(const lang::Dynamic& a, const lang::Dynamic& b) {
    for (const char* field : {"score", "combo", "name", "date", "stage"}) {
        if (!a.get(field).same(b.get(field))) return false;
    }
    return true;
}

}  // namespace

lang::Dynamic ScoreTable::makeRecord(int score, const std::string& name, int stage, int combo) {
    return lang::Dynamic::makeRecord({{"score", score},
                                      {"combo", combo},
                                      {"name", name},
                                      {"date", lang::Dynamic::makeDate(nowMs())},
                                      {"stage", stage}});
}

lang::Dynamic ScoreTable::defaultList() {
    lang::Dynamic list = lang::Dynamic::makeArray();
    for (int i = 0; i < LENGTH; ++i) list.array().push_back(makeRecord(0, "...", 0));
    return list;
}

double ScoreTable::scoreOf(const lang::Dynamic& record) {
    return record.get("score").asFloat();
}

std::string ScoreTable::storedName(const std::string& name) {
    constexpr size_t MOST = 4;  // as many as the initials entry takes
    if (name == "..." || name == "Harlo") return name;
    std::string kept;
    // Stops at the fourth character kept, so even a name of megabytes costs no more than its scan.
    for (size_t i = 0; i < name.size() && kept.size() < MOST; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) && c < 128) kept += static_cast<char>(std::toupper(c));
    }
    return kept.empty() ? "..." : kept;
}

bool ScoreTable::repair(lang::Dynamic& list) {
    lang::DynamicArray& records = list.array();
    std::erase_if(records, [](const lang::Dynamic& record) { return !isUsable(record); });
    if (records.empty()) return false;
    // Filled before sorting, so a stored negative score ranks below the empty places, as it would have when entered.
    while (records.size() < LENGTH) records.push_back(makeRecord(0, "...", 0));
    // The ten best, equal scores in their stored order; each score is read once, however long the stored list.
    std::vector<std::pair<double, size_t>> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) order.emplace_back(scoreOf(records[i]), i);
    std::partial_sort(order.begin(), order.begin() + LENGTH, order.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    lang::Dynamic best = lang::Dynamic::makeArray();
    for (int i = 0; i < LENGTH; ++i) {
        const lang::Dynamic& record = records[order[i].second];
        record.set("name", storedName(record.get("name").asString()));
        best.array().push_back(record);
    }
    list = best;
    return true;
}

lang::Dynamic ScoreTable::merge(lang::Dynamic stored, const lang::Dynamic& ours) {
    if (stored.kind() != lang::Dynamic::Kind::Array || !repair(stored)) return ours;
    if (ours.kind() != lang::Dynamic::Kind::Array) return stored;
    lang::DynamicArray& records = stored.array();
    // Each stored record stands for one of ours at most, so the default records of both lists count once.
    std::vector<bool> matched(records.size(), false);
    for (const lang::Dynamic& record : ours.array()) {
        if (!isUsable(record)) continue;
        size_t same = 0;
        while (same < records.size() && (matched[same] || !isSameRecord(records[same], record))) ++same;
        if (same < records.size()) {
            matched[same] = true;
            continue;
        }
        const double score = scoreOf(record);
        auto         place = std::find_if(records.begin(), records.end(),
                                          [score](const lang::Dynamic& kept) { return scoreOf(kept) < score; });
        matched.insert(matched.begin() + (place - records.begin()), true);
        records.insert(place, record);
    }
    records.erase(records.begin() + LENGTH, records.end());
    return stored;
}

}  // namespace game::helpers
