/*
 * Runs a tween from one clock, _secondsSinceStart, which includes the delay and from which
 * progress is derived. start zeroes the clock, update advances it and marks the last step, and
 * finish then counts the run, calls onComplete and ends, removes or restarts the tween by its
 * type. An ending tween becomes inactive, starts the next tween of its chain and passes the
 * remaining ones to it. Callbacks and chained starts may destroy the tween, so code that goes on
 * after them checks a guard first. The static shortcuts only forward to the global manager.
 */
#include "arc/tweens/ArcTween.h"

#include <cmath>

#include "arc/tweens/ArcTweenManager.h"
#include "arc/tweens/misc/NumTween.h"
#include "lang/CallOut.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {
namespace {

/// max(x, 0) that keeps a NaN.
double atLeastZero(double x) {
    // NaN < 0 is false, so a NaN comes back unchanged.
    return x < 0 ? 0 : x;
}

ArcTweenManager& global() {
    // Every shortcut passes through here, so without a manager it throws before any tween is made.
    if (!ArcTween::globalManager) throw lang::Error("ArcTween.globalManager is null");
    return *ArcTween::globalManager;
}

}  // namespace

void ArcTween::construct(TweenOptions options, const std::shared_ptr<ArcTweenManager>& manager) {
    // Must come before the type is dereferenced below, as the caller may have left it out.
    resolveTweenOptions(options);
    set_type(*options.type);
    onStart = options.onStart;
    onUpdate = options.onUpdate;
    onComplete = options.onComplete;
    ease = options.ease;
    setDelays(options.startDelay, options.loopDelay);
    // Only a weak reference is kept: the tween does not prolong its manager's life, and
    // get_manager gives null once that is gone.
    _manager = manager ? manager : globalManager;
}

TweenOptions& ArcTween::resolveTweenOptions(TweenOptions& options) {
    if (!options.type) options.type = ONESHOT;
    return options;
}

// shortcuts

std::shared_ptr<VarTween> ArcTween::tween(const std::shared_ptr<lang::Object>& object, const lang::Dynamic& values,
                                          double duration, const TweenOptions& options) {
    return global().tween(object, values, duration, options);
}

std::shared_ptr<NumTween> ArcTween::num(double fromValue, double toValue, double duration, const TweenOptions& options,
                                        const TweenFunction& tweenFunction) {
    return global().num(fromValue, toValue, duration, options, tweenFunction);
}

std::shared_ptr<AngleTween> ArcTween::angle(const std::shared_ptr<ArcSprite>& sprite, double fromAngle, double toAngle,
                                            double duration, const TweenOptions& options) {
    return global().angle(sprite, fromAngle, toAngle, duration, options);
}

std::shared_ptr<ColorTween> ArcTween::color(const std::shared_ptr<ArcSprite>& sprite, double duration,
                                            uint32_t fromColor, uint32_t toColor, const TweenOptions& options) {
    return global().color(sprite, duration, fromColor, toColor, options);
}

std::shared_ptr<LinearMotion> ArcTween::linearMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                     double fromY, double toX, double toY, double durationOrSpeed,
                                                     bool useDuration, const TweenOptions& options) {
    return global().linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration, options);
}

std::shared_ptr<QuadMotion> ArcTween::quadMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                                 double controlX, double controlY, double toX, double toY,
                                                 double durationOrSpeed, bool useDuration,
                                                 const TweenOptions& options) {
    return global().quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration,
                               options);
}

std::shared_ptr<CubicMotion> ArcTween::cubicMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                                   double aX, double aY, double bX, double bY, double toX, double toY,
                                                   double duration, const TweenOptions& options) {
    return global().cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration, options);
}

std::shared_ptr<CircularMotion> ArcTween::circularMotion(const std::shared_ptr<ArcObject>& object, double centerX,
                                                         double centerY, double radius, double angle, bool clockwise,
                                                         double durationOrSpeed, bool useDuration,
                                                         const TweenOptions& options) {
    return global().circularMotion(object, centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration,
                                   options);
}

std::shared_ptr<LinearPath> ArcTween::linearPath(const std::shared_ptr<ArcObject>& object,
                                                 const std::vector<ArcPoint*>& points, double durationOrSpeed,
                                                 bool useDuration, const TweenOptions& options) {
    return global().linearPath(object, points, durationOrSpeed, useDuration, options);
}

