/*
 * Runs the game's main loop. `construct` sets up the engine and waits for a stage; `create` then
 * adds the overlays, makes the first state and hooks the stage's events. From there each frame
 * that is not paused turns clock time into update steps, followed by one draw pass. State switches
 * and resets wait in `_requestedState` and `_resetGame` until the next step begins, so a running
 * state is not destroyed in the middle of its own update. Focus and resize events are passed on to
 * the state and the engine services.
 */
#include "arc/ArcGame.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcG.h"
#include "arc/ArcState.h"
#include "arc/BaseScaleMode.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/tile/ArcDrawBaseItem.h"
#include "arc/sound/ArcSoundTray.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/ArcSplash.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "arc/system/frontEnds/InputFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "arc/system/frontEnds/VCRFrontEnd.h"
#include "arc/system/ui/ArcFocusLostScreen.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/utils/Assets.h"
#include "lang/Class.h"

namespace arc {

void ArcGame::construct(int gameWidth, int gameHeight, const lang::Class* initialState, double zoom, int updateRate,
                        int drawRate, bool skipSplash, bool startFullscreen) {
    getTimer = &dais::Lib::getTimer;
    _customSoundTray = &lang::Class::of<ArcSoundTray>();
    _customFocusLostScreen = &lang::Class::of<ArcFocusLostScreen>();
    _startFullscreen = startFullscreen;
    _inputContainer = lang::make<dais::Sprite>();
    auto stage = ArcG::get_stage();
    // Only a size of 0 is filled in from the stage; with no stage yet it goes on to `ArcG::init`
    // as 0.
    if (gameWidth == 0 && stage) gameWidth = stage->get_stageWidth();
    if (gameHeight == 0 && stage) gameHeight = stage->get_stageHeight();
    ArcG::init(self<ArcGame>(), gameWidth, gameHeight, zoom);
    ArcG::set_updateFramerate(updateRate);
    ArcG::set_drawFramerate(drawRate);
    // Must follow `set_updateFramerate`, which sets `_stepMS`. Starting with one whole step in
    // hand lets the first fixed-step frame update before it draws, even if no time has passed.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? initialState : &lang::Class::of<ArcState>();
    _addedToStage = connect(dais::Event::ADDED_TO_STAGE, dais::listener(this, &ArcGame::create));
}

ArcGame::~ArcGame() = default;

int ArcGame::getTicks() const {
    return static_cast<int>(getTimer() - _startTime);
}

void ArcGame::create(dais::Event&) {
    dais::Stage* stage = get_stage();
    if (!stage) return;
    // The set-up below may run only once; added to a stage a second time, the game would double
    // its overlays and listeners.
    _addedToStage.disconnect();
    _stage = std::static_pointer_cast<dais::Stage>(stage->shared_from_this());
    _startTime = getTimer();
    _total = getTicks();
    ArcG::set_fullscreen(_startFullscreen);
    stage->scaleMode = "noScale";
    stage->align = "topLeft";
    stage->set_frameRate(ArcG::get_drawFramerate());

    addChild(_inputContainer);
    // The volume overlay sits above the game and below the focus-lost screen.
    if (_customSoundTray) {
        soundTray = _customSoundTray->createAs<ArcSoundTray>();
        if (soundTray) addChild(soundTray);
    }
    if (_customFocusLostScreen) {
        _focusLostScreen = _customFocusLostScreen->createAs<dais::Sprite>();
        if (_focusLostScreen) addChild(_focusLostScreen);
    }
    _stageListeners += stage->connect(dais::Event::DEACTIVATE, dais::listener(this, &ArcGame::onFocusLost));
    _stageListeners += stage->connect(dais::Event::ACTIVATE, dais::listener(this, &ArcGame::onFocus));

    // The first switch is made directly because `update` returns while `_state` is null and would
    // never reach the pending request. The frame listener is connected afterwards, when there is a
    // state to run.
    resetGame();
    switchState();

    _stageListeners += stage->connect(dais::Event::ENTER_FRAME, dais::listener(this, &ArcGame::onEnterFrame));
    _stageListeners += stage->connect(dais::Event::RESIZE, dais::listener(this, &ArcGame::onResize));
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    _stageListeners += dais::Assets::connect(dais::Event::CHANGE, dais::listener(this, &ArcGame::onAssetsChange));
}

void ArcGame::onAssetsChange(dais::Event& event) {
    ArcG::bitmap->onAssetsReload(&event);
}

void ArcGame::onEnterFrame(dais::Event&) {
    ticks = getTicks();
    // Measured before the pause checks, so paused time is dropped frame by frame and does not come
    // back as one long frame.
    _elapsedMS = ticks - _total;
    _total = ticks;
    // The volume overlay runs on wall-clock time, also while paused for lost focus.
    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);

