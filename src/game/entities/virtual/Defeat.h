#pragma once

#include "arc/addons/util/ArcFSMState.h"

namespace game::entities::virtual_ {

/// The player knocked out: it hops, spins and falls, and after a second asks once to come back.
class Defeat : public arc::ArcFSMState {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Defeat";

    void enter(lang::Object* owner, arc::ArcFSM& fsm) override;
    void update(double elapsed, lang::Object* owner, arc::ArcFSM& fsm) override;

private:
    /// Whether this visit has asked already: a second request would take a second life or end the game twice.
    bool _asked = false;
    /// Seconds left before the player asks to come back.
    double _counter = 1.0;
};

}  // namespace game::entities::virtual_