std::shared_ptr<QuadPath> ArcTween::quadPath(const std::shared_ptr<ArcObject>& object,
                                             const std::vector<ArcPoint*>& points, double durationOrSpeed,
                                             bool useDuration, const TweenOptions& options) {
    return global().quadPath(object, points, durationOrSpeed, useDuration, options);
}

// running

ArcTween* ArcTween::start() {
    // Cleared before set_active, which calls restart while the mark is set and would come back
    // here without end.
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    // The first run waits for the start delay, later ones for the loop delay. The choice is kept
    // for finish and the percent accessors.
    _delayToUse = executions > 0 ? _loopDelay : _startDelay;
    // update divides by duration. Staying inactive keeps a zero-length tween from being stepped,
    // so its callbacks are not reached either.
    if (duration == 0) {
        set_active(false);
        return this;
    }
    set_active(true);
    // Lets onStart fire once in each run, so a looping tween calls it again on every loop.
    _running = false;
    finished = false;
    return this;
}

void ArcTween::update(double elapsed) {
    _secondsSinceStart += elapsed;
    double delay = currentDelay();
    // During the delay scale keeps its former value and no callback runs.
    if (_secondsSinceStart < delay) return;
    // With delay 0.5, duration 2 and clock 1.5 this gives 0.5. On the last step it may exceed 1,
    // and the curve sees that value too.
    scale = atLeastZero(_secondsSinceStart - delay) / duration;
    // A callback may let the tween go: the step frees nothing before it ends, so the rest of this one reads a live
    // tween. The guard, which holds the tween for what its callee does with it, opens only around a call: a step
    // without callbacks, the common one, takes no count.
    lang::Step step;
    if (ease) {
        lang::CallOut guard(*this);
        scale = ease(scale);
    }
    // Reversal comes after easing: a curve that turns 0.5 into 0.25 gives 0.75 backward.
    if (backward) scale = 1 - scale;
    // Strictly greater: a step that lands exactly on the delay computes scale but does not begin
    // the run yet.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        if (onStart) {
            lang::CallOut guard(*this);
            onStart(this);
            if (guard.destroyed()) return;
        }
    }
    // The last step pins scale to the exact end value, whatever the overshoot or the curve gave.
    // onUpdate is skipped here; onComplete follows from finish. The clock keeps its overshoot,
    // which finish uses for loops.
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
    } else if (onUpdate) {
        lang::CallOut guard(*this);
        onUpdate(this);
    }
}

void ArcTween::finish() {
    // Counted before onComplete, so the callback sees this run included and a restart picks the
    // loop delay.
    ++executions;
    // The completion may destroy this tween or make its owner drop it.
    lang::CallOut guard(*this);
    onComplete.callIfSet(this);
    if (guard.destroyed()) return;
    // Read after the callback, so a type set in onComplete decides what happens now. Dropping the
    // flag turns ONESHOT | BACKWARD, 24, into 8.
    int kind = _type & ~BACKWARD;
    if (kind == PERSIST || kind == ONESHOT) {
        onEnd();
        if (guard.destroyed()) return;
        // Drops the overshoot and parks the clock at the end of a first run.
        _secondsSinceStart = _startDelay + duration;
        auto manager = get_manager();
        // Only ONESHOT is removed; a PERSIST tween is left in the list, inactive, and can be
        // started again.
        if (kind == ONESHOT && manager) manager->remove(self<ArcTween>(), true);
    } else if (kind == LOOPING || kind == PINGPONG) {
        // Wraps the overshoot into the next run: with delay 0.5, duration 2 and clock 2.6 the
        // clock becomes 0.6 and scale 0.05. For an active tween only scale keeps this, since the
        // restart below zeroes the clock.
        _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
        scale = atLeastZero(_secondsSinceStart - _delayToUse) / duration;
        // Exactly 0 is left uneased. The guard opened above covers this call as well.
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        if (kind == PINGPONG) {
            // Each run turns the direction, so 0.05 becomes 0.95 on the way back. The BACKWARD bit
            // in _type stays as it was.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        // If onComplete made the tween inactive, this only marks it, and the next run begins when
        // it is activated.
        restart();
    }
}

void ArcTween::restart() {
    if (_active) {
        start();
    } else {
        // set_active looks at this mark and calls back here once the tween is active.
        _waitingForRestart = true;
    }
}

void ArcTween::cancel() {
    // The end starts the next tween of a chain, whose start may make this tween's owner drop it.
    const std::shared_ptr<ArcTween> held = self<ArcTween>();
    onEnd();
    // Asked for after onEnd: if the chained start destroyed this tween, the manager reference is
    // already dropped and nothing is removed.
    if (auto manager = get_manager()) manager->remove(held, true);
}

void ArcTween::cancelChain() {
    // The next tween's cancel destroys it, whose override may make this tween's owner drop it.
    const std::shared_ptr<ArcTween> held = self<ArcTween>();
    // The local copy keeps the next tween alive during its own cancel. The recursion goes to the
    // deepest one first: if A handed over to B and B to C, then C is cancelled, then B, then A.
    if (const std::shared_ptr<ArcTween> next = _nextTweenInChain) next->cancelChain();
    // Must be emptied before cancel, whose onEnd would otherwise start the next waiting tween.
    _chainedTweens = nullptr;
    cancel();
}

void ArcTween::onDestroy() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    ease = nullptr;
    _manager.reset();
    _chainedTweens = nullptr;
    // Only the reference goes: a tween already handed over to is not stopped by this.
    _nextTweenInChain = nullptr;
}

