// Two games started on the same save folder, each a process of its own, their steps in a set order: what one of
// them stored is never lost to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arc/input/keyboard/ArcKey.h"
#include "arc/util/ArcSave.h"
#include "dais/net/SharedObject.h"
#include "game/GameFixture.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "support/SteppedChild.h"
#include "support/TodaysSaves.h"
#include "tamsk/Unserializer.h"

using game::helpers::ControlBox;
using game::helpers::HighScoreBox;
using lang::Dynamic;

namespace {

const char* const SAVE_FILES[] = {"game.sol", "controls.sol", "arc.sol"};

/// A slot's stored map in a save file's text.
Dynamic slotOf(const std::string& fileText) {
    return tamsk::Unserializer::run(tamsk::Unserializer::run(fileText).get("s").asString());
}

/// What a game does with its saves, each as the game does it.
enum class Step {
    Start,        ///< reads the engine's save, the controls and the table, as the set-up and the title do
    EnterAAA,     ///< a game over with 30000 points, the initials "AAA" entered
    EnterBBB,     ///< the same with 20000 points and "BBB"
    ShootOnV,     ///< "Remap Controls": V added to shoot, then "Save and Exit"
    PauseOnP,     ///< the same with P added to pause
    SaveAndExit,  ///< "Remap Controls" left with "Save and Exit" and nothing changed
    Quit,         ///< "Quit Game": the application's exit flushes every save
};

/// The list the table box shows is the one its file holds, as a new start would read it.
int showsWhatIsStored(const std::string& folder) {
    const Dynamic stored = slotOf(textOfFile(folder + "/game.sol")).get("scorelist");
    return HighScoreBox::get_instance()->get_highScoreArray() == stored ? 0 : 31;
}

/// The controls the box plays with are the ones its file holds.
int playsWhatIsStored(const std::string& folder) {
    const Dynamic stored = slotOf(textOfFile(folder + "/controls.sol")).get("actionMap");
    return ControlBox::get_instance()->actionMapToDynamic() == stored ? 0 : 32;
}

int enter(int score, const std::string& initials, const std::string& folder) {
    if (!HighScoreBox::get_instance()->submitScore(score, initials, 5, 4)) return 30;
    return showsWhatIsStored(folder);
}

int remap(const std::string& entry, int key, const std::string& folder) {
    auto box = ControlBox::get_instance();
    if (!box->addInputThing({entry, key, false})) return 33;
    box->saveControls();
    return playsWhatIsStored(folder);
}

int run(Step step, const std::string& folder) {
    switch (step) {
        case Step::Start:
            lang::make<arc::ArcSave>()->bind("arc");
            ControlBox::get_instance()->loadControls();
            HighScoreBox::get_instance()->get_highScoreArray();
            return 0;
        case Step::EnterAAA:
            return enter(30000, "AAA", folder);
        case Step::EnterBBB:
            return enter(20000, "BBB", folder);
        case Step::ShootOnV:
            return remap("shoot", arc::ArcKey::V, folder);
        case Step::PauseOnP:
            return remap("pause", arc::ArcKey::P, folder);
        case Step::SaveAndExit:
            ControlBox::get_instance()->saveControls();
            return playsWhatIsStored(folder);
        case Step::Quit:
            dais::SharedObject::flushAll();
            return 0;
    }
    return 99;
}

struct Scenario {
    const char*                        what;
    std::vector<std::pair<char, Step>> steps;  ///< the game ('A' or 'B') and what it does, in this order
    /// The step after which each file held what it must hold at the end; -1: what it held before both started.
    int gameAsAfter;
    int controlsAsAfter;
    /// The table at the end, best first; the steps that entered a record, each kept exactly as its game stored it.
    std::vector<int> scores;
    std::vector<int> entered;
    /// Bindings the controls must hold at the end.
    std::map<std::string, std::vector<int>> bindings;
};

const std::vector<int> BOTH_RECORDS = {48210, 30000, 20000, 9050, 0, 0, 0, 0, 0, 0};

const Scenario SCENARIOS[] = {
    {"the second sat on its title while the first entered a record, and quit after it",
     {{'A', Step::Start}, {'B', Step::Start}, {'A', Step::EnterAAA}, {'A', Step::Quit}, {'B', Step::Quit}},
     2,
     -1,
     {},
     {},
     {}},
    {"the second sat on its title and quit before the first entered a record",
     {{'A', Step::Start}, {'B', Step::Start}, {'B', Step::Quit}, {'A', Step::EnterAAA}, {'A', Step::Quit}},
     3,
     -1,
     {},
     {},
     {}},
    {"both entered a record, the first one first",
     {{'A', Step::Start},
      {'B', Step::Start},
      {'A', Step::EnterAAA},
      {'B', Step::EnterBBB},
      {'B', Step::Quit},
      {'A', Step::Quit}},
     3,
     -1,
     BOTH_RECORDS,
     {2, 3},
     {}},
    {"both entered a record, the second one first",
     {{'A', Step::Start},
      {'B', Step::Start},
      {'B', Step::EnterBBB},
      {'A', Step::EnterAAA},
      {'A', Step::Quit},
      {'B', Step::Quit}},
     3,
     -1,
     BOTH_RECORDS,
     {2, 3},
     {}},
    {"the second sat on its title while the first remapped, and quit after it",
     {{'A', Step::Start}, {'B', Step::Start}, {'A', Step::ShootOnV}, {'A', Step::Quit}, {'B', Step::Quit}},
     -1,
     2,
     {},
     {},
     {{"shoot", {arc::ArcKey::X, arc::ArcKey::V}}}},
    {"the first remapped and quit, then the second left its remap screen without a change",
     {{'A', Step::Start},
      {'B', Step::Start},
      {'A', Step::ShootOnV},
      {'A', Step::Quit},
      {'B', Step::SaveAndExit},
      {'B', Step::Quit}},
     -1,
     2,
     {},
     {},
     {{"shoot", {arc::ArcKey::X, arc::ArcKey::V}}}},
    {"both remapped: the bindings of the later change are stored",
     {{'A', Step::Start},
      {'B', Step::Start},
      {'A', Step::ShootOnV},
      {'B', Step::PauseOnP},
      {'A', Step::Quit},
      {'B', Step::Quit}},
     -1,
     3,
     {},
     {},
     {{"shoot", {arc::ArcKey::X}}, {"pause", {arc::ArcKey::ESCAPE, arc::ArcKey::P}}}},
};

class SavesOfTwoGames : public gametest::GameFixture {
protected:
    /// The files of the save folder now.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> texts;
        for (const char* file : SAVE_FILES) texts[file] = storage.read(file);
        return texts;
    }
    /// One game: a process of its own that runs its steps of the scenario, one at each call of `next`.
    std::unique_ptr<SteppedChild> game(char name, const Scenario& scenario) const {
        std::vector<std::function<int()>> steps;
        for (const auto& [who, step] : scenario.steps) {
            if (who == name) steps.emplace_back([step, folder = storage.dir] { return run(step, folder); });
        }
        return std::make_unique<SteppedChild>(steps);
    }
};

