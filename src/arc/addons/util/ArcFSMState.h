#pragma once

#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcFSM;

/// One state of a machine. State objects keep no link to their machine or owner: both come with every call.
/// Subclasses name themselves with CLASS_NAME and need a constructor without arguments (the pools make them).
class ArcFSMState : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.ArcFSMState";

    /// When the state becomes current.
    virtual void enter(lang::Object* owner, ArcFSM& fsm) { (void)owner, (void)fsm; }
    /// Once per machine update while current; elapsed in seconds.
    virtual void update(double elapsed, lang::Object* owner, ArcFSM& fsm) { (void)elapsed, (void)owner, (void)fsm; }
    /// When the state stops being current.
    virtual void exit(lang::Object* owner) { (void)owner; }
    /// Run by the pool when the machine leaves the state.
    void onDestroy() override {}
};

}  // namespace arc
