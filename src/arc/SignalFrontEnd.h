#pragma once

#include <memory>

#include "arc/util/ArcSignal.h"
#include "lang/Object.h"

namespace arc {

class ArcState;

/// The engine's global signals: every step of the game root's life and loop, dispatched by the game root only.
class SignalFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.SignalFrontEnd";
    using StateSignal = ArcSignal1<std::shared_ptr<ArcState>>;

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// In every state switch, after cameras, inputs and sounds were reset and before the old state is destroyed.
    std::shared_ptr<ArcSignal0> preStateSwitch;
    /// At the end of every state switch.
    std::shared_ptr<ArcSignal0> postStateSwitch;
    /// With the new state, once it is current and right before its create.
    std::shared_ptr<StateSignal> preStateCreate;
    /// Window width and height, in every resize of the game.
    std::shared_ptr<ArcSignal2<int, int>> gameResized;
    std::shared_ptr<ArcSignal0>           preGameReset;
    std::shared_ptr<ArcSignal0>           postGameReset;
    /// In the first state switch after a game reset, before preStateCreate.
    std::shared_ptr<ArcSignal0> preGameStart;
    /// In the first state switch after a game reset, right after the new state's create.
    std::shared_ptr<ArcSignal0> postGameStart;
    std::shared_ptr<ArcSignal0> preUpdate;
    std::shared_ptr<ArcSignal0> postUpdate;
    std::shared_ptr<ArcSignal0> preDraw;
    std::shared_ptr<ArcSignal0> postDraw;
    /// Right after the game root records the change, whether or not the game pauses.
    std::shared_ptr<ArcSignal0> focusGained;
    std::shared_ptr<ArcSignal0> focusLost;

    /// The same signal as preStateSwitch.
    const std::shared_ptr<ArcSignal0>& get_stateSwitched() const { return preStateSwitch; }
    /// The same signal as postGameStart.
    const std::shared_ptr<ArcSignal0>& get_gameStarted() const { return postGameStart; }
};

}  // namespace arc
