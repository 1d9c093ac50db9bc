/*
 * Keeps a fixed set of named numbers in one shared object. The constructor creates the keys and
 * the other methods look names up with find, so a mistyped name cannot add an entry. Clearing sets
 * the values to 0 and keeps the keys.
 */
#include "game/helpers/Statbox.h"

namespace game::helpers {

std::shared_ptr<Statbox> Statbox::get_instance() {
    if (!_instance) _instance = lang::make<Statbox>();
    return _instance;
}

void Statbox::destroyInstance() {
    // Only this reference is dropped: whoever still holds the old pointer goes on counting in an
    // object that get_instance no longer returns.
    _instance = nullptr;
}

Statbox::Statbox() {
    for (const char* name : {"totalKilled", "totalCombos", "stagesCompleted"}) _sessionStats[name] = 0;
}

double Statbox::getSessionStat(const std::string& name) const {
    auto found = _sessionStats.find(name);
    return found == _sessionStats.end() ? -1 : found->second;
}

void Statbox::setSessionStat(const std::string& name, double value) {
    auto found = _sessionStats.find(name);
    if (found != _sessionStats.end()) found->second = value;
}

void Statbox::addToSessionStat(const std::string& name, double amount) {
    auto found = _sessionStats.find(name);
    if (found != _sessionStats.end()) found->second += amount;
}

void Statbox::clearSessionStats() {
    for (auto& entry : _sessionStats) entry.second = 0;
}

}  // namespace game::helpers
