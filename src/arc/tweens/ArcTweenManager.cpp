#include "arc/tweens/ArcTweenManager.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/SignalFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/AngleTween.h"
#include "arc/tweens/misc/ColorTween.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "arc/tweens/motion/CircularMotion.h"
#include "arc/tweens/motion/CubicMotion.h"
#include "arc/tweens/motion/LinearMotion.h"
#include "arc/tweens/motion/LinearPath.h"
#include "arc/tweens/motion/QuadMotion.h"
#include "arc/tweens/motion/QuadPath.h"
#include "lang/CallOut.h"

namespace arc {
namespace {

/// An elapsed time that brings any run to its end in one step.
constexpr double COMPLETE_ALL_ELAPSED = 1.79e308;
/// What a tween's step reads of it: its clock, its callbacks' first words and its kind's fields. Tweens that end
/// are replaced by new ones in other places, and a removal moves the last tween into the gap, so the list soon walks
/// the memory out of order: the step loads the tweens ahead.
constexpr size_t STEP_BYTES = 512;
constexpr size_t STEP_AHEAD = 6;

/// Takes back out of a list what a running call appended to it, on every way out of the call.
template <class List>
class TakenBack {
public:
    explicit TakenBack(List& list) : _list(list), _from(list.size()) {}
    ~TakenBack() {
        if (_list.size() > _from) _list.resize(_from);
    }
    TakenBack(const TakenBack&) = delete;
    TakenBack&  operator=(const TakenBack&) = delete;
    std::size_t from() const { return _from; }

private:
    List&       _list;
    std::size_t _from;
};

/// Adds each point's coordinates to the path.
template <class Path>
void addPoints(Path& path, const std::vector<ArcPoint*>& points) {
    for (ArcPoint* point : points) {
        if (point) path.addPoint(point->get_x(), point->get_y());
    }
}

}  // namespace

void ArcTweenManager::construct() {
    set_visible(false);
    if (ArcG::signals && ArcG::signals->preStateSwitch) {
        _preStateSwitch = ArcG::signals->preStateSwitch->connect(this, &ArcTweenManager::clear);
    }
}

ArcTweenManager::~ArcTweenManager() = default;

void ArcTweenManager::addTween(const std::shared_ptr<ArcTween>& tween, bool start) {
    if (!tween) return;
    tween->_managerSlot = _tweens.size();
    _tweens.push_back(tween);
    if (start) tween->start();
}

std::size_t ArcTweenManager::slotOf(const ArcTween& tween) const {
    // The noted slot holds the tween unless it is listed twice, or was moved by another manager: then it is looked for.
    const std::size_t noted = tween._managerSlot;
    if (noted < _tweens.size() && _tweens[noted].get() == &tween) return noted;
    auto found = std::find_if(_tweens.begin(), _tweens.end(), [&tween](const auto& t) { return t.get() == &tween; });
    return static_cast<std::size_t>(found - _tweens.begin());
}

std::shared_ptr<ArcTween> ArcTweenManager::remove(const std::shared_ptr<ArcTween>& tween, bool destroy) {
    if (!tween) return nullptr;
    tween->set_active(false);
    if (destroy) tween->destroy();
    const std::size_t slot = slotOf(*tween);
    if (slot < _tweens.size()) {
        _tweens.swapRemove(slot);
        if (slot < _tweens.size()) _tweens[slot]->_managerSlot = slot;
    }
    return tween;
}

void ArcTweenManager::clear() {
    // A tween's destroy is its own to override: it may take tweens out (the last moves into the slot) or add some,
    // destroy this manager or make its owner drop it.
    lang::CallOut guard(*this);
    guard.each(
        _tweens,
        [](ArcTween& tween) {
            tween.set_active(false);
            tween.destroy();
        },
        lang::Added::Step);
    if (!guard.destroyed()) _tweens.clear();
}

void ArcTweenManager::completeAll() {
    // A callback may cancel its tween, which moves the last tween into its slot: the walk skips none for it.
    lang::CallOut guard(*this);
    guard.each(
        _tweens,
        [](ArcTween& tween) {
            bool repeats = (tween.get_type() & (ArcTween::LOOPING | ArcTween::PINGPONG)) != 0;
            if (!repeats && tween.get_active()) tween.update(COMPLETE_ALL_ELAPSED);
        },
        lang::Added::Step);
}

void ArcTweenManager::forEach(const std::function<void(const std::shared_ptr<ArcTween>&)>& function) const {
    // The function may cancel a tween, which moves the last tween into its slot, or add one, which it is given too.
    lang::CallOut guard(*this);
    guard.each(_tweens, function, lang::Added::Step);
}

void ArcTweenManager::update(double elapsed) {
    lang::CallOut                   guard(*this);
    TakenBack<decltype(_finishing)> finishing(_finishing);
    // Tweens added by callbacks are stepped in this walk; a callback that cancels its tween, which moves the last
    // tween into its slot, makes the walk skip none.
    const bool goesOn = guard.each(
        _tweens,
        [&](ArcTween& tween, size_t slot) {
            lang::loadAhead(_tweens, slot, STEP_BYTES, STEP_AHEAD);
            if (!tween.get_active()) return;
            tween.update(elapsed);
            if (tween.finished) _finishing.push_back(tween.self<ArcTween>());
        },
        lang::Added::Step);
    if (!goesOn) return;
    // Each is finished though an earlier finish took it out of the list, as the step found it ended.
    for (std::size_t i = finishing.from(); i < _finishing.size(); ++i) {
        const std::shared_ptr<ArcTween> tween = _finishing[i];
        tween->finish();
        if (guard.destroyed()) return;
    }
}

void ArcTweenManager::onDestroy() {
    ArcBasic::onDestroy();
    _preStateSwitch.disconnect();
}

// shortcuts

std::shared_ptr<VarTween> ArcTweenManager::tween(const std::shared_ptr<lang::Object>& object,
                                                 const lang::Dynamic& values, double duration,
                                                 const TweenOptions& options) {
    auto tween = lang::make<VarTween>(options, self<ArcTweenManager>());
    tween->tween(object, values, duration);
    return add(tween);
}

std::shared_ptr<NumTween> ArcTweenManager::num(double fromValue, double toValue, double duration,
                                               const TweenOptions& options, const TweenFunction& tweenFunction) {
    auto tween = lang::make<NumTween>(options, self<ArcTweenManager>());
    tween->tween(fromValue, toValue, duration, tweenFunction);
    return add(tween);
}

std::shared_ptr<AngleTween> ArcTweenManager::angle(const std::shared_ptr<ArcSprite>& sprite, double fromAngle,
                                                   double toAngle, double duration, const TweenOptions& options) {
    auto tween = lang::make<AngleTween>(options, self<ArcTweenManager>());
    tween->tween(fromAngle, toAngle, duration, sprite);
    return add(tween);
}

std::shared_ptr<ColorTween> ArcTweenManager::color(const std::shared_ptr<ArcSprite>& sprite, double duration,
                                                   uint32_t fromColor, uint32_t toColor, const TweenOptions& options) {
    auto tween = lang::make<ColorTween>(options, self<ArcTweenManager>());
    tween->tween(duration, fromColor, toColor, sprite);
    return add(tween);
}

std::shared_ptr<LinearMotion> ArcTweenManager::linearMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                            double fromY, double toX, double toY,
                                                            double durationOrSpeed, bool useDuration,
                                                            const TweenOptions& options) {
    auto tween = lang::make<LinearMotion>(options, self<ArcTweenManager>());
    tween->setObject(object);
    tween->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
    return add(tween);
}

