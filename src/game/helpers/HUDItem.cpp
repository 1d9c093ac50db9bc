/*
 * Draws a label followed by a number, and marks a change with a flash and a short downward dip.
 * `setValue` leads to `updateDisplay`, which rebuilds the text and, when animating, starts the
 * flasher and `dip`. The owning HUD slides the item between the shown and hidden points worked out
 * in `construct`.
 */
#include "game/helpers/HUDItem.h"

#include "arc/ArcState.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcTextBorderStyle.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "game/helpers/HUD.h"
#include "game/helpers/effects/Flasher.h"
#include "lang/Dynamic.h"
#include "lang/OwnerLink.h"

namespace game::helpers {

void HUDItem::construct(HUD* owner, const std::string& itemName, double x, double y, const std::string& label,
                        int itemValue, bool onScreen, int paddingNum, const std::string& paddingChar) {
    positionInHUD = arc::ArcPoint::get();
    positionWhenHidden = arc::ArcPoint::get();
    ArcText::construct(x, y, 0, std::nullopt, 8, true);
    hud = lang::ownerLink(owner, "A HUD item's HUD");
    name = itemName;
    positionInHUD->set(x, y);
    _label = label;
    value = itemValue;
    alwaysOnScreen = onScreen;
    _paddingNum = paddingNum;
    _paddingChar = paddingChar;
    _flasher = lang::make<effects::Flasher>(this, FLASH_COLOUR);
    // With no owner, or a HUD whose state is gone, the flasher is made but added to no state.
    if (auto state = owner ? owner->state.lock() : nullptr) state->add(_flasher);
    scrollFactor->set(0, 0);
    setFormat(std::string("assets/fonts/ARCADE_N.TTF"), 8, 0xFFFFFFFF, std::nullopt, arc::ArcTextBorderStyle::SHADOW,
              0xFF008000);
    // Comes after `setFormat`, as the height depends on the font. The hidden bottom edge lies 2 px
    // above the shown top: y 2 and height 12 give 2 - 14 = -12.
    positionWhenHidden->set(positionInHUD->get_x(), positionInHUD->get_y() - (get_height() + 2));
    updateDisplay(false);
}

void HUDItem::onDestroy() {
    if (positionInHUD) positionInHUD->put();
    if (positionWhenHidden) positionWhenHidden->put();
    positionInHUD = nullptr;
    positionWhenHidden = nullptr;
    _dip = nullptr;
    _flasher = nullptr;
    hud.reset();
    ArcText::onDestroy();
}

void HUDItem::setValue(int newValue, bool flash) {
    value = newValue;
    if (flash) updateDisplay(true);
}

void HUDItem::updateDisplay(bool animate) {
    _fullString = _label + formatNumber();
    set_text(_fullString);
    if (!animate) return;
    _flasher->flashOnce();
    dip();
}

std::string HUDItem::formatNumber() const {
    const std::string digits = std::to_string(value);
    std::string       fill;
    // An empty fill string would never reach the wanted length, so it must not enter the loop.
    // Value 42 with padding 6 and "0" needs 4 more characters and gives "000042".
    if (_paddingNum > 0 && !_paddingChar.empty()) {
        // The sizes are compared before subtracting because an unsigned difference would wrap:
        // padding 3 with 5 digits must give 0.
        const size_t wanted = _paddingNum > int(digits.size()) ? size_t(_paddingNum) - digits.size() : 0;
        while (fill.size() < wanted) fill += _paddingChar;
    }
    return fill + digits;
}

void HUDItem::dip() {
    // A dip still under way would make the next one start, and so end, below the item's place: go back first.
    if (_dip && _dip->get_active()) {
        _dip->cancel();
        set_y(_dipStartY);
    }
    _dipStartY = get_y();
    // Down to 5 px below the HUD position and back, then stop: a ping-pong cut after its second leg.
    _dip = arc::ArcTween::tween(
        self<arc::ArcText>(), lang::Dynamic::makeRecord({{"y", positionInHUD->get_y() + 5}}), 0.04,
        {.type = arc::ArcTween::PINGPONG, .ease = arc::ArcEase::cubeInOut, .onComplete = [](arc::ArcTween* tween) {
             if (tween->executions == 2) tween->cancel();
         }});
}

}  // namespace game::helpers
