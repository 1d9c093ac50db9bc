/*
 * Turns small yes-or-no rules about the player into condition objects for a state table. Each
 * public method hands out the handle of one rule, and the handle takes its owner to be a `Player`
 * without checking.
 */
#include "game/entities/virtual/PCond.h"

#include "game/entities/virtual/Player.h"
#include "game/helpers/Controller.h"

namespace game::entities::virtual_ {

namespace {

using Condition = PCond::Condition;

// The rule is a template argument, so each rule gets its own static handle, made on first use; two
// calls of `landed()` return the same object.
template <bool (*rule)(const Player&)>
const Condition& condition() {
    static const Condition handle([](lang::Object* owner) { return rule(*static_cast<Player*>(owner)); });
    return handle;
}

bool isDown(const Player& p) {
    return !p.get_alive();
}
bool isUp(const Player& p) {
    return p.get_alive();
}
bool offTheFloor(const Player& p) {
    return !(p.touching & arc::ArcObject::DOWN);
}
bool onTheFloor(const Player& p) {
    return (p.touching & arc::ArcObject::DOWN) != 0;
}
bool isSpawning(const Player& p) {
    return p.spawning;
}
// While `spawning` is still set this is false even if `spawned` is true.
bool hasSpawned(const Player& p) {
    return p.spawned && !p.spawning;
}
bool inGoal(const Player& p) {
    return p.inGoal;
}
bool dropPressed(const Player& p) {
    return helpers::Controller::pressedDown() || p.jumped;
}

}  // namespace

const Condition& PCond::defeated() {
    return condition<isDown>();
}
const Condition& PCond::revived() {
    return condition<isUp>();
}
// Only floor contact is asked, so walking off a ledge counts as well as a jump.
const Condition& PCond::jumped() {
    return condition<offTheFloor>();
}
const Condition& PCond::landed() {
    return condition<onTheFloor>();
}
const Condition& PCond::spawning() {
    return condition<isSpawning>();
}
const Condition& PCond::spawned() {
    return condition<hasSpawned>();
}
const Condition& PCond::touchedGoal() {
    return condition<inGoal>();
}
const Condition& PCond::pressedDrop() {
    return condition<dropPressed>();
}

}  // namespace game::entities::virtual_