std::shared_ptr<QuadMotion> ArcTweenManager::quadMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                        double fromY, double controlX, double controlY, double toX,
                                                        double toY, double durationOrSpeed, bool useDuration,
                                                        const TweenOptions& options) {
    auto tween = lang::make<QuadMotion>(options, self<ArcTweenManager>());
    tween->setObject(object);
    tween->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
    return add(tween);
}

std::shared_ptr<CubicMotion> ArcTweenManager::cubicMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                          double fromY, double aX, double aY, double bX, double bY,
                                                          double toX, double toY, double duration,
                                                          const TweenOptions& options) {
    auto tween = lang::make<CubicMotion>(options, self<ArcTweenManager>());
    tween->setObject(object);
    tween->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
    return add(tween);
}

std::shared_ptr<CircularMotion> ArcTweenManager::circularMotion(const std::shared_ptr<ArcObject>& object,
                                                                double centerX, double centerY, double radius,
                                                                double angle, bool clockwise, double durationOrSpeed,
                                                                bool useDuration, const TweenOptions& options) {
    auto tween = lang::make<CircularMotion>(options, self<ArcTweenManager>());
    tween->setObject(object);
    tween->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration);
    return add(tween);
}

std::shared_ptr<LinearPath> ArcTweenManager::linearPath(const std::shared_ptr<ArcObject>& object,
                                                        const std::vector<ArcPoint*>& points, double durationOrSpeed,
                                                        bool useDuration, const TweenOptions& options) {
    auto tween = lang::make<LinearPath>(options, self<ArcTweenManager>());
    addPoints(*tween, points);
    tween->setObject(object);
    tween->setMotion(durationOrSpeed, useDuration);
    return add(tween);
}

std::shared_ptr<QuadPath> ArcTweenManager::quadPath(const std::shared_ptr<ArcObject>& object,
                                                    const std::vector<ArcPoint*>& points, double durationOrSpeed,
                                                    bool useDuration, const TweenOptions& options) {
    auto tween = lang::make<QuadPath>(options, self<ArcTweenManager>());
    addPoints(*tween, points);
    tween->setObject(object);
    tween->setMotion(durationOrSpeed, useDuration);
    return add(tween);
}

}  // namespace arc
