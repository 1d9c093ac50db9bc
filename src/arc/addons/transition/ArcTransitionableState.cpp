/*
 * Holds back a state switch until an out-transition has played, and uncovers the state with an
 * in-transition after create. A switch runs from switchTo through transitionToState and
 * transitionOut to the effect, whose finish callback is finishTransOut; that marks the transition
 * finished and runs the stored exit callback, which asks for the switch again. Now switchTo
 * answers true and the switch can go ahead.
 */
#include "arc/addons/transition/ArcTransitionableState.h"

#include <utility>

#include "arc/ArcG.h"
#include "arc/addons/transition/ArcTransitionDefaults.h"
#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionData.h"
#include "arc/addons/transition/TransitionStatus.h"
#include "lang/CallOut.h"

namespace arc {

namespace {

// Any kind but "none" counts, even one createTransition cannot make, so both transition methods
// must also handle a null transition by finishing at once.
bool hasTransition(const std::shared_ptr<TransitionData>& data) {
    return data && data->type != "none";
}

}  // namespace

std::shared_ptr<TransitionData> ArcTransitionableState::get_defaultTransIn() {
    auto defaults = ArcTransitionDefaults::find();
    return defaults ? defaults->transIn : nullptr;
}

std::shared_ptr<TransitionData> ArcTransitionableState::set_defaultTransIn(
    const std::shared_ptr<TransitionData>& data) {
    // Clearing needs no holder: a game that never set one has none to clear.
    auto defaults = data ? ArcTransitionDefaults::findOrAdd() : ArcTransitionDefaults::find();
    if (defaults) defaults->transIn = data;
    return data;
}

std::shared_ptr<TransitionData> ArcTransitionableState::get_defaultTransOut() {
    auto defaults = ArcTransitionDefaults::find();
    return defaults ? defaults->transOut : nullptr;
}

std::shared_ptr<TransitionData> ArcTransitionableState::set_defaultTransOut(
    const std::shared_ptr<TransitionData>& data) {
    auto defaults = data ? ArcTransitionDefaults::findOrAdd() : ArcTransitionDefaults::find();
    if (defaults) defaults->transOut = data;
    return data;
}

void ArcTransitionableState::construct(const std::shared_ptr<TransitionData>& transIn,
                                       const std::shared_ptr<TransitionData>& transOut) {
    transOutFinished = false;
    _exiting = false;
    this->transIn = transIn ? transIn : get_defaultTransIn();
    this->transOut = transOut ? transOut : get_defaultTransOut();
    ArcState::construct();
}

void ArcTransitionableState::create() {
    ArcState::create();
    transitionIn();
}

bool ArcTransitionableState::get_hasTransIn() const {
    return hasTransition(transIn);
}

bool ArcTransitionableState::get_hasTransOut() const {
    return hasTransition(transOut);
}

void ArcTransitionableState::transitionIn() {
    if (!get_hasTransIn()) return;
    auto transition = skipNextTransIn ? nullptr : createTransition(transIn);
    // A kind that makes no effect opens uncovered, as a skipped one does, instead of waiting for a finish that
    // never comes.
    if (!transition) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    // Order matters here: the cover is full before the substate opens, and the finish callback is
    // in place before start, so even an effect that ended inside start would be reported.
    transition->setStatus(TransitionStatus::FULL);
    openSubState(transition);
    transition->set_finishCallback(lang::Callback<void()>::bind(this, &ArcTransitionableState::finishTransIn));
    transition->start(TransitionStatus::OUT);
}

void ArcTransitionableState::transitionOut(const lang::Callback<void()>& onExit) {
    _onExit = onExit;
    auto transition = get_hasTransOut() ? createTransition(transOut) : nullptr;
    if (transition) {
        transition->setStatus(TransitionStatus::EMPTY);
        openSubState(transition);
        transition->set_finishCallback(lang::Callback<void()>::bind(this, &ArcTransitionableState::finishTransOut));
        transition->start(TransitionStatus::IN);
    } else if (get_hasTransOut()) {
        // A kind that makes no effect: leave at once rather than wait for ever.
        finishTransOut();
    } else {
        lang::CallOut guard(*this);
        _onExit.callIfSet();
    }
}

void ArcTransitionableState::finishTransIn() {
    closeSubState();
}

void ArcTransitionableState::finishTransOut() {
    // Set before the exit callback runs, so a switchTo reached from inside that callback already
    // answers true.
    transOutFinished = true;
    // During a switch the cover stays up, as closing it would show the old state again. After a
    // direct transitionOut call this state may go on, so the substate is closed.
    if (!_exiting) closeSubState();
    lang::CallOut guard(*this);
    _onExit.callIfSet();
}

std::shared_ptr<Transition> ArcTransitionableState::createTransition(const std::shared_ptr<TransitionData>& data) {
    if (!data || (data->type != "tiles" && data->type != "fade")) return nullptr;
    return lang::make<Transition>(data);
}

void ArcTransitionableState::transitionToState(const std::shared_ptr<ArcState>& nextState) {
    // Set before transitionOut, which can finish within the call: finishTransOut reads it to
    // decide whether to keep the cover, and switchTo reads it so as not to start a second
    // transition.
    _exiting = true;
    _nextState = nextState;
    transitionOut(lang::Callback<void()>::of(this, [this] { ArcG::switchState(std::exchange(_nextState, nullptr)); }));
    // This waits until after transitionOut, because finishTransOut runs the exit callback which
    // that call stores.
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

bool ArcTransitionableState::switchTo(const std::shared_ptr<ArcState>& nextState) {
    if (!get_hasTransOut()) return true;
    // While a transition runs, later requests start nothing and their state is ignored. The answer
    // can be true on the first call already, when a skip ended the transition inside
    // transitionToState.
    if (!_exiting) transitionToState(nextState);
    return transOutFinished;
}

void ArcTransitionableState::onDestroy() {
    ArcState::onDestroy();
    transIn = nullptr;
    transOut = nullptr;
    _onExit = nullptr;
    _nextState = nullptr;
}

}  // namespace arc
