#pragma once

#include "arc/addons/util/ArcFSMState.h"

namespace game::entities::virtual_ {

/// The player at the goal: it stops and falls.
class Victory : public arc::ArcFSMState {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Victory";

    void enter(lang::Object* owner, arc::ArcFSM& fsm) override;
};

}  // namespace game::entities::virtual_