// end of a run and chains

void ArcTween::onEnd() {
    // Comes before the chain, so code run by the next tween's start finds this one inactive and
    // finished.
    setVarsOnEnd();
    processTweenChain();
}

void ArcTween::setVarsOnEnd() {
    // A pending restart does not start the tween here: restart sees it inactive and just sets the
    // mark again.
    set_active(false);
    _running = false;
    finished = true;
}

std::shared_ptr<ArcTween> ArcTween::then(const std::shared_ptr<ArcTween>& tween) {
    return addChainedTween(tween);
}

std::shared_ptr<ArcTween> ArcTween::wait(double delay) {
    // The pause is a number tween from 0 to 0 that lasts `delay` seconds. The shortcut puts it on
    // the global manager, so one must exist, and chaining takes it off again.
    return addChainedTween(num(0, 0, delay));
}

std::shared_ptr<ArcTween> ArcTween::addChainedTween(const std::shared_ptr<ArcTween>& tween) {
    if (tween) {
        // The shortcuts hand out tweens that are already started, so a chained one is stopped
        // until its turn. A null tween is ignored.
        tween->setVarsOnEnd();
        // Passing false takes the tween out without destroying it, as the chain still has to start
        // it.
        if (auto manager = tween->get_manager()) manager->remove(tween, false);
        if (!_chainedTweens) _chainedTweens = std::make_shared<Chain>();
        _chainedTweens->push_back(tween);
    }
    return self<ArcTween>();
}

void ArcTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->empty()) return;
    // A start is the tween's own to override: it may destroy this tween or make its owner drop it, or destroy the
    // tween it starts. The started tween joins the manager this one had as it ended, whatever its start did to this
    // one; one destroyed by its start, or while it waited, takes no part, and the chain goes on with the next.
    lang::CallOut                          guard(*this);
    const std::shared_ptr<ArcTweenManager> manager = get_manager();
    while (_chainedTweens && !_chainedTweens->empty()) {
        const std::shared_ptr<ArcTween> next = _chainedTweens->front();
        // Taken out before it starts, so what remains is just what the next tween inherits. With B
        // and C chained to A, B starts and receives C, which it starts at its own end.
        _chainedTweens->erase(_chainedTweens->begin());
        if (next->isDestroyed()) continue;
        // Lets cancelChain reach the running part of the chain from here.
        _nextTweenInChain = next;
        const bool started = doNextTween(next, manager);
        // A destroyed tween let go of the rest of its chain.
        if (guard.destroyed()) return;
        if (!started) continue;
        next->setChain(_chainedTweens);
        break;
    }
    // The rest now belongs to the started tween; letting go keeps a second run of this one from
    // starting it again.
    _chainedTweens = nullptr;
}

bool ArcTween::doNextTween(const std::shared_ptr<ArcTween>& tween, const std::shared_ptr<ArcTweenManager>& manager) {
    // A tween that somebody else started meanwhile is neither restarted nor added a second time.
    if (tween->get_active()) return true;
    tween->start();
    if (tween->isDestroyed()) return false;
    if (manager) manager->add(tween);
    return true;
}

