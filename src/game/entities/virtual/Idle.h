#pragma once

#include "arc/addons/util/ArcFSMState.h"

namespace game::entities::virtual_ {

/// The player on the ground: walks, jumps, shoots, and shows idle or walk unless a kick or shot plays.
class Idle : public arc::ArcFSMState {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Idle";

    void enter(lang::Object* owner, arc::ArcFSM& fsm) override;
    void update(double elapsed, lang::Object* owner, arc::ArcFSM& fsm) override;
};

}  // namespace game::entities::virtual_
