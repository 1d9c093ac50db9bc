/*
 * Runs a count-down as one chain of tweens on a single text object. Each link's completion
 * callback does the work between moves: it plays the sound on arrival, and after an exit it
 * changes the number or closes the overlay. The number and the text's position are shared by these
 * callbacks, so their order in the chain matters.
 */
#include "game/substates/CountDownSubState.h"

#include <cmath>
#include <string>

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcText.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "game/Reg.h"
#include "game/helpers/SoundBank.h"
#include "lang/Dynamic.h"

namespace game::substates {

void CountDownSubState::construct() {
    ArcSubState::construct(0xAA000000);
}

void CountDownSubState::create() {
    ArcSubState::create();
    _numText = lang::make<arc::ArcText>(0, 0, 0, std::string("X"), 16, true);
    _numText->setFormat(std::string("assets/fonts/ARCADE_N.TTF"), 16);
    _numText->scrollFactor->set(0, 0);
    centreHorizontally();
    const double height = _numText->get_height();
    // The text's lower edge ends 10 px above the screen.
    yTop = -height - 10;
    yBottom = arc::ArcG::height + height + 10;
    yCenter = std::floor(arc::ArcG::height / 2.0 - height / 2);
    add(_numText);
    startCountDown();
}

void CountDownSubState::onDestroy() {
    _numText = nullptr;
    ArcSubState::onDestroy();
}

void CountDownSubState::startCountDown() {
    num = TOP_NUM;
    _numText->set_text(std::to_string(num));
    _numText->set_y(yBottom);
    auto chain = moveTo(yCenter, &CountDownSubState::beep);
    // Four passes show 3, 2, 1 and 0. The first rise is made before the loop because it is the
    // head the other links hang on. The first three exits call decNum and the fourth calls
    // endChain, so the number never drops below 0.
    for (int shown = 0; shown <= TOP_NUM; ++shown) {
        const bool last = shown == TOP_NUM;
        if (shown > 0) chain->then(moveTo(yCenter, &CountDownSubState::beep));
        chain->wait(HOLD_DURATION);
        chain->then(moveTo(yTop, last ? &CountDownSubState::endChain : &CountDownSubState::decNum));
    }
}

void CountDownSubState::beep(arc::ArcTween*) {
    Reg::soundBank->playSound(num > 0 ? "tick" : "go");
}

void CountDownSubState::decNum(arc::ArcTween*) {
    num -= 1;
    _numText->set_text(num > 0 ? std::to_string(num) : "GO!");
    // The new text can differ in width, as "GO!" does from "1", so x is worked out again.
    centreHorizontally();
    _numText->set_y(yBottom);
}

void CountDownSubState::endChain(arc::ArcTween*) {
    close();
}

void CountDownSubState::centreHorizontally() {
    _numText->set_x(std::floor(arc::ArcG::width / 2.0 - _numText->get_width() / 2));
}

std::shared_ptr<arc::ArcTween> CountDownSubState::moveTo(double y, void (CountDownSubState::*done)(arc::ArcTween*)) {
    return arc::ArcTween::tween(_numText, lang::Dynamic::makeRecord({{"y", y}}), MOVE_DURATION,
                                {.ease = arc::ArcEase::quintOut, .onComplete = arc::TweenCallback::bind(this, done)});
}

}  // namespace game::substates