    if (_lostFocus && ArcG::autoPause) return;
    // A paused replay front end lets a frame through in two cases: once per `stepRequested`, which
    // is used up here, or while a state switch is pending.
    if (ArcG::vcr && ArcG::vcr->paused) {
        if (ArcG::vcr->stepRequested) {
            ArcG::vcr->stepRequested = false;
        } else if (_state == _requestedState) {
            return;
        }
    }
    if (ArcG::fixedTimestep) {
        // With 10 ms steps, 4 ms left over and a 23 ms frame, the 27 ms run two steps and leave 7
        // ms for later. The cap drops the rest of a long stall: at 39 ms, no more than three such
        // steps run.
        _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    draw();
}

void ArcGame::step() {
    if (_resetGame) {
        // This only picks the new first state; `update`, called below, finds it different from
        // `_state` and switches within the same step.
        resetGame();
        _resetGame = false;
    }
    handleReplayRequests();
    update();
}

void ArcGame::update() {
    // Tested before the switch, so a state that is inactive or does not exist also holds back a
    // pending request.
    if (!_state || !_state->get_active() || !_state->get_exists()) return;
    if (_requestedState != _state) switchState();
    updateElapsed();
    ArcG::signals->preUpdate->dispatch();
    updateInput();
    // Sound after the input managers, so the volume keys of this step are known.
    ArcG::sound->update(ArcG::elapsed);
    ArcG::plugins->update(ArcG::elapsed);
    _state->tryUpdate(ArcG::elapsed);
    ArcG::cameras->update(ArcG::elapsed);
    ArcG::signals->postUpdate->dispatch();
    // Emptied after the state's update, which can therefore still read the swipes finished in this
    // step.
    ArcG::swipes.clear();
    set_filters(filtersEnabled ? _filters : FilterList{});
}

void ArcGame::updateElapsed() {
    if (ArcG::fixedTimestep) {
        ArcG::elapsed = ArcG::timeScale * _stepSeconds;
        return;
    }
    ArcG::elapsed = _elapsedMS / 1000 * ArcG::timeScale;
    // The cap is scaled too, so it limits real time: at half speed a 400 ms frame gives 0.2 s, cut
    // to 0.05 s when `maxElapsed` is 0.1.
    double max = ArcG::maxElapsed * ArcG::timeScale;
    if (ArcG::elapsed > max) ArcG::elapsed = max;
}

void ArcGame::updateInput() {
    ArcG::inputs->update();
}

void ArcGame::draw() {
    if (!_state || !_state->get_visible() || !_state->get_exists()) return;
    ArcG::signals->preDraw->dispatch();
    if (ArcG::renderTile) ArcDrawBaseItem::set_drawCalls(0);
    ArcG::cameras->lock();
    ArcG::plugins->draw();
    _state->draw();
    if (ArcG::renderTile) ArcG::cameras->render();
    ArcG::cameras->unlock();
    ArcG::signals->postDraw->dispatch();
}

void ArcGame::switchState() {
    ArcG::cameras->reset();
    ArcG::inputs->onStateSwitch();
    // Sounds that are not persistent go with the state.
    ArcG::sound->destroy();
    ArcG::signals->preStateSwitch->dispatch();
    if (_state) _state->destroy();
    // After the old state released its use counts.
    ArcG::bitmap->clearCache();
    // Replaced before `create` runs, so code in there that asks for the current state gets the new
    // one. A switch requested inside `create` only changes `_requestedState` and waits for a later
    // step.
    _state = _requestedState;
    if (_gameJustStarted) ArcG::signals->preGameStart->dispatch();
    ArcG::signals->preStateCreate->dispatch(_state);
    _state->create();
    if (_gameJustStarted) gameStart();
    ArcG::signals->postStateSwitch->dispatch();
}

void ArcGame::gameStart() {
    ArcG::signals->postGameStart->dispatch();
    _gameJustStarted = false;
}

void ArcGame::resetGame() {
    ArcG::signals->preGameReset->dispatch();
    // The splash is shown at most once: the other branch sets `_skipSplash`, so later resets go
    // straight to the initial state. Neither branch switches; the caller or the next `update` does
    // that.
    if (_skipSplash || ArcSplash::nextState) {
        _requestedState = _initialState->createAs<ArcState>();
        // Also after a splash: a reset leaves it behind, and the new first state starts the game again.
        _gameJustStarted = true;
    } else {
        ArcSplash::nextState = _initialState;
        _requestedState = lang::make<ArcSplash>();
        _skipSplash = true;
    }
    ArcG::reset();
    ArcG::signals->postGameReset->dispatch();
}

void ArcGame::onFocusLost(dais::Event&) {
    _lostFocus = true;
    ArcG::signals->focusLost->dispatch();
    if (_state) _state->onFocusLost();
    // The signal and the state hear of the loss either way; the screen, the low frame rate and the
    // notices to sound and input belong to auto-pause alone.
    if (!ArcG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(true);
    if (auto stage = _stage.lock()) stage->set_frameRate(focusLostFramerate);
    ArcG::sound->onFocusLost();
    ArcG::inputs->onFocusLost();
}

void ArcGame::onFocus(dais::Event&) {
    _lostFocus = false;
    ArcG::signals->focusGained->dispatch();
    if (_state) _state->onFocus();
    if (!ArcG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->set_visible(false);
    if (auto stage = _stage.lock()) stage->set_frameRate(ArcG::get_drawFramerate());
    ArcG::sound->onFocus();
    ArcG::inputs->onFocus();
}

void ArcGame::onResize(dais::Event&) {
    auto stage = _stage.lock();
    if (!stage) return;
    if (ArcG::renderTile) ArcG::bitmap->onContext();
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
}

void ArcGame::resizeGame(int width, int height) {
    // The scale mode measures first, so the state, the cameras and the listeners that follow work
    // with the new layout.
    ArcG::get_scaleMode()->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    ArcG::cameras->resize();
    ArcG::signals->gameResized->dispatch(width, height);
    if (auto screen = std::dynamic_pointer_cast<ArcFocusLostScreen>(_focusLostScreen)) screen->draw();
    if (soundTray) soundTray->screenCenter();
}

}  // namespace arc
