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

}  // namespace game::helpers
