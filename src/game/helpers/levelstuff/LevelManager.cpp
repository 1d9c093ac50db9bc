/*
 * Keeps the position in a fixed list of level files and moves the game from one to the next. A
 * move first updates the index and the current entry and then replaces the running state with a
 * new one of the same class, so the state needs no knowledge of the order. When the list is used
 * up, finishGame chooses between the high-score entry and the ending, using the totals in Reg and
 * the two installed screen functions.
 */
#include "game/helpers/levelstuff/LevelManager.h"

#include "arc/ArcG.h"
#include "arc/ArcState.h"
#include "game/Reg.h"
#include "game/helpers/HighScoreBox.h"
#include "lang/Class.h"

namespace game::helpers::levelstuff {

namespace {

// Fixed data: the play order of the level files.
const std::array<LevelEntry, LevelManager::LEVEL_COUNT> LEVELS = {{
    {"assets/data/levels/level1.tmx"},  {"assets/data/levels/level2.tmx"},  {"assets/data/levels/level3.tmx"},
    {"assets/data/levels/level4.tmx"},  {"assets/data/levels/level5.tmx"},  {"assets/data/levels/level6.tmx"},
    {"assets/data/levels/level7.tmx"},  {"assets/data/levels/level8.tmx"},  {"assets/data/levels/level9.tmx"},
    {"assets/data/levels/level10.tmx"}, {"assets/data/levels/level11.tmx"}, {"assets/data/levels/level12.tmx"},
    {"assets/data/levels/level13.tmx"}, {"assets/data/levels/level14.tmx"}, {"assets/data/levels/level15.tmx"},
    {"assets/data/levels/level16.tmx"}, {"assets/data/levels/level17.tmx"}, {"assets/data/levels/level18.tmx"},
    {"assets/data/levels/level19.tmx"}, {"assets/data/levels/level20.tmx"}, {"assets/data/levels/level21.tmx"},
    {"assets/data/levels/level22.tmx"}, {"assets/data/levels/level23.tmx"}, {"assets/data/levels/level24.tmx"},
    {"assets/data/levels/level25.tmx"}, {"assets/data/levels/level26.tmx"}, {"assets/data/levels/level27.tmx"},
    {"assets/data/levels/level28.tmx"}, {"assets/data/levels/level29.tmx"}, {"assets/data/levels/level30.tmx"},
    {"assets/data/levels/level31.tmx"}, {"assets/data/levels/level32.tmx"}, {"assets/data/levels/level33.tmx"},
    {"assets/data/levels/level34.tmx"}, {"assets/data/levels/level35.tmx"}, {"assets/data/levels/level36.tmx"},
    {"assets/data/levels/level37.tmx"}, {"assets/data/levels/level38.tmx"}, {"assets/data/levels/level39.tmx"},
    {"assets/data/levels/level40.tmx"}, {"assets/data/levels/level41.tmx"}, {"assets/data/levels/level42.tmx"},
    {"assets/data/levels/level43.tmx"}, {"assets/data/levels/level44.tmx"}, {"assets/data/levels/level45.tmx"},
    {"assets/data/levels/level46.tmx"}, {"assets/data/levels/level47.tmx"}, {"assets/data/levels/level48.tmx"},
    {"assets/data/levels/level49.tmx"}, {"assets/data/levels/level50.tmx"},
}};

}  // namespace

std::shared_ptr<LevelManager> LevelManager::get_instance() {
    if (!_instance) _instance = lang::make<LevelManager>();
    return _instance;
}

void LevelManager::destroyInstance() {
    _instance = nullptr;
}

LevelManager::LevelManager() : _levelStack(LEVELS) {
    loadFirstLevel();
}

void LevelManager::loadFirstLevel() {
    currentLevelIndex = 0;
    setCurrentLevel(_levelStack[0]);
}

void LevelManager::loadNextLevel() {
    currentLevelIndex += 1;
    // From index 48 the step gives 49 and the last level is played; from 49 it gives 50 and the
    // game ends.
    if (currentLevelIndex < LEVEL_COUNT) {
        setCurrentLevel(_levelStack[currentLevelIndex]);
        restartCurrentStateClass();
        return;
    }
    // After loadLastLevel the step gives 51; setting 50 again keeps the index in range however
    // often this runs.
    currentLevelIndex = LEVEL_COUNT;
    finishGame();
}

void LevelManager::setCurrentLevel(const LevelEntry& level) {
    currentLevel = level;
}

void LevelManager::setLevelNumber(int n) {
    // The number counts from 0, so 4 selects level5.tmx. Unlike in loadNextLevel, 50 is ignored
    // and does not end the game.
    if (n < 0 || n >= LEVEL_COUNT) return;
    currentLevelIndex = n;
    setCurrentLevel(_levelStack[n]);
    restartCurrentStateClass();
}

void LevelManager::loadLastLevel() {
    currentLevelIndex = LEVEL_COUNT;
    setCurrentLevel(_levelStack[LEVEL_COUNT - 1]);
}

void LevelManager::reset() {
    // A loadNextLevel straight after this goes to index 1; loadFirstLevel is the call that also
    // brings back the first entry.
    currentLevelIndex = 0;
}

void LevelManager::restartCurrentStateClass() {
    auto current = arc::ArcG::get_state();
    if (!current) return;
    // The class is looked up from the running object, so this code names no concrete state.
    // Without a state or a class nothing is switched, although the callers have already changed
    // the index and entry.
    const lang::Class* stateClass = lang::Class::ofInstance(*current);
    if (!stateClass) return;
    arc::ArcG::switchState(stateClass->createAs<arc::ArcState>());
}

void LevelManager::finishGame() {
    // Captures nothing and reads Reg when it runs, so it can be handed on as a callback that
    // outlives this call.
    auto toEnding = [] {
        if (makeEnding) arc::ArcG::switchState(makeEnding(Reg::totalScore, Reg::biggestCombo));
    };
    if (HighScoreBox::get_instance()->isScoreViable(Reg::totalScore)) {
        if (makeScoreEntry) arc::ArcG::switchState(makeScoreEntry(Reg::totalScore, Reg::biggestCombo, toEnding));
        // The ending is left to the callback; switching here as well would compete with the score
        // entry.
        return;
    }
    toEnding();
}

}  // namespace game::helpers::levelstuff
