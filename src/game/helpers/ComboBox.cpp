/*
 * Runs a timed chain of steps. Each step raises the count and the multiplier together and restarts
 * the timer; from the second step on it also shows a text and plays a sound. The update counts the
 * timer down and then ends the chain, which resets both numbers and sends the text off.
 */
#include "game/helpers/ComboBox.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/text/ArcTextBorderStyle.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "game/Reg.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/text/FlashingColorText.h"
#include "lang/Dynamic.h"

namespace game::helpers {

namespace {

constexpr int POOL_SIZE = 3;

std::shared_ptr<text::FlashingColorText> makeComboText() {
    auto made = lang::make<text::FlashingColorText>(0, 0, 0, std::string(), 16, true, 0xFFFFC0CB);
    made->setFormat(std::string("assets/fonts/ARCADE_N.TTF"), 16, 0xFFFFFFFF, std::string("center"),
                    arc::ArcTextBorderStyle::SHADOW, 0xFF808080);
    made->set_alpha(0.6);
    // Starts dead, so it stays hidden until `showText` recycles it.
    made->kill();
    return made;
}

}  // namespace

void ComboBox::construct() {
    ArcBasic::construct();
    textPool = lang::make<TextPool>(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; ++i) textPool->add(makeComboText());
}

void ComboBox::onDestroy() {
    if (textPool) textPool->destroy();
    textPool = nullptr;
    _currentText = nullptr;
    _currentTween = nullptr;
    ArcBasic::onDestroy();
}

void ComboBox::onIncreaseTriggered(arc::ArcBasic*) {
    step(1);
}

void ComboBox::forceIncrease(int amount) {
    step(amount);
}

// From idle with amount 1, the first step gives count 1, multiplier 2 and no text; the second
// gives 2, 3 and the first text.
void ComboBox::step(int amount) {
    comboActive = true;
    _comboCounter += amount;
    multiplier += amount;
    _timer = COMBO_SPAN;
    if (_comboCounter > 1) {
        showText(_comboCounter);
        maxCombo = std::max(maxCombo, _comboCounter);
        if (Reg::soundBank) Reg::soundBank->playSound("combo");
    }
}

void ComboBox::forceEndCombo() {
    if (comboActive) endCombo();
}

void ComboBox::endCombo() {
    // Must come before the reset, which clears the count tested here. A single step is no combo.
    if (_comboCounter > 1) Statbox::get_instance()->addToSessionStat("totalCombos", 1);
    comboActive = false;
    _comboCounter = 0;
    multiplier = 1;
    hideText();
}

void ComboBox::showText(int count) {
    if (_currentText) _currentText->kill();
    auto text = textPool->recycle();
    if (!text) return;
    text->set_text(_comboLabel + std::to_string(count));
    // Centred only after the new string is set, since the width depends on it: 100 pixels wide on
    // a 640 screen gives x 270.
    text->set_x(arc::ArcG::width * 0.5 - text->get_width() * 0.5);
    text->set_y(arc::ArcG::height * 0.5 - text->get_height() * 0.5);
    _currentText = text;
}

void ComboBox::hideText() {
    if (!_currentText) return;
    // The callback keeps this very text, because `_currentText` may already name a newer one when
    // the tween finishes.
    auto* flying = _currentText.get();
    _currentTween = arc::ArcTween::tween(
        _currentText, lang::Dynamic::makeRecord({{"y", 0.0}}), 0.3,
        {.ease = arc::ArcEase::cubeOut,
         .onComplete = arc::TweenCallback::of(flying, [flying](arc::ArcTween*) { flying->kill(); })});
}

void ComboBox::update(double elapsed) {
    ArcBasic::update(elapsed);
    if (!comboActive) return;
    // The step that uses up the time leaves the chain open: with 0.01 left and a step of 0.02 the
    // timer becomes -0.01, and the next update ends it.
    if (_timer > 0) {
        _timer -= elapsed;
    } else {
        endCombo();
    }
}

}  // namespace game::helpers
