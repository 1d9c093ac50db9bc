#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace dais {
class Stage;
}

namespace arc {

class ArcGame;
class ArcState;
class ArcCamera;
class ArcRect;
class ArcRandom;
class ArcSave;
class ArcSwipe;
class ArcMouse;
class ArcKeyboard;
class ArcGamepadManager;
class BaseScaleMode;
class InputFrontEnd;
class ConsoleFrontEnd;
class LogFrontEnd;
class BitmapLogFrontEnd;
class WatchFrontEnd;
class DebuggerFrontEnd;
class VCRFrontEnd;
class BitmapFrontEnd;
class CameraFrontEnd;
class PluginFrontEnd;
class SoundFrontEnd;
class SignalFrontEnd;
class ArcVersion;
class ArcBasic;
class ArcObject;

enum class ArcRenderMethod { DRAW_TILES, BLITTING };

/// The engine's static access point: the game root, the logical game size, the loop's timing settings, the world
/// rectangle of collision tests and one instance of each engine service. Never instantiated.
///
/// Services are added here by the code that builds them; start-up makes them in its fixed order.
class ArcG {
public:
    ArcG() = delete;

    // loop and timing
    static inline bool   autoPause = true;
    static inline bool   fixedTimestep = true;
    static inline double timeScale = 1.0;
    static inline int    worldDivisions = 6;
    /// Seconds covered by the current update step, time scale applied.
    static inline double elapsed = 0.0;
    static inline double maxElapsed = 0.1;
    static inline int    updateFramerate = 0;
    static inline int    drawFramerate = 0;

    // game size and rendering
    /// Logical game size in game pixels (416 x 240 in this program).
    static inline int             width = 0;
    static inline int             height = 0;
    static inline int             initialWidth = 0;
    static inline int             initialHeight = 0;
    static inline double          initialZoom = 0.0;
    static inline ArcRenderMethod renderMethod = ArcRenderMethod::DRAW_TILES;
    static inline bool            renderBlit = false;
    static inline bool            renderTile = false;

    // the game and its services
    static inline std::shared_ptr<ArcGame>   game;
    static inline std::shared_ptr<ArcCamera> camera;
    /// The area searched by overlap and collide; one pooled rectangle for the whole run, overwritten in place.
    static inline ArcRect*                   worldBounds = nullptr;
    static inline std::shared_ptr<ArcRandom> random;
    static inline std::shared_ptr<ArcSave>   save;
    /// Swipes finished in the current frame; emptied every update step.
    static inline std::vector<std::shared_ptr<ArcSwipe>> swipes;

    // input
    /// The keyboard: `keys->justPressed->get_SPACE()`, `keys->checkStatus(code, state)`.
    static inline std::shared_ptr<ArcKeyboard> keys;
    /// The mouse: buttons, wheel, cursor, screen and world positions.
    static inline std::shared_ptr<ArcMouse> mouse;

    // graphic cache
    /// Every bitmap the program draws, by key; made once at start-up and never replaced.
    static inline std::shared_ptr<BitmapFrontEnd> bitmap;

    static bool get_onMobile() { return false; }

    // overlap and collide
    using OverlapNotify = std::function<void(ArcObject*, ArcObject*)>;
    using OverlapProcess = std::function<bool(ArcObject*, ArcObject*)>;
    /// What overlap and collide search when given no first object; start-up points it at the current state.
    static inline std::function<ArcBasic*()> overlapDefaultTarget;
    /// Finds the pairs of objects (one from each, or two of one when B is null or A) whose swept boxes overlap
    /// inside `worldBounds`; each pair goes to `process` (which may refuse it), then to `notify`. True when any
    /// pair was accepted. The first object of each call is from A.
    static bool overlap(ArcBasic* objectOrGroup1 = nullptr, ArcBasic* objectOrGroup2 = nullptr,
                        const OverlapNotify& notify = nullptr, const OverlapProcess& process = nullptr);
    /// `overlap` with `ArcObject::separate` as the process callback.
    static bool collide(ArcBasic* objectOrGroup1 = nullptr, ArcBasic* objectOrGroup2 = nullptr,
                        const OverlapNotify& notify = nullptr);
};

}  // namespace arc