void ArcTween::setChain(const std::shared_ptr<Chain>& chain) {
    if (!chain) return;
    if (!_chainedTweens) {
        _chainedTweens = chain;
        return;
    }
    // Builds a new list, so neither source is changed. The tween's own followers go first: own D
    // and inherited C give D, C.
    auto joined = std::make_shared<Chain>(*_chainedTweens);
    joined->insert(joined->end(), chain->begin(), chain->end());
    _chainedTweens = joined;
}

std::shared_ptr<ArcTween> ArcTween::setDelays(std::optional<double> startDelay, std::optional<double> loopDelay) {
    set_startDelay(startDelay.value_or(0));
    set_loopDelay(loopDelay.value_or(0));
    return self<ArcTween>();
}

// properties

bool ArcTween::set_active(bool value) {
    _active = value;
    // Runs after the value is stored, as restart decides by it. The value returned is the one
    // asked for, even if a start with duration 0 has switched the tween off again.
    if (_waitingForRestart) restart();
    return value;
}

int ArcTween::set_type(int value) {
    if (value == 0) {
        value = ONESHOT;
    } else if (value == BACKWARD) {
        value = PERSIST | BACKWARD;
    }
    // LOOPING | BACKWARD is 18 and sets the flag. Setting the type also undoes a direction that
    // PINGPONG had turned.
    backward = (value & BACKWARD) != 0;
    return _type = value;
}

double ArcTween::get_percent() const {
    // Neither eased nor reversed, unlike scale. It reads 0 during the delay and is not capped at
    // 1.
    return atLeastZero(_secondsSinceStart - _delayToUse) / duration;
}

double ArcTween::set_percent(double value) {
    // The inverse of get_percent: 0.25 with duration 2 and delay 0.5 puts the clock at 1. Only the
    // clock moves; scale follows on the next step.
    _secondsSinceStart = duration * value + _delayToUse;
    return value;
}

double ArcTween::set_startDelay(double value) {
    double delay = std::abs(value);
    // Until a run is completed the start delay is the one in force, so the clock and _delayToUse
    // change too. Afterwards the value is only stored.
    if (executions == 0) {
        _secondsSinceStart = duration * get_percent() + atLeastZero(delay - _startDelay);
        _delayToUse = delay;
    }
    return _startDelay = delay;
}

double ArcTween::set_loopDelay(double value) {
    double delay = std::abs(value);
    // The mirror case: the loop delay is in force only once a run has been completed.
    if (executions > 0) {
        _secondsSinceStart = duration * get_percent() + atLeastZero(delay - _loopDelay);
        _delayToUse = delay;
    }
    return _loopDelay = delay;
}

const lang::PropertyTable& ArcTween::properties() {
    // Built once, on the first call. Writes by name to entries with a setter go through it and
    // keep its side effects, while plain fields are bound directly to the member.
    static const lang::PropertyTable table =
        lang::PropertyTable()
            .property<ArcTween>("manager", &ArcTween::get_manager)
            .property<ArcTween>("active", &ArcTween::get_active, &ArcTween::set_active)
            .field<ArcTween>("duration", &ArcTween::duration)
            .property<ArcTween>("type", &ArcTween::get_type, &ArcTween::set_type)
            .property<ArcTween>("percent", &ArcTween::get_percent, &ArcTween::set_percent)
            .field<ArcTween>("finished", &ArcTween::finished)
            .field<ArcTween>("scale", &ArcTween::scale)
            .field<ArcTween>("backward", &ArcTween::backward)
            .field<ArcTween>("executions", &ArcTween::executions)
            .property<ArcTween>("startDelay", &ArcTween::get_startDelay, &ArcTween::set_startDelay)
            .property<ArcTween>("loopDelay", &ArcTween::get_loopDelay, &ArcTween::set_loopDelay)
            .field<ArcTween>("_secondsSinceStart", &ArcTween::_secondsSinceStart)
            .field<ArcTween>("_delayToUse", &ArcTween::_delayToUse)
            .field<ArcTween>("_running", &ArcTween::_running)
            .field<ArcTween>("_waitingForRestart", &ArcTween::_waitingForRestart)
            .field<ArcTween>("_chainedTweens", &ArcTween::_chainedTweens)
            .field<ArcTween>("_nextTweenInChain", &ArcTween::_nextTweenInChain);
    return table;
}

}  // namespace arc
