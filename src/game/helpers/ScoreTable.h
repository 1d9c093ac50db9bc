#pragma once

#include <string>

#include "lang/Dynamic.h"

namespace game::helpers {

/// The high-score list as it is kept: its records, and the list read back from data nobody checked. Apart from the
/// high-score box so that nothing of the save slots is needed to read it.
class ScoreTable {
public:
    /// Records in the list.
    static constexpr int LENGTH = 10;

    /// A record {score, combo, name, date now, stage}.
    static lang::Dynamic makeRecord(int score, const std::string& name, int stage, int combo = 0);
    /// Ten records {0, 0, "...", now, 0}.
    static lang::Dynamic defaultList();
    static double        scoreOf(const lang::Dynamic& record);
    /// A stored name as the initials entry could have made it: its letters and digits, upper case, at most four;
    /// the game's own "..." and "Harlo" stay, and a name with nothing of that becomes "...".
    static std::string storedName(const std::string& name);
    /// Makes a stored list the list to show: records without a numeric score, a text name or a numeric stage are
    /// dropped, names are cut as `storedName` says, a short list is filled with default records (below its
    /// negative scores) and the ten best are kept, best first, equal scores in their stored order. `list` becomes
    /// a new array; false (and `list` unchanged but for dropped records) when no record was usable.
    static bool repair(lang::Dynamic& list);
    /// The list of two games that stored theirs in one slot: the stored list, repaired as `repair` does, with each
    /// record of `ours` it lacks entered as a submission is (after the records of the same score), the ten best
    /// kept. A record of both lists counts once, and so does each empty place they share. `ours` when the stored
    /// list has no usable record.
    static lang::Dynamic merge(lang::Dynamic stored, const lang::Dynamic& ours);
};

}  // namespace game::helpers
