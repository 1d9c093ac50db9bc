#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcRenderMethod.h"
#include "lang/Callback.h"
#include "lang/Shared.h"

namespace dais {
class DisplayObject;
class Stage;
}  // namespace dais

namespace lang {
class Class;
class ClassStatics;
}  // namespace lang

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
class ArcSprite;
class PostProcess;

/// The engine's static access point: the game root, the logical game size, the loop's timing settings, the world
/// rectangle of collision tests and one instance of each engine service. Never instantiated.
///
/// Set up in two steps: `staticInit` (at process start, in its fixed order) makes the services that need no game;
/// `init` (from the game root's constructor) makes the rest.
class ArcG {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcG";

    ArcG() = delete;

    /// The settings a console command reads and writes by name; the frame rates through their setters, the game
    /// size and the elapsed time read-only.
    static const lang::ClassStatics& staticMembers();

    // set-up
    /// Gives every static its start value and makes the services that need no game, in this order: version,
    /// scale mode, world rectangle, save, random generator, swipe list, inputs, console, log, bitmap log, watch,
    /// debugger, cameras, signals. Run once by the process entry (tests run it again to start afresh).
    static void staticInit();
    /// Once, from the game root's constructor: sizes, render method, zoom, first measurement, the keyboard, the
    /// mouse and the gamepads (registered with `inputs` in that order), the engine save slot "arc", plugins, replay
    /// front end, and last the sound front end (which reads the saved volume and mute).
    static void init(const std::shared_ptr<ArcGame>& game, int width, int height, double zoom);
    /// Chooses the render method from the window's context type.
    static void initRenderMethod();
    /// Restores the timing and world settings; the game root calls it at every game start and reset.
    static void reset();
    /// The program's end, in this order: the current state with its substate, the plugins with the global timer
    /// and tween managers, the cameras, the sounds and the input managers are destroyed; then `releaseGame` lets go
    /// of the game's own services while the engine's are still there; then the game root leaves its parent and every
    /// front end and service is let go, so no engine static still owns a display or engine object. `staticInit`
    /// starts afresh afterwards.
    static void teardown(const std::function<void()>& releaseGame = nullptr);

    // loop and timing
    // The engine's services and settings, reached through the facade; its reset and the game's start restore them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline bool   autoPause = true;
    static inline bool   fixedTimestep = true;
    static inline double timeScale = 1.0;
    static inline int    worldDivisions = 6;
    /// Seconds covered by the current update step, time scale applied.
    static inline double elapsed = 0.0;
    static inline double maxElapsed = 0.1;
    static int           get_updateFramerate() { return updateFramerate; }
    /// Sets the game root's step length (|1000 / rate| ms) and raises its accumulator cap to one step if needed.
    static int set_updateFramerate(int rate);
    static int get_drawFramerate() { return drawFramerate; }
    /// Stores |rate|, sets the stage frame rate and the accumulator cap 2000 / rate - 1 ms (at least one step).
    static int set_drawFramerate(int rate);

    // game size and rendering
    /// Logical game size in game pixels (416 x 240 in this program).
    static inline int                            width = 0;
    static inline int                            height = 0;
    static inline int                            initialWidth = 0;
    static inline int                            initialHeight = 0;
    static inline double                         initialZoom = 0.0;
    static ArcRenderMethod                       get_renderMethod() { return renderMethod; }
    static inline bool                           renderBlit = false;
    static inline bool                           renderTile = false;
    static const std::shared_ptr<BaseScaleMode>& get_scaleMode() { return scaleMode; }
    /// Installs the mode and lays the game out with it at once.
    static std::shared_ptr<BaseScaleMode> set_scaleMode(const std::shared_ptr<BaseScaleMode>& mode);
    /// Measures the window again with the scale mode.
    static void resizeGame(int width, int height);
    static void resizeWindow(int width, int height);
    static bool get_fullscreen();
    static bool set_fullscreen(bool value);
    static bool get_onMobile() { return false; }

    // the game and its services
    static inline std::shared_ptr<ArcGame> game;
    static inline lang::Shared<ArcCamera>  camera;
    /// The area searched by overlap and collide; one pooled rectangle for the whole run, overwritten in place.
    static inline ArcRect*                   worldBounds = nullptr;
    static inline std::shared_ptr<ArcRandom> random;
    static inline std::shared_ptr<ArcSave>   save;
    /// Swipes finished in the current frame; emptied every update step.
    static inline std::vector<std::shared_ptr<ArcSwipe>> swipes;
    static const std::shared_ptr<ArcVersion>&            get_VERSION() { return VERSION; }
    static inline std::shared_ptr<InputFrontEnd>         inputs;
    static inline std::shared_ptr<ConsoleFrontEnd>       console;
    static inline std::shared_ptr<LogFrontEnd>           log;
    static inline std::shared_ptr<BitmapLogFrontEnd>     bitmapLog;
    static inline std::shared_ptr<WatchFrontEnd>         watch;
    static inline std::shared_ptr<DebuggerFrontEnd>      debugger;
    static inline std::shared_ptr<CameraFrontEnd>        cameras;
    static inline std::shared_ptr<SignalFrontEnd>        signals;
    static inline std::shared_ptr<PluginFrontEnd>        plugins;
    static inline std::shared_ptr<VCRFrontEnd>           vcr;
    /// The stage of the current window; null without one.
    static std::shared_ptr<dais::Stage> get_stage();
    /// The game root's current state.
    static std::shared_ptr<ArcState> get_state();

