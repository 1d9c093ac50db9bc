/*
 * Looks the key up again at each check and compares its current state with the trigger.
 */
#include "arc/input/actions/ArcActionInputDigitalKeyboard.h"

#include "arc/ArcG.h"
#include "arc/input/keyboard/ArcKeyboard.h"

namespace arc {

bool ArcActionInputDigitalKeyboard::check(ArcAction& /*action*/) {
    // Without a keyboard no trigger matches.
    if (!ArcG::keys) return false;
    auto key = ArcG::keys->getKey(inputID);
    return key && compareState(trigger, key->current);
}

}  // namespace arc
