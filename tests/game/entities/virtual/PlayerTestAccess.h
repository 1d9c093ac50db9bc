/*
 * Lets tests reach a player's underscore-named members through static functions that keep no state
 * of their own; the references they return are valid only while that player lives.
 */
#pragma once

#include "game/entities/virtual/Player.h"

namespace game::entities::virtual_ {

/// The player's carrying and power-up state, for the tests that check it.
struct PlayerTestAccess {
    // Mutable, unlike the other accessors, so a test can put an item here or clear it.
    static std::shared_ptr<Pickupable>&              overlapItem(Player& player) { return player._overlapItem; }
    static int                                       itemOffset(const Player& player) { return player._itemOffset; }
    static const std::vector<std::shared_ptr<Item>>& items(const Player& player) { return player._items; }
    static double                                    puTimer(const Player& player) { return player._puTimer; }
    static const std::shared_ptr<helpers::effects::Flasher>& flasher(const Player& player) { return player._flasher; }
};

}  // namespace game::entities::virtual_
