#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lang/Dynamic.h"
#include "lang/Object.h"

namespace game::helpers {

class SaveBox;

/// The top-ten list, best score first, kept under "scorelist" in the slot "game". A record has the fields
/// `score`, `combo` (the run's best combo; 0 in the default records), `name`, `date` and `stage` (stages completed).
class HighScoreBox : public arc::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.HighScoreBox";
    /// Records in the list.
    static constexpr int LENGTH = 10;

    static inline std::shared_ptr<HighScoreBox> instance;
    static std::shared_ptr<HighScoreBox>        get_instance();

    HighScoreBox();

    /// The list of the slot "game" (read again with `reload`), sorted best first with equal scores in their stored
    /// order. A stored list is checked: records without a numeric score, a text name or a numeric stage are
    /// dropped, and the list is cut or filled with default records to ten. Without a usable list the default list
    /// is written and returned.
    arc::Dynamic loadList(bool reload = true);
    /// The list for display: loaded on the first read and on the first read after a submission.
    arc::Dynamic get_highScoreArray();
    /// The best stored score.
    int getTopScoreValue();
    /// Whether the score beats the last record.
    bool isScoreViable(int score);
    /// Enters a record for a score that beats the last one (after the records with the same score), drops the
    /// last and saves; false when the score does not qualify. A null name is stored as "Harlo".
    bool submitScore(int score, const std::optional<std::string>& name, int stage, int combo = 0);

    /// Ten records {0, 0, "...", now, 0}.
    static arc::Dynamic defaultList();
    static double       scoreOf(const arc::Dynamic& record);

private:
    /// Drops unusable records, sorts, and cuts or fills the list to ten; false when no record was usable.
    static bool repair(const arc::Dynamic& list);
    void        store(const arc::Dynamic& list);

    arc::Dynamic             highScoreArray;
    std::shared_ptr<SaveBox> _saveBox;
    bool                     _forceReload = false;
};

}  // namespace game::helpers
