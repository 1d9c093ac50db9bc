/*
 * Holds the state shared by the whole running game and the managers reached through it. staticInit
 * has to run first, because it makes the scale mode, save and other managers that init uses; init
 * then attaches a game and adds the plugin, recorder and sound managers. reset restores the
 * settings for a fresh start, and teardown takes everything apart. The frame rate setters also
 * update the attached game's timing, while switchState and resetGame only leave a request on the
 * game.
 */
#include "arc/ArcG.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>
#include <utility>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcGame.h"
#include "arc/ArcObject.h"
#include "arc/ArcState.h"
#include "arc/RatioScaleMode.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcRandom.h"
#include "arc/math/ArcRect.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/ArcSplash.h"
#include "arc/system/ArcVersion.h"
#include "arc/system/frontEnds/BitmapLogFrontEnd.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/ConsoleFrontEnd.h"
#include "arc/system/frontEnds/DebuggerFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/LogFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "arc/system/frontEnds/VCRFrontEnd.h"
#include "arc/system/frontEnds/WatchFrontEnd.h"
#include "arc/util/ArcBitmapDataPool.h"
#include "arc/util/ArcSave.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/net/URLRequest.h"
#include "keel/Window.h"
#include "lang/Class.h"
#include "lang/ClassStatics.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace arc {
namespace {

// The C++ name of an object's class, for messages about classes that have no registered name.
std::string typeName(const lang::Object& object) {
    const char*                            mangled = typeid(object).name();
    int                                    status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with std::free. If demangling
    // fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

// Puts the statics at their start values and makes new managers. It can run again after an earlier
// game, so inputs and sounds still alive are destroyed before their pointers are replaced or
// cleared.
void ArcG::staticInit() {
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    worldDivisions = 6;
    elapsed = 0.0;
    maxElapsed = 0.1;
    // Stored directly, since the setters divide by the rate to get a time span and zero cannot
    // give one.
    updateFramerate = drawFramerate = 0;
    width = height = initialWidth = initialHeight = 0;
    initialZoom = 0.0;
    renderMethod = ArcRenderMethod::DRAW_TILES;
    renderBlit = renderTile = false;
    game = nullptr;
    camera = nullptr;
    plugins = nullptr;
    vcr = nullptr;
    // Managers of an earlier run stop listening to its stage before they are let go.
    if (inputs) inputs->destroy();
    keys = nullptr;
    mouse = nullptr;
    gamepads = nullptr;
    // An earlier run's sounds stop with it.
    if (sound) sound->destroy(true);
    sound = nullptr;
    ArcSplash::nextState = nullptr;
    // Class settings a program may change, at their start values.
    ArcObject::SEPARATE_BIAS = 4.0;
    ArcGraphic::defaultPersist = false;
    staticInitInput();

    VERSION = lang::make<ArcVersion>(4, 6, 2);
    scaleMode = lang::make<RatioScaleMode>();
    worldBounds = ArcRect::get(0, 0, 0, 0);
    save = lang::make<ArcSave>();
    random = lang::make<ArcRandom>();
    swipes.clear();
    inputs = lang::make<InputFrontEnd>();
    console = lang::make<ConsoleFrontEnd>();
    log = lang::make<LogFrontEnd>();
    bitmapLog = lang::make<BitmapLogFrontEnd>();
    watch = lang::make<WatchFrontEnd>();
    debugger = lang::make<DebuggerFrontEnd>();
    bitmap = lang::make<BitmapFrontEnd>();
    cameras = lang::make<CameraFrontEnd>();
    signals = lang::make<SignalFrontEnd>();
}

void ArcG::init(const std::shared_ptr<ArcGame>& newGame, int gameWidth, int gameHeight, double zoom) {
    game = newGame;
    // Only the magnitude counts, so a width of -640 is stored as 640.
    width = lang::num::toInt(std::abs(static_cast<double>(gameWidth)));
    height = lang::num::toInt(std::abs(static_cast<double>(gameHeight)));
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    ArcCamera::defaultZoom = zoom;
    initialZoom = zoom;
    auto stage = get_stage();
    // Measured after the game size and zoom are stored, so the scale mode can rely on them.
    // Without a stage it gets a size of 0 by 0.
    scaleMode->onMeasure(stage ? stage->get_stageWidth() : 0, stage ? stage->get_stageHeight() : 0);
    initInput();
    save->bind("arc");
    plugins = lang::make<PluginFrontEnd>();
    vcr = lang::make<VCRFrontEnd>();
    // Sound last: it starts with the volume and mute of the save slot bound above.
    sound = lang::make<SoundFrontEnd>();
}

// Stops what is running first, then drops the references. The state, plugins and cameras go while
// the managers are still in place, because their clean-up may reach them through these statics.
// The null checks allow for managers that were never made.
void ArcG::teardown(const std::function<void()>& releaseGame) {
    if (game && game->_state) {
        // The pointer is taken out of the game before destroy runs, so get_state already returns
        // null to code called from there.
        std::shared_ptr<ArcState> state = std::exchange(game->_state, nullptr);
        state->destroy();
    }
    if (plugins) plugins->destroyAll();
    if (cameras) {
        // Loops over a copy, as remove would change the list being walked.
        for (const auto& listed : std::vector<std::shared_ptr<ArcCamera>>(cameras->list->items()))
            cameras->remove(listed);
    }
    ArcCamera::set_defaultCameras(nullptr);
    if (sound) sound->destroy(true);
    if (bitmap) bitmap->reset();
    ArcBitmapDataPool::clear();
    // The input managers stop listening to the stage before they are let go.
    if (inputs) inputs->destroy();
    // Lets the caller drop its own references to the game after sounds and inputs have stopped,
    // but before the game leaves its parent and the statics are cleared.
    if (releaseGame) releaseGame();
    if (game) {
        if (auto parent = game->get_parent()) parent->removeChild(game);
    }
    // The rectangle came from ArcRect::get, so it is handed back with put, and the pointer is
    // cleared so that it is not used afterwards.
    if (worldBounds) worldBounds->put();
    worldBounds = nullptr;
    swipes.clear();
    ArcSplash::nextState = nullptr;
    game = nullptr;
    camera = nullptr;
    keys = nullptr;
    mouse = nullptr;
    gamepads = nullptr;
    plugins = nullptr;
    vcr = nullptr;
    sound = nullptr;
    inputs = nullptr;
    console = nullptr;
    log = nullptr;
    bitmapLog = nullptr;
    watch = nullptr;
    debugger = nullptr;
    bitmap = nullptr;
    cameras = nullptr;
    signals = nullptr;
    save = nullptr;
    random = nullptr;
    scaleMode = nullptr;
    VERSION = nullptr;
}

// Starts from blitting and changes to tiles if the stage has a window. The two flags repeat
// renderMethod for quick tests in the drawing code, so they must change with it. With a window,
// renderTile is true, while renderBlit and the pixel-perfect default are false.
void ArcG::initRenderMethod() {
    renderMethod = ArcRenderMethod::BLITTING;
    auto stage = get_stage();
    // Every window of the platform draws through an OpenGL context.
    if (stage && stage->get_window()) renderMethod = ArcRenderMethod::DRAW_TILES;
    renderBlit = renderMethod == ArcRenderMethod::BLITTING;
    renderTile = renderMethod == ArcRenderMethod::DRAW_TILES;
    ArcObject::defaultPixelPerfectPosition = renderBlit;
}

// Returns the shared settings to their defaults but keeps the managers and the frame rates. The
// random, bitmap and input managers and worldBounds must exist, so staticInit has to come first.
void ArcG::reset() {
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    // sound: every sound goes, the music included
    if (sound) sound->destroy(true);
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    elapsed = 0;
    maxElapsed = 0.1;
    // Leaves a margin of 10 on each side of the game: a size of 640 by 480 gives bounds from (-10,
    // -10) that are 660 wide and 500 high.
    worldBounds->x = -10;
    worldBounds->y = -10;
    worldBounds->width = width + 20;
    worldBounds->height = height + 20;
    worldDivisions = 6;
}

// Builds the table of statics reachable by name once, on the first call. The getters read the
// variable at each access, so values stay current. Width, height and elapsed have a getter only,
// and the frame rates go through their setters so that the game's timing follows.
const lang::ClassStatics& ArcG::staticMembers() {
    static const lang::ClassStatics table =
        lang::ClassStatics(CLASS_NAME)
            .add("width", [] { return lang::Dynamic(width); })
            .add("height", [] { return lang::Dynamic(height); })
            .add("elapsed", [] { return lang::Dynamic(elapsed); })
            .variable("timeScale", &timeScale)
            .variable("maxElapsed", &maxElapsed)
            .variable("autoPause", &autoPause)
            .variable("fixedTimestep", &fixedTimestep)
            .variable("worldDivisions", &worldDivisions)
            .add(
                "updateFramerate", [] { return lang::Dynamic(updateFramerate); },
                [](const lang::Dynamic& rate) { set_updateFramerate(rate.asInt()); })
            .add(
                "drawFramerate", [] { return lang::Dynamic(drawFramerate); },
                [](const lang::Dynamic& rate) { set_drawFramerate(rate.asInt()); });
    return table;
}

// Stores the rate and, with a game attached, derives its step: 60 gives about 16.67 ms. A negative
// rate gives a positive step, though the stored rate keeps its sign.
int ArcG::set_updateFramerate(int rate) {
    updateFramerate = rate;
    if (game) {
        game->_stepMS = std::abs(1000.0 / rate);
        game->_stepSeconds = game->_stepMS / 1000;
        // Keeps the limit at one step or more: a rate of 10 needs 100 ms, so a limit of 32.3 ms is
        // raised to 100.
        if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    }
    return rate;
}

// Stores the magnitude but returns the argument unchanged: -30 is stored as 30 and returned as
// -30.
int ArcG::set_drawFramerate(int rate) {
    drawFramerate = lang::num::toInt(std::abs(static_cast<double>(rate)));
    if (game) {
        if (auto* stage = game->get_stage()) stage->set_frameRate(drawFramerate);
        // One millisecond less than two drawn frames: at 60 frames this is about 32.3 ms. The next
        // line raises it if an update step is longer.
        game->_maxAccumulation = 2000.0 / drawFramerate - 1;
        if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    }
    return rate;
}

std::shared_ptr<BaseScaleMode> ArcG::set_scaleMode(const std::shared_ptr<BaseScaleMode>& mode) {
    scaleMode = mode;
    if (game) {
        // The game's resize handler is called with an event made here, so the new mode need not
        // wait for a real resize.
        dais::Event resize(dais::Event::RESIZE);
        game->onResize(resize);
    }
    return mode;
}

// Passes the size to the scale mode only; the window keeps its own size, which resizeWindow
// changes.
void ArcG::resizeGame(int newWidth, int newHeight) {
    scaleMode->onMeasure(newWidth, newHeight);
}

void ArcG::resizeWindow(int newWidth, int newHeight) {
    auto stage = get_stage();
    if (stage && stage->get_window()) stage->get_window()->resize(newWidth, newHeight);
}

bool ArcG::get_fullscreen() {
    auto stage = get_stage();
    return stage && stage->get_fullscreen();
}

// Returns the requested value even without a stage, so get_fullscreen is the one to ask for the
// actual mode.
bool ArcG::set_fullscreen(bool value) {
    if (auto stage = get_stage()) stage->set_fullscreen(value);
    return value;
}

std::shared_ptr<dais::Stage> ArcG::get_stage() {
    return dais::Lib::getStage();
}

std::shared_ptr<ArcState> ArcG::get_state() {
    return game ? game->_state : nullptr;
}

// The current state may refuse by returning false from switchTo, and then no request is stored.
// With no current state the request is accepted at once. Either way _state is not changed here.
void ArcG::switchState(const std::shared_ptr<ArcState>& nextState) {
    if (!game) return;
    if (!game->_state || game->_state->switchTo(nextState)) game->_requestedState = nextState;
}

// Makes a new object of the current state's class, with no constructor arguments, and requests it
// through switchState, so the current state can still refuse.
void ArcG::resetState() {
    auto current = get_state();
    if (!current) return;
    const lang::Class* type = lang::Class::ofInstance(*current);
    // A state made only with make<T> has no class handle to make another from.
    if (!type) throw lang::Error("Cannot reset the state " + typeName(*current) + ": its class is not registered");
    switchState(type->createAs<ArcState>());
}

void ArcG::resetGame() {
    if (game) game->_resetGame = true;
}

// Inserts the child at the input container's index, moved by the modifier. With a modifier of 0 it
// takes the container's place and pushes it one up, so the child is drawn beneath it. The child
// count is the limit because it is the highest index addChildAt accepts. A game must be attached.
std::shared_ptr<dais::DisplayObject> ArcG::addChildBelowMouse(const std::shared_ptr<dais::DisplayObject>& child,
                                                              int indexModifier) {
    int index = game->getChildIndex(game->_inputContainer);
    int max = game->get_numChildren();
    index = ArcMath::maxAdd(index, indexModifier, max);
    game->addChildAt(child, index);
    return child;
}

std::shared_ptr<dais::DisplayObject> ArcG::removeChild(const std::shared_ptr<dais::DisplayObject>& child) {
    // Only a direct child of the game is removed; the parent test leaves one nested deeper where
    // it is. The child is returned in either case.
    if (game && game->contains(child) && child->get_parent() == game.get()) game->removeChild(child);
    return child;
}

std::string ArcG::resolveURL(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It is case-sensitive, and text without either prefix gets the plain http one.
    bool hasScheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    return hasScheme ? url : "http://" + url;
}

void ArcG::openURL(const std::string& url, const std::string& target) {
    dais::Lib::getURL(dais::URLRequest(resolveURL(url)), target);
}

}  // namespace arc
