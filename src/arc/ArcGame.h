#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dais/display/Sprite.h"
#include "lang/Connection.h"
#include "lang/Shared.h"

namespace dais {
class BitmapFilter;
class Event;
}  // namespace dais

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcState;
class ArcSoundTray;

/// The engine root: owns the current and the requested state and drives the fixed-step update loop and the draw
/// pass from the stage's frames; applies state switches and game resets at the start of an update step, pauses
/// while the window lacks focus, and relays resizes. Made once, by the game's root display object.
class ArcGame : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.ArcGame";

protected:
    friend struct lang::MakeAccess;
    /// A game of width x height game pixels (0: the stage's size) starting at `initialState` (ArcState when
    /// null), drawn at `zoom`, stepping `updateFramerate` times and drawing `drawFramerate` times a second.
    void construct(int gameWidth = 0, int gameHeight = 0, const lang::Class* initialState = nullptr, double zoom = 1.0,
                   int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = false,
                   bool startFullscreen = false);

public:
    ~ArcGame() override;

    /// Stage frame rate while paused by focus loss.
    int focusLostFramerate = 10;
    /// The volume overlay; null until `create`.
    std::shared_ptr<ArcSoundTray> soundTray;
    /// Milliseconds since start, read at the start of the latest frame.
    int  ticks = 0;
    bool filtersEnabled = true;
    /// Milliseconds of the clock; replaceable for tests. Defaults to the platform timer. A plain function, so the
    /// clock can hold no object.
    int64_t (*getTimer)() = nullptr;

    // event handlers
    void create(dais::Event& event);
    void onEnterFrame(dais::Event& event);
    void onFocus(dais::Event& event);
    void onFocusLost(dais::Event& event);
    void onResize(dais::Event& event);
    /// The asset library changed: the graphic cache reloads its graphics.
    void onAssetsChange(dais::Event& event);

    /// getTimer() - start time.
    int  getTicks() const;
    void resizeGame(int width, int height);
    /// Display filters applied to the game at the end of the next update while `filtersEnabled`.
    void setFilters(const std::vector<std::shared_ptr<dais::BitmapFilter>>& filters) { _filters = filters; }

    // read by the engine facade and by tests
    const std::shared_ptr<ArcState>&     get_state() const { return _state; }
    const std::shared_ptr<ArcState>&     get_requestedState() const { return _requestedState; }
    const std::shared_ptr<dais::Sprite>& get_inputContainer() const { return _inputContainer; }
    const std::shared_ptr<dais::Sprite>& get_focusLostScreen() const { return _focusLostScreen; }
    double                               get_stepMS() const { return _stepMS; }
    double                               get_maxAccumulation() const { return _maxAccumulation; }
    double                               get_accumulator() const { return _accumulator; }
    bool                                 get_lostFocus() const { return _lostFocus; }

private:
    friend class ArcG;
    friend class ArcSplash;

    void step();
    void update();
    void updateElapsed();
    void updateInput();
    void draw();
    void switchState();
    void resetGame();
    void gameStart();
    void handleReplayRequests() {}

    bool                                             _gameJustStarted = false;
    const lang::Class*                               _initialState = nullptr;
    lang::Shared<ArcState>                           _state;
    int                                              _total = 0;
    int64_t                                          _startTime = 0;
    double                                           _accumulator = 0;
    double                                           _elapsedMS = 0;
    double                                           _stepMS = 0;
    double                                           _stepSeconds = 0;
    double                                           _maxAccumulation = 0;
    bool                                             _lostFocus = false;
    std::vector<std::shared_ptr<dais::BitmapFilter>> _filters;
    std::shared_ptr<dais::Sprite>                    _focusLostScreen;
    std::shared_ptr<dais::Sprite>                    _inputContainer;
    const lang::Class*                               _customSoundTray = nullptr;
    const lang::Class*                               _customFocusLostScreen = nullptr;
    bool                                             _skipSplash = false;
    bool                                             _startFullscreen = false;
    lang::Shared<ArcState>                           _requestedState;
    bool                                             _resetGame = false;
    /// The stage the game listens to; it may go before the game does.
    std::weak_ptr<dais::Stage> _stage;
    /// Cut by `create`, or with the game when it never reached a stage.
    lang::Connection _addedToStage;
    /// The stage's and the asset library's listeners, cut when the game is dropped.
    lang::Connections _stageListeners;
};
}  // namespace arc
