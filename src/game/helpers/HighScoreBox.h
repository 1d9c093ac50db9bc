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
///
/// The list is read from the slot once and then kept in memory: only this box changes it, so the queries made
/// during play never read the slot again, and the slot is written only when a record is entered (or, on a first
/// start, when the default list is made). A list another game on the same saves stored meanwhile is joined with
/// this one's when this one stores it (see SaveBox), and the joined list is the one kept.
class HighScoreBox : public lang::Object {
public:
    static constexpr const char*         CLASS_NAME = "helpers.HighScoreBox";
    static std::shared_ptr<HighScoreBox> get_instance();
    /// Forgets the instance (at a fresh start); the next get_instance makes a new one.
    static void destroyInstance();

    HighScoreBox();

    /// The list of the slot "game" (read again with `reload`), sorted best first with equal scores in their stored
    /// order; it becomes the list kept in memory. A stored list is checked: records without a numeric score, a text
    /// name or a numeric stage are dropped, names are cut to what the initials entry accepts, short lists are filled
    /// with default records and the ten best are kept. Without a usable list the default list is written and
    /// returned.
    lang::Dynamic loadList(bool reload = true);
    /// The list kept in memory, loaded on first use; a submission shows in it at once.
    lang::Dynamic get_highScoreArray();
    /// The best score of the list kept in memory.
    int getTopScoreValue();
    /// Whether the score beats the last record of the list kept in memory.
    bool isScoreViable(int score);
    /// Enters a record for a score that beats the last one (after the records with the same score), drops the
    /// last and saves; false when the score does not qualify. A null name is stored as "Harlo".
    bool submitScore(int score, const std::optional<std::string>& name, int stage, int combo = 0);

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<HighScoreBox> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    lang::Dynamic currentList();
    /// Saves the list; the list kept becomes the one stored.
    void store(const lang::Dynamic& list);

    lang::Dynamic            _list;  ///< the list kept in memory; null until first read
    std::shared_ptr<SaveBox> _saveBox;
};

}  // namespace game::helpers
