#include "arc/addons/util/ArcFSM.h"

namespace arc {

void ArcFSM::construct(lang::Object* owner, std::shared_ptr<ArcFSMState> state) {
    age = 0;
    set_owner(owner);
    set_state(std::move(state));
    type = 0;
    transitions = lang::make<ArcFSMTransitionTable>();
}

lang::Object* ArcFSM::set_owner(lang::Object* owner) {
    if (owner == _owner) return _owner;
    if (_owner && _state) _state->exit(_owner);
    _owner = owner;
    if (_owner && _state) {
        age = 0;
        _state->enter(_owner, *this);
    }
    return _owner;
}

std::shared_ptr<ArcFSMState> ArcFSM::set_state(std::shared_ptr<ArcFSMState> state) {
    const lang::Class* newClass = state ? lang::Class::ofInstance(*state) : nullptr;
    if (newClass == stateClass && (newClass || !state)) return state;
    if (_owner && _state) _state->exit(_owner);
    _state = state;
    if (_state && _owner) {
        age = 0;
        _state->enter(_owner, *this);
    }
    stateClass = newClass;
    return state;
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
    // Held for the step: a state may destroy the machine, which lets go of the state, or make its owner drop it.
    const auto self = weak_from_this().lock();
    if (_state && _owner) {
        age += elapsed;
        const auto state = _state;
        state->update(elapsed, _owner, *this);
    }
    if (_destroyed) return;
    const lang::Class* next = transitions->poll(stateClass, _owner);
    if (_destroyed || next == stateClass || !next) return;

    std::optional<std::string> oldName;
    if (stateClass) oldName = stateClass->name();
    ArcPool<ArcFSMState>* pool = poolFor(*next);
    auto                  oldState = _state;
    set_state(pool->get());
    if (_destroyed || !_state || !oldName) return;
    auto oldPool = _pools.find(*oldName);
    if (oldPool != _pools.end()) oldPool->second->put(oldState);
}

void ArcFSM::onDestroy() {
    set_owner(nullptr);
    set_state(nullptr);
    stack = nullptr;
    name.reset();
    transitions = nullptr;
    _pools.clear();
    _destroyed = true;
}

}  // namespace arc