std::vector<int> keysOf(const Dynamic& inputs) {
    std::vector<int> keys;
    for (const Dynamic& input : inputs.array()) keys.push_back(input.get("inputID").asInt());
    return keys;
}

}  // namespace

TEST_F(SavesOfTwoGames, NeitherGameLosesWhatTheOtherStored) {
    for (const Scenario& scenario : SCENARIOS) {
        SCOPED_TRACE(scenario.what);
        for (const char* file : SAVE_FILES) storage.write(file, savedByTodaysGame(file));
        restart();  // each copy of this process starts as the program does, with nothing read yet
        std::map<char, std::unique_ptr<SteppedChild>> games;
        games['A'] = game('A', scenario);
        games['B'] = game('B', scenario);
        std::vector<std::map<std::string, std::string>> after;
        for (const auto& [who, step] : scenario.steps) {
            ASSERT_EQ(games[who]->next(), 0) << "step " << after.size() << " of " << who;
            after.push_back(files());
        }
        games.clear();

        auto expected = [&](int step, const char* file) {
            return step < 0 ? savedByTodaysGame(file) : after[static_cast<size_t>(step)].at(file);
        };
        EXPECT_EQ(storage.read("game.sol"), expected(scenario.gameAsAfter, "game.sol"));
        EXPECT_EQ(storage.read("controls.sol"), expected(scenario.controlsAsAfter, "controls.sol"));
        EXPECT_EQ(storage.read("arc.sol"), savedByTodaysGame("arc.sol"));

        const Dynamic table = slotOf(storage.read("game.sol"));
        EXPECT_EQ(table.get("beat"), Dynamic(true));
        if (!scenario.scores.empty()) {
            std::vector<int> scores;
            for (const Dynamic& record : table.get("scorelist").array()) scores.push_back(record.get("score").asInt());
            EXPECT_EQ(scores, scenario.scores);
        }
        for (int step : scenario.entered) {
            // The record the step entered: the one of its score in the file it wrote.
            const int     score = scenario.steps[static_cast<size_t>(step)].second == Step::EnterAAA ? 30000 : 20000;
            const Dynamic written = slotOf(after[static_cast<size_t>(step)].at("game.sol")).get("scorelist");
            for (const Dynamic& record : written.array()) {
                if (record.get("score") != Dynamic(score)) continue;
                const auto& kept = table.get("scorelist").array();
                EXPECT_NE(std::find(kept.begin(), kept.end(), record), kept.end()) << record.toString();
            }
        }
        const Dynamic controls = slotOf(storage.read("controls.sol")).get("actionMap");
        for (const auto& [entry, keys] : scenario.bindings) EXPECT_EQ(keysOf(controls.get(entry)), keys) << entry;
    }
}
