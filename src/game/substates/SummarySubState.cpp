/*
 * Shows a title and a two-line result that slide in, stay a while and fade, then runs a follow-up
 * callback and closes. The wording decides the texts and whether this ends the game, in which case
 * the music stops and a sound plays. Both texts are laid out below their resting places first,
 * because the tween chain works out its targets from those positions.
 */
#include "game/substates/SummarySubState.h"

#include "arc/math/ArcPoint.h"
#include "arc/text/ArcText.h"
#include "arc/tweens/ArcEase.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "arc/util/ArcAxes.h"
#include "game/Reg.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"
#include "lang/Dynamic.h"

namespace game::substates {

namespace {

constexpr const char* FONT = "assets/fonts/ARCADE_N.TTF";
/// The texts start this far below their resting place and slide up to it.
constexpr double OFFSCREEN = 1000;

std::shared_ptr<arc::ArcTween> moveY(const std::shared_ptr<arc::ArcText>& text, double y, double delay) {
    return arc::ArcTween::tween(text, lang::Dynamic::makeRecord({{"y", y}}), 0.6,
                                {.ease = arc::ArcEase::quintOut, .startDelay = delay});
}

std::shared_ptr<arc::ArcTween> fadeOut(const std::shared_ptr<arc::ArcText>& text, double delay) {
    return arc::ArcTween::tween(text, lang::Dynamic::makeRecord({{"alpha", 0.0}}), 0.3, {.startDelay = delay});
}

}  // namespace

void SummarySubState::construct(const std::shared_ptr<arc::ArcState>& parent, lang::Callback<void()> cb, int score,
                                int maxCombo) {
    ArcSubState::construct(0xAA000000);
    _parent = parent;
    _cb = std::move(cb);
    _score = score;
    _maxCombo = maxCombo;
}

// The result text is put together in create, so later values do not change lines already built.
void SummarySubState::setValues(int score, int maxCombo) {
    _score = score;
    _maxCombo = maxCombo;
}

std::string SummarySubState::resultText() const {
    return _wording.scoreLabel + std::to_string(_score) + "\n" + _wording.comboLabel + std::to_string(_maxCombo);
}

void SummarySubState::create() {
    ArcSubState::create();
    if (_wording.endsGame) helpers::MusicBox::get_instance()->stopMusic();
    _title = makeText(_wording.title);
    _title->screenCenter();
    // With a centred y of 112 the title rests at 80 and is placed at 1080 to begin with.
    _title->set_y(_title->get_y() - 32 + OFFSCREEN);
    add(_title);
    _lines = makeText(resultText());
    _lines->screenCenter(arc::ArcAxes::X);
    // Measured from the title while it is still shifted, so the lines carry the same shift and
    // rest 6 px below the title.
    _lines->set_y(_title->get_y() + _title->get_height() + 6);
    add(_lines);
    startSequence();
    if (_wording.endsGame && Reg::soundBank) Reg::soundBank->playSound("gameover");
}

void SummarySubState::onDestroy() {
    _cb = nullptr;
    _title = nullptr;
    _lines = nullptr;
    ArcSubState::onDestroy();
}

// Last link of the chain: runs the follow-up, if one is set, before closing.
void SummarySubState::finishUp(arc::ArcTween*) {
    // The follow-up may destroy this substate or make its parent drop it (the next level's state).
    lang::CallOut guard(*this);
    _cb.callIfSet();
    // After destruction there is nothing left to close, and the members must not be touched.
    if (guard.destroyed()) return;
    close();
}

std::shared_ptr<arc::ArcText> SummarySubState::makeText(const std::string& text) const {
    auto made = lang::make<arc::ArcText>(0, 0, 0, text, 16, true);
    made->setFormat(std::string(FONT), 16, 0xFFFFFFFF);
    // Zero scroll factors keep the text fixed on the screen when the camera moves.
    made->scrollFactor->set(0, 0);
    return made;
}

// Each link starts when the one before it ends, so delays add to the durations: 0.6, then 0.2 +
// 0.6, 2 + 0.3, 0.2 + 0.3 and 1.0 make 5.2 s. The targets are fixed here, before any text has
// moved, which is why subtracting OFFSCREEN gives the resting places.
void SummarySubState::startSequence() {
    auto chain = moveY(_title, _title->get_y() - OFFSCREEN, 0);
    chain->then(moveY(_lines, _lines->get_y() - OFFSCREEN, 0.2));
    chain->then(fadeOut(_title, 2));
    chain->then(fadeOut(_lines, 0.2));
    // This tween moves nothing on screen; it holds the dimmed overlay for one more second and then
    // calls finishUp.
    chain->then(arc::ArcTween::num(0, 1, 1.0,
                                   {.onComplete = arc::TweenCallback::bind(this, &SummarySubState::finishUp)},
                                   arc::TweenFunction::of(this, [this](double value) { _timer = value; })));
}

}  // namespace game::substates
