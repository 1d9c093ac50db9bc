#include "arc/effects/ArcFlicker.h"

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/effects/ArcFlickers.h"
#include "arc/tweens/ArcTimer.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace arc {

std::shared_ptr<ArcFlicker> ArcFlicker::flicker(const std::shared_ptr<ArcObject>& object, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                const Callback& completionCallback, const Callback& progressCallback) {
    if (!object) return nullptr;
    std::shared_ptr<ArcFlickers> flickers = ArcFlickers::findOrAdd();
    if (!flickers) return nullptr;
    if (std::shared_ptr<ArcFlicker> running = flickers->boundTo(object.get())) {
        if (!forceRestart) return running;
        running->stop();
    }
    if (interval <= 0) interval = ArcG::elapsed;
    std::shared_ptr<ArcFlicker> flicker = flickers->take();
    flicker->start(object, duration, interval, endVisibility, completionCallback, progressCallback);
    flickers->bind(object.get(), flicker);
    return flicker;
}

bool ArcFlicker::isFlickering(const ArcObject* object) {
    std::shared_ptr<ArcFlickers> flickers = ArcFlickers::find();
    return flickers && flickers->boundTo(object);
}

void ArcFlicker::stopFlickering(const ArcObject* object) {
    std::shared_ptr<ArcFlickers> flickers = ArcFlickers::find();
    if (!flickers) return;
    if (std::shared_ptr<ArcFlicker> running = flickers->boundTo(object)) running->stop();
}

void ArcFlicker::clearAll() {
    if (std::shared_ptr<ArcFlickers> flickers = ArcFlickers::find()) flickers->stopAll();
}

void ArcFlicker::start(const std::shared_ptr<ArcObject>& object_, double duration_, double interval_,
                       bool endVisibility_, const Callback& completionCallback_, const Callback& progressCallback_) {
    object = object_;
    duration = duration_;
    interval = interval_;
    endVisibility = endVisibility_;
    completionCallback = completionCallback_;
    progressCallback = progressCallback_;
    timer = lang::make<ArcTimer>();
    // A duration shorter than one interval truncates to 0 loops: the timer runs until stopped.
    timer->start(interval, ArcTimer::Callback::bind(this, &ArcFlicker::flickerProgress),
                 lang::num::toInt(duration / interval));
}

void ArcFlicker::stop() {
    if (timer) timer->cancel();
    if (object) object->set_visible(true);
    release();
}

void ArcFlicker::release() {
    std::shared_ptr<ArcFlicker> released = self<ArcFlicker>();
    if (std::shared_ptr<ArcFlickers> flickers = _flickers.lock()) {
        flickers->release(object.get(), released);
    } else {
        // The set it came from has gone with its engine run: nothing takes it back.
        destroy();
    }
}

void ArcFlicker::flickerProgress(ArcTimer* completed) {
    // A stale loop end of a timer this flicker no longer runs (it was stopped and pooled in the same frame).
    if (!timer || timer.get() != completed) return;
    lang::CallOut guard(*this);
    object->set_visible(!object->get_visible());
    progressCallback.callIfSet(this);
    // A callback may have stopped this flicker (or restarted it on another timer): then it is no longer ours.
    if (guard.destroyed() || timer.get() != completed) return;
    if (timer->loops > 0 && timer->get_loopsLeft() <= 0) {
        object->set_visible(endVisibility);
        completionCallback.callIfSet(this);
        if (!guard.destroyed() && timer.get() == completed) release();
    }
}

void ArcFlicker::onDestroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}

}  // namespace arc
