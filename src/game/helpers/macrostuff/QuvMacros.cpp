/*
 * Fills the list with "level1" to "level10", emptying it first so a repeat adds no duplicates.
 */
#include "game/helpers/macrostuff/QuvMacros.h"

namespace game::helpers::macrostuff {

void QuvMacros::staticInit() {
    LEVELS.clear();
    for (int n = 1; n <= 10; ++n) LEVELS.push_back("level" + std::to_string(n));
    FILE_EXT = ".tmx";
}

}  // namespace game::helpers::macrostuff
