#include "arc/effects/ArcFlicker.h"

#include <unordered_map>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/SignalFrontEnd.h"
#include "arc/math/ArcPool.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/util/ArcSignal.h"
#include "lang/Num.h"

namespace arc {

namespace {

ArcPool<ArcFlicker>& pool() {
    static ArcPool<ArcFlicker> flickers;
    return flickers;
}

/// The running flicker of each flickering object, by identity.
std::unordered_map<const ArcObject*, std::shared_ptr<ArcFlicker>>& boundObjects() {
    static std::unordered_map<const ArcObject*, std::shared_ptr<ArcFlicker>> bound;
    return bound;
}

/// Stops every flicker before a state switch; connected once to the engine's current switch signal.
void listenToStateSwitch() {
    static lang::Connection          connection;
    static std::weak_ptr<ArcSignal0> connectedTo;
    if (!ArcG::signals || !ArcG::signals->preStateSwitch) return;
    const auto& signal = ArcG::signals->preStateSwitch;
    if (connection.connected() && connectedTo.lock() == signal) return;
    connection = signal->connect([] { ArcFlicker::clearAll(); });
    connectedTo = signal;
}

}  // namespace

std::shared_ptr<ArcFlicker> ArcFlicker::flicker(const std::shared_ptr<ArcObject>& object, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                const Callback& completionCallback, const Callback& progressCallback) {
    if (!object) return nullptr;
    auto& bound = boundObjects();
    if (auto found = bound.find(object.get()); found != bound.end()) {
        if (!forceRestart) return found->second;
        stopFlickering(object.get());
    }
    if (interval <= 0) interval = ArcG::elapsed;
    listenToStateSwitch();
    std::shared_ptr<ArcFlicker> flicker = pool().get();
    flicker->start(object, duration, interval, endVisibility, completionCallback, progressCallback);
    bound[object.get()] = flicker;
    return flicker;
}

bool ArcFlicker::isFlickering(const ArcObject* object) {
    return boundObjects().count(object) > 0;
}

void ArcFlicker::stopFlickering(const ArcObject* object) {
    auto& bound = boundObjects();
    auto  found = bound.find(object);
    if (found == bound.end()) return;
    std::shared_ptr<ArcFlicker> flicker = found->second;
    flicker->stop();
}

void ArcFlicker::clearAll() {
    std::vector<std::shared_ptr<ArcFlicker>> running;
    for (const auto& [object, flicker] : boundObjects()) running.push_back(flicker);
    for (const auto& flicker : running) flicker->stop();
}

void ArcFlicker::start(const std::shared_ptr<ArcObject>& object_, double duration_, double interval_,
                       bool endVisibility_, const Callback& completionCallback_, const Callback& progressCallback_) {
    object = object_;
    duration = duration_;
    interval = interval_;
    endVisibility = endVisibility_;
    // A callback bound to a shared object holds it for each call, so the object may drop itself from inside.
    completionCallback = completionCallback_.holdingObject();
    progressCallback = progressCallback_.holdingObject();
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
    std::shared_ptr<ArcFlicker> keep = self<ArcFlicker>();
    if (object) {
        auto& bound = boundObjects();
        auto  found = bound.find(object.get());
        if (found != bound.end() && found->second == keep) bound.erase(found);
    }
    pool().put(keep);
}

void ArcFlicker::flickerProgress(ArcTimer* completed) {
    // A stale loop end of a timer this flicker no longer runs (it was stopped and pooled in the same frame).
    if (!timer || timer.get() != completed) return;
    std::shared_ptr<ArcFlicker> keep = self<ArcFlicker>();
    object->set_visible(!object->get_visible());
    if (progressCallback) progressCallback(this);
    // A callback may have stopped this flicker (or restarted it on another timer): then it is no longer ours.
    if (timer.get() != completed) return;
    if (timer->loops > 0 && timer->get_loopsLeft() <= 0) {
        object->set_visible(endVisibility);
        if (completionCallback) completionCallback(this);
        if (timer.get() == completed) release();
    }
}

void ArcFlicker::onDestroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}

}  // namespace arc