    // input (the managers are made and swapped next to the input front end, in system/frontEnds/ArcGInput.cpp)
    /// The keyboard: `keys->justPressed->get_SPACE()`, `keys->checkStatus(code, state)`.
    static inline std::shared_ptr<ArcKeyboard> keys;
    static const std::shared_ptr<ArcMouse>&    get_mouse() { return mouse; }
    /// The first mouse is registered with `inputs`; a later one takes the old one's place there, and the old one
    /// is destroyed. When the current mouse is not registered nothing changes and it is returned.
    static std::shared_ptr<ArcMouse> set_mouse(const std::shared_ptr<ArcMouse>& newMouse);
    /// The mouse: buttons, wheel, cursor, screen and world positions. Written through `set_mouse`.
    static inline std::shared_ptr<ArcMouse> mouse;
    /// The gamepads: `gamepads->getFirstActiveGamepad()`, connections through its signals. Registered after the mouse.
    static inline std::shared_ptr<ArcGamepadManager> gamepads;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // graphic cache
    // The engine's services, reached through the facade and made once by its start.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Every bitmap the program draws, by key; made once at start-up and never replaced.
    static inline std::shared_ptr<BitmapFrontEnd> bitmap;

    // sound
    /// Sounds, music, global volume and mute; made by `init`, lives for the whole run.
    static inline std::shared_ptr<SoundFrontEnd> sound;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // overlap and collide (built with the collision area, in collision/ArcGOverlap.cpp)
    using OverlapNotify = lang::Callback<void(ArcObject*, ArcObject*)>;
    using OverlapProcess = lang::Callback<bool(ArcObject*, ArcObject*)>;
    /// Finds the pairs of objects (one from each, or two of one when B is null or A; A null: the current state)
    /// whose swept boxes overlap inside `worldBounds`; each pair goes to `process` (which may refuse it), then to
    /// `notify`. True when any pair was accepted. The first object of each call is from A. A callback may destroy
    /// or drop the objects and groups of the query, which holds them until it ends; a destroyed object takes no
    /// further part.
    static bool overlap(ArcBasic* objectOrGroup1 = nullptr, ArcBasic* objectOrGroup2 = nullptr,
                        const OverlapNotify& notify = nullptr, const OverlapProcess& process = nullptr);
    /// `overlap` with `ArcObject::separate` as the process callback.
    static bool collide(ArcBasic* objectOrGroup1 = nullptr, ArcBasic* objectOrGroup2 = nullptr,
                        const OverlapNotify& notify = nullptr);
    /// Whether the two sprites overlap, on the camera (null: the default one), in a pixel whose alpha is at least
    /// the tolerance in both (`ArcCollision::pixelPerfectCheck`).
    static bool pixelPerfectOverlap(ArcSprite* sprite1, ArcSprite* sprite2, int alphaTolerance = 255,
                                    ArcCamera* camera = nullptr);

    // state and game requests, applied at the start of the game root's next update step
    /// Requests the switch when the current state's switchTo agrees; a later request in the step wins.
    static void switchState(const std::shared_ptr<ArcState>& nextState);
    /// Requests a new instance of the current state's class, made with no arguments; throws when that class was
    /// never registered (`Class::of`).
    static void resetState();
    /// Requests a restart of the whole game at its initial state.
    static void resetGame();

    // post-processing (inert in this program)
    /// Registers nothing; returns the effect given.
    static std::shared_ptr<PostProcess> addPostProcess(const std::shared_ptr<PostProcess>& effect) { return effect; }
    static void                         removePostProcess(const std::shared_ptr<PostProcess>& /*effect*/) {}

    // display list of the game root
    /// Inserts below the mouse layer (index of the input container + modifier, limited to the child count).
    static std::shared_ptr<dais::DisplayObject> addChildBelowMouse(const std::shared_ptr<dais::DisplayObject>& child,
                                                                   int indexModifier = 0);
    /// Removes the child when the game root holds it.
    static std::shared_ptr<dais::DisplayObject> removeChild(const std::shared_ptr<dais::DisplayObject>& child);
    /// Opens the address in the browser, with "http://" in front unless it begins "http://" or "https://", through
    /// the platform's opener, which starts no shell and opens web addresses only (anything else is a logged line).
    static void openURL(const std::string& url, const std::string& target = "_blank");
    /// The address `openURL` opens.
    static std::string resolveURL(const std::string& url);

private:
    /// The input area's start values (the Steam layer's); a step of `staticInit`.
    static void staticInitInput();
    /// Makes the keyboard, the mouse and the gamepads and registers them with `inputs` in that order; a step of
    /// `init`.
    static void initInput();

    // The engine's services and settings, reached through the facade; its reset and the game's start restore them.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int                            updateFramerate = 0;
    static inline int                            drawFramerate = 0;
    static inline std::shared_ptr<BaseScaleMode> scaleMode;
    static inline ArcRenderMethod                renderMethod = ArcRenderMethod::DRAW_TILES;
    static inline std::shared_ptr<ArcVersion>    VERSION;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};
}  // namespace arc
