#pragma once

#include "arc/addons/util/ArcFSMState.h"

namespace game::entities::virtual_ {

/// The player in the air: steers, shoots, may still jump just after leaving a ledge, and cuts the jump short
/// when the button is let go.
class Jump : public arc::ArcFSMState {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Jump";

    /// Seconds after leaving the floor in which a jump is still taken.
    static constexpr double LATE_JUMP_WINDOW = 0.08;
    /// The rising speed a released jump button leaves, pixels per second.
    static constexpr double JUMP_CUT_SPEED = 100;

    void enter(lang::Object* owner, arc::ArcFSM& fsm) override;
    void update(double elapsed, lang::Object* owner, arc::ArcFSM& fsm) override;
};

}  // namespace game::entities::virtual_
