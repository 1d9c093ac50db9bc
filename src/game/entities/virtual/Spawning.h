#pragma once

#include "arc/addons/util/ArcFSMState.h"

namespace game::entities::virtual_ {

/// The player appearing at its start point, until the spawn animation has ended.
class Spawning : public arc::ArcFSMState {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Spawning";

    void enter(lang::Object* owner, arc::ArcFSM& fsm) override;
    void exit(lang::Object* owner) override;
};

}  // namespace game::entities::virtual_
