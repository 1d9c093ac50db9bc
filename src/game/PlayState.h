#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "arc/ArcState.h"
#include "game/PlayerTypes.h"
#include "lang/Connection.h"

namespace arc {
class ArcObject;
class ArcPoint;
class ArcSprite;
class ArcTimer;
}  // namespace arc

namespace game {

namespace entities::virtual_ {
class Player;
class Powerup;
class QuvSprite;
class Magnetic;
enum class PU;
namespace enemies {
class EnemyBase;
}
}  // namespace entities::virtual_
namespace entities::invisible {
class PlayerSpawn;
}
namespace helpers {
class ComboBox;
class ControlBox;
class HUD;
namespace effects {
class BGScroller;
class DustBox;
class ScoreStringBox;
class TempSpriteSpawner;
}  // namespace effects
namespace levelstuff {
class TiledLevel;
}
}  // namespace helpers
namespace substates {
class CountDownSubState;
class GameEndSubState;
class LevelEndSubState;
class PauseSubState;
}  // namespace substates

/// One stage of play: builds the stage from the current level file, places the player, HUD and combo counter,
/// opens the count-down, then frame by frame steps the player and runs the collision passes whose outcomes become
/// defeats, score, power-ups, lives and the end of the stage or the game. A new game is made with a character and
/// the new-game flag; every later stage is a fresh instance made with no arguments, so what a game keeps from
/// stage to stage lives in the statics here and in `Reg`.
class PlayState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "PlayState";
    using EnemyBase = entities::virtual_::enemies::EnemyBase;

    // what survives from stage to stage
    // Read and written by the stages of one game; a new game resets it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Lives left besides the one being played.
    static inline int lives = 0;
    /// Defeats still needed before the next power-up; runs on across the stages of a game.
    static inline int toNextItem = 5;
    /// Index into `Powerup::array` of the next power-up; runs on across the stages of a game. A value outside the
    /// list starts the schedule again at its first entry.
    static inline int currentPowerupNumber = 0;
    /// The character of the current game; the ending scene reads it.
    static inline std::optional<PlayerTypes> _playerType;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    /// Start values of the statics, as at program start.
    static void staticInit();
    /// Starts decoding the stages' backdrop, so that the stage that opens next does not wait for it.
    static void decodeBackdropAhead();

    // Installed by the screen that owns the menu.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The title menu, installed by the screen that owns it; while none is installed, leaving after a game over
    /// to the menu switches nothing.
    /// A plain function, installed once at start-up (InitState), so it holds no object.
    static inline std::shared_ptr<arc::ArcState> (*makeMenu)() = nullptr;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    void create() override;
    void update(double elapsed) override;
    void onDestroy() override;
    /// A pending end of the game or of the stage is not given up for a less urgent request of the same step: the
    /// game's end comes before the stage's, and either before the pause.
    void openSubState(const std::shared_ptr<arc::ArcSubState>& subState) override;

    // building the stage
    void loadCurrentStage();
    void addPlayer(const entities::invisible::PlayerSpawn& spawn, PlayerTypes type);
    void sortColliders(const std::shared_ptr<arc::ArcSprite>& sprite);
    void addEntitiesToStage();
    void setupHUD();
    void initSubStates();
    void countEnemies();
    void processMagnetics();
    /// The palette of stage n (1 to 50): 1 to 10 palette 1, then one per ten stages, 40 and up palette 1 again.
    static int paletteOfStage(int stage);

    // pause and effects
    void handlePause();
    void resumeFromPause();
    void flashBackground();
    /// Builds the current stage anew from its level file, as a fresh instance of this state's class; the level
    /// index, the statics and `Reg` stay, so score and lives are those of the moment of the restart.
    void restartCurrentStage();
    /// Skips the play-state update for `seconds` (not above 0: `FREEZE_DURATION`); replaces a running freeze.
    void freezeGame(double seconds = 0);

    // blowing up a robot
    static constexpr int    BLOW_UP_EXPLOSIONS = 5;
    static constexpr double BLOW_UP_INTERVAL = 0.15;
    /// Shakes the camera, then sets off `BLOW_UP_EXPLOSIONS` explosions at the robot's centre of this moment, one
    /// every `BLOW_UP_INTERVAL` seconds (the first after one interval). Nothing in the game calls it.
    void blowUpEnemy(EnemyBase& enemy);
    /// The three pooled explosions, on the stage.
    const std::shared_ptr<helpers::effects::TempSpriteSpawner>& get_explosionSpawner() const {
        return _explosionSpawner;
    }

    // collision passes; the tile layer or the player comes first, as the passes hand the pairs over
    bool processPlayerCollision(arc::ArcObject* player, arc::ArcObject* other);
    void handlePlayerCollision(arc::ArcObject* player, arc::ArcObject* other);
    void handleBulletCollision(arc::ArcObject* bullet, arc::ArcObject* target);
    bool processHazardCollision(arc::ArcObject* hazard, arc::ArcObject* victim);
    void handleHazardCollision(arc::ArcObject* hazard, arc::ArcObject* victim);
    bool processPlayerWorldCollision(arc::ArcObject* tiles, arc::ArcObject* player);
    void handlePlayerWorldCollision(arc::ArcObject* tiles, arc::ArcObject* player);
    bool processWorldCollision(arc::ArcObject* tiles, arc::ArcObject* object);
    void handleWorldCollision(arc::ArcObject* tiles, arc::ArcObject* object);

