#pragma once

#include <memory>

#include "arc/ArcState.h"

namespace game {

/// The first state and the one a game reset returns to: the game-wide set-up (display filters, statics,
/// singletons, controls, the screens' hand-overs), then the splash.
class InitState : public arc::ArcState {
public:
    static constexpr const char* CLASS_NAME = "InitState";

    void create() override;
    /// Before every state's create: a fresh aspect-keeping scale mode, and fresh sounds before a play state.
    static void preState(const std::shared_ptr<arc::ArcState>& state);

private:
    static void installFilters();
    /// The states that the play state and the level list hand over to.
    static void installHandOvers();
};

}  // namespace game
