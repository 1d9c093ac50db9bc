#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lang/Connection.h"

namespace arc {
class ArcSave;
}

namespace game {

class PlayState;
namespace helpers {
class ControlBox;
class SaveBox;
class SoundBank;
namespace levelstuff {
class CollisionArray;
}
}  // namespace helpers

/// The game's values that outlive a state: level-grid and palette constants, the running game's score totals, the
/// sound switch and the handles of the shared services. A level change builds a new state, so what the game keeps
/// from level to level lives here.
class Reg {
public:
    static constexpr const char* CLASS_NAME = "Reg";
    Reg() = delete;

    // constants
    static constexpr const char* GAME_ID = "VELTRANE";
    /// Tile size in pixels; every conversion between pixels and tile columns or rows uses it.
    static constexpr int      TILE_WIDTH = 16;
    static constexpr int      TILE_HEIGHT = 16;
    static constexpr uint32_t COL_RED = 0xFFBE0000;
    static constexpr uint32_t COL_GRAY = 0xFFBBCCDA;
    static constexpr uint32_t COL_THEME = 0xFF063738;
    static constexpr uint32_t COL_PINK = 0xFFFF004D;
    static constexpr uint32_t COL_ORANGE = 0xFFFFA300;
    static constexpr uint32_t COL_BLUE = 0xFF1D2B53;
    /// Pixels per second squared.
    static constexpr double GRAVITY = 600.0;
    /// Seconds.
    static constexpr double RESET_DELAY = 0.6;

    // services
    // The game's services and running totals, reached through the registry; a fresh start resets them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<PlayState> playState;
    /// The current stage's tile-type grid; replaced by the play state with every stage it loads.
    static inline std::shared_ptr<helpers::levelstuff::CollisionArray> collisionArray;
    static inline bool                                                 saveInitialized = false;
    /// The save bound by `initSave`.
    static inline std::shared_ptr<arc::ArcSave>     save;
    static inline std::shared_ptr<arc::ArcSave>     optionsSave;
    static inline std::shared_ptr<helpers::SaveBox> saveBox;
    static inline std::string                       locale;
    /// The menu's sound switch: while false the sound bank and the music play nothing. Not saved.
    static inline bool                                 soundEnabled = true;
    static inline std::shared_ptr<helpers::SoundBank>  soundBank;
    static inline std::shared_ptr<helpers::ControlBox> controlBox;
    /// The game's listeners on the engine's signals for the whole run (InitState installs them). A cut holds its
    /// listener weakly, so cutting them after the signals have gone does nothing.
    static inline lang::Connections hooks;

    // the running game
    static inline int totalScore = 0;
    static inline int biggestCombo = 0;
    /// The best total score reached since the program started.
    static inline int highScore = 0;
    static inline int lives = 0;
    /// Whether the game has been finished; the title menu reads it from the slot "game".
    static inline bool gameBeaten = false;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// Start values of these statics and of every game service's statics, as at program start (a fresh start:
    /// no service instance exists afterwards).
    static void staticInit();
    /// Starts the game services; any number of calls keep one sound bank and one save box.
    static void init();
    /// Makes sure the slot "game" exists and brings its entries into the save box.
    static void loadGame();
    /// Binds `save` to `name` (empty: `GAME_ID`) unless a save is already bound.
    static void initSave(const std::string& name = "");
    static void saveGame();
};

}  // namespace game
