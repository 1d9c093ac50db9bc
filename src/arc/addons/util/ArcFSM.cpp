#include "arc/addons/util/ArcFSM.h"

#include "lang/CallOut.h"
#include "lang/OwnerLink.h"
#include "lang/Restore.h"

namespace arc {

void ArcFSM::construct(lang::Object* owner, std::shared_ptr<ArcFSMState> state) {
    // The first state enters below: it finds the machine whole, and what it sets stays.
    age = 0;
    type = 0;
    transitions = lang::make<ArcFSMTransitionTable>();
    set_owner(owner);
    set_state(std::move(state));
}

lang::Object* ArcFSM::set_owner(lang::Object* owner) {
    lang::CallOut guard(*this);
    auto          old = _owner.lock();
    if (owner == old.get()) return owner;
    std::weak_ptr<lang::Object> next = lang::ownerLink(owner, "A machine's owner");
    exitState(old.get());
    if (guard.destroyed()) return owner;
    _owner = next;
    if (owner && _state) {
        age = 0;
        // Held for its call beyond what the step keeps: a state that its call replaces is still itself to its end.
        auto entering = _state;
        entering->enter(owner, *this);
    }
    return owner;
}

std::shared_ptr<ArcFSMState> ArcFSM::set_state(std::shared_ptr<ArcFSMState> state) {
    lang::CallOut      guard(*this);
    const lang::Class* newClass = state ? lang::Class::ofInstance(*state) : nullptr;
    if (newClass == stateClass && (newClass || !state)) return state;
    auto owner = _owner.lock();
    exitState(owner.get());
    if (guard.destroyed() || _exiting) return state;
    _state = state;
    if (_state && owner) {
        age = 0;
        state->enter(owner.get(), *this);
        // An enter that changed the state again has set the class of the state it handed over to.
        if (guard.destroyed() || _state != state) return state;
    }
    stateClass = newClass;
    return state;
}

void ArcFSM::exitState(lang::Object* owner) {
    if (!owner || !_state || _exiting) return;
    // Given back however the exit ends: one that throws must not leave the machine refusing every later change.
    lang::Restore exiting(_exiting, true);
    // Held for its call, as in `set_owner`.
    auto leaving = _state;
    leaving->exit(owner);
}

ArcPool<ArcFSMState>* ArcFSM::poolFor(const lang::Class& type) {
    auto& pool = _pools[type.name()];
    if (!pool) {
        const lang::Class* made = &type;
        pool = std::make_unique<ArcPool<ArcFSMState>>([made] { return made->createAs<ArcFSMState>(); });
    }
    return pool.get();
}

void ArcFSM::update(double elapsed) {
    if (isDestroyed()) return;
    // A state or a condition may destroy the machine, which lets go of the state and the table, or make its owner
    // drop it.
    lang::CallOut guard(*this);
    auto          owner = _owner.lock();
    if (_state && owner) {
        age += elapsed;
        // Held for its call, as in `set_owner`.
        auto state = _state;
        state->update(elapsed, owner.get(), *this);
        if (guard.destroyed()) return;
    }
    const lang::Class* next = transitions->poll(stateClass, owner.get(), [&guard] { return guard.destroyed(); });
    if (guard.destroyed() || next == stateClass || !next) return;

    std::optional<std::string> oldName;
    if (stateClass) oldName = stateClass->name();
    ArcPool<ArcFSMState>* pool = poolFor(*next);
    auto                  oldState = _state;
    set_state(pool->get());
    if (guard.destroyed() || !_state || !oldName) return;
    auto oldPool = _pools.find(*oldName);
    if (oldPool != _pools.end()) oldPool->second->put(oldState);
}

void ArcFSM::onDestroy() {
    // Held: the exit may make the owner drop the machine.
    lang::CallOut guard(*this);
    exitState(_owner.lock().get());
    _owner.reset();
    _state = nullptr;
    stateClass = nullptr;
    stack.reset();
    name.reset();
    transitions = nullptr;
    _pools.clear();
}

}  // namespace arc