    // defeats, score, power-ups, lives, exits
    void onEnemyDefeated(EnemyBase& enemy);
    void onEnemyKilled(EnemyBase& enemy);
    void addToScore(int points);
    void calculatePowerup();
    void spawnPowerup(entities::virtual_::PU type);
    void processPowerup(entities::virtual_::Powerup& powerup);
    void onPlayerDefeated();
    void endStage();
    void endTheGame();
    void prepareForGameExit();

    // read by tests and the substates
    const std::shared_ptr<entities::virtual_::Player>&      get_player() const { return _player; }
    const std::shared_ptr<helpers::levelstuff::TiledLevel>& get_stage() const { return _stage; }
    const std::shared_ptr<substates::PauseSubState>&        get_subPause() const { return _subPause; }
    const std::shared_ptr<substates::CountDownSubState>&    get_countDown() const { return _countDownSubState; }
    const std::shared_ptr<substates::LevelEndSubState>&     get_levelEnd() const { return _levelEndSubState; }
    const std::shared_ptr<substates::GameEndSubState>&      get_gameEnd() const { return _gameEndSubState; }
    const std::vector<std::shared_ptr<arc::ArcSprite>>&     get_entityArray() const { return _entityArray; }
    const std::shared_ptr<arc::ArcSprite>&                  get_spawnMarker() const { return _spawnMarker; }
    bool                                                    get_frozen() const { return _frozen; }
    bool                                                    get_justResumed() const { return _justResumed; }

    std::shared_ptr<arc::ArcGroup>                    grpEntities;
    std::shared_ptr<arc::ArcGroup>                    grpPlayerColliders;
    std::shared_ptr<arc::ArcGroup>                    grpWorldColliders;
    std::shared_ptr<arc::ArcGroup>                    grpMagnetics;
    std::shared_ptr<arc::ArcBasic>                    grpBullets;
    std::shared_ptr<arc::ArcGroup>                    grpHazards;
    std::shared_ptr<arc::ArcGroup>                    grpPowerups;
    std::shared_ptr<arc::ArcGroup>                    grpBeams;
    std::shared_ptr<arc::ArcGroup>                    mgrpHazardVictims;
    std::shared_ptr<helpers::ControlBox>              controlBox;
    std::shared_ptr<helpers::HUD>                     hud;
    std::shared_ptr<helpers::ComboBox>                comboBox;
    std::shared_ptr<helpers::effects::ScoreStringBox> scoreStringBox;
    /// Where the player starts; power-ups appear there. Pooled, put back by `destroy`.
    arc::ArcPoint* playerSpawnPoint = nullptr;
    int            enemiesLeft = 0;
    int            totalEnemies = 0;
    int            palette = 0;
    double         FREEZE_DURATION = 0.1;
    int            DEFAULT_ITEM_INTERVAL = 5;

protected:
    friend struct lang::MakeAccess;
    void construct(std::optional<PlayerTypes> playerType = std::nullopt, bool isNewGame = false);

private:
    /// 2 for the game's end, 1 for the stage's end, 0 for any other substate or none.
    int  urgency(const arc::ArcSubState* subState) const;
    void makePowerups();
    void addEffectsToStage();
    void wireGun();
    void playStageMusic() const;
    bool separates(arc::ArcObject* a, arc::ArcObject* b) const;

    bool                                             _justResumed = false;
    std::shared_ptr<helpers::levelstuff::TiledLevel> _stage;
    std::shared_ptr<entities::virtual_::Player>      _player;
    std::shared_ptr<arc::ArcSprite>                  _spawnMarker;
    std::shared_ptr<substates::PauseSubState>        _subPause;
    bool                                             _canPause = true;
    std::shared_ptr<substates::LevelEndSubState>     _levelEndSubState;
    std::shared_ptr<substates::GameEndSubState>      _gameEndSubState;
    std::shared_ptr<substates::CountDownSubState>    _countDownSubState;
    std::vector<std::shared_ptr<arc::ArcSprite>>     _entityArray;
    std::shared_ptr<helpers::effects::DustBox>       _dustBox;
    /// Held weakly: the robots are members of the state.
    std::weak_ptr<EnemyBase>                      _lastEnemy;
    std::shared_ptr<helpers::effects::BGScroller> _bgScroller;
    bool                                          _isNewGame = false;
    bool                                          _frozen = false;
    double                                        _freezeCounter = 0;
    std::shared_ptr<arc::ArcSprite>               _screenFlasher;

    std::shared_ptr<helpers::effects::TempSpriteSpawner> _explosionSpawner;
    /// The running `blowUpEnemy` sequences, stopped with the state.
    std::vector<std::shared_ptr<arc::ArcTimer>> _blowUpTimers;
    /// This state's listeners on the signals of the stage's objects, cut by `destroy` or when the state goes.
    lang::Connections _listening;
};

}  // namespace game
