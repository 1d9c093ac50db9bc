#pragma once

#include <array>
#include <memory>
#include <string>

#include "lang/Callback.h"
#include "lang/Object.h"

namespace arc {
class ArcState;
}

namespace game::helpers::levelstuff {

/// One level of the list: the asset path of its TMX file.
struct LevelEntry {
    std::string path;
};

/// The ordered list of the game's 50 levels and the one being played. A cleared stage moves on to the next level
/// by building a fresh state of the current state's class; after the last level the high-score entry (when the
/// score qualifies) and the ending follow.
class LevelManager : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "helpers.levelstuff.LevelManager";
    static constexpr int         LEVEL_COUNT = 50;

    /// Made on first use, starting at level 1.
    static std::shared_ptr<LevelManager> get_instance();
    /// Forgets the instance (at a fresh start); the next get_instance makes a new one.
    static void destroyInstance();

    // Installed by the screens that own them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The screens that follow the last level. Installed by the screens that own them; while one is not
    /// installed, finishing the game switches nothing.
    /// Each is a plain function, installed once at start-up (InitState), so it holds no object.
    /// The high-score entry: score, best combo, the function to run when the initials are in.
    static inline std::shared_ptr<arc::ArcState> (*makeScoreEntry)(int score, int combo,
                                                                   lang::Callback<void()> onDone) = nullptr;
    /// The ending: score and best combo.
    static inline std::shared_ptr<arc::ArcState> (*makeEnding)(int score, int combo) = nullptr;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    LevelManager();

    void loadFirstLevel();
    /// Next level in a fresh state of the current state's class; past the last level, the end of the game.
    void loadNextLevel();
    void setCurrentLevel(const LevelEntry& level);
    /// A valid index (0..49) becomes the current level in a fresh state; anything else is ignored.
    void setLevelNumber(int n);
    /// One past the last index, so that the next `loadNextLevel` ends the game.
    void loadLastLevel();
    /// Index back to 0; the current entry is kept.
    void reset();

    const std::array<LevelEntry, LEVEL_COUNT>& levels() const { return _levelStack; }

    /// 0..49 while a level is played, 50 once the last one has been cleared.
    int        currentLevelIndex = 0;
    LevelEntry currentLevel;

private:
    // Made on first use; a fresh start forgets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<LevelManager> _instance;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    static void restartCurrentStateClass();
    static void finishGame();

    std::array<LevelEntry, LEVEL_COUNT> _levelStack;
};

}  // namespace game::helpers::levelstuff
