#pragma once

#include "arc/addons/util/ArcFSMState.h"
#include "game/entities/virtual/enemies/EnemyBase.h"

namespace game::entities::virtual_::enemies {

/// A state of a robot's machine: it holds nothing and hands each call to the robot's hooks for that state. The
/// owner is always the robot that built the machine.
template <void (EnemyBase::*Enter)(arc::ArcFSM&), void (EnemyBase::*Update)(double, arc::ArcFSM&),
          void (EnemyBase::*Exit)()>
class EnemyState : public arc::ArcFSMState {
public:
    void enter(lang::Object* owner, arc::ArcFSM& fsm) override { (robot(owner)->*Enter)(fsm); }
    void update(double elapsed, lang::Object* owner, arc::ArcFSM& fsm) override {
        (robot(owner)->*Update)(elapsed, fsm);
    }
    void exit(lang::Object* owner) override { (robot(owner)->*Exit)(); }

private:
    static EnemyBase* robot(lang::Object* owner) { return static_cast<EnemyBase*>(owner); }
};

}  // namespace game::entities::virtual_::enemies
