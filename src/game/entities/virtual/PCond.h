#pragma once

#include "arc/addons/util/ArcFSMTransition.h"

namespace game::entities::virtual_ {

/// The conditions of the player's transitions, each asked about the player. One condition object per rule, so a
/// table sees the same rule as the same condition.
class PCond {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.PCond";
    using Condition = arc::ArcFSMTransition::Condition;
    PCond() = delete;

    /// Not alive.
    static const Condition& defeated();
    /// Alive.
    static const Condition& revived();
    /// Standing on nothing (no floor reported); not the player's `jumped` flag.
    static const Condition& jumped();
    static const Condition& landed();
    static const Condition& spawning();
    static const Condition& spawned();
    static const Condition& touchedGoal();
    /// Down held on the keyboard or the chosen gamepad, else the player's `jumped` flag; no transition uses it.
    static const Condition& pressedDrop();
};

}  // namespace game::entities::virtual_
