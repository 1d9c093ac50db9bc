#pragma once

#include <map>
#include <memory>
#include <string>

#include "lang/Object.h"

namespace game::helpers {

/// The counts of the game in progress: robots defeated ("totalKilled"), combos of two or more ("totalCombos") and
/// stages finished ("stagesCompleted"). In memory only; cleared when a new game starts.
class Statbox : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.Statbox";

    static std::shared_ptr<Statbox> get_instance();
    /// Forgets the instance (at a fresh start); the next get_instance makes a new one.
    static void destroyInstance();

    /// The three statistics at 0.
    Statbox();

    /// -1 for a name that is not one of the three.
    double getSessionStat(const std::string& name) const;
    /// An unknown name is ignored.
    void setSessionStat(const std::string& name, double value);
    /// An unknown name is ignored.
    void addToSessionStat(const std::string& name, double amount);
    void clearSessionStats();

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<Statbox> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    std::map<std::string, double> _sessionStats;
};

}  // namespace game::helpers
