#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "arc/tweens/TweenOptions.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"
#include "lang/Shared.h"

namespace arc {

class AngleTween;
class ArcObject;
class ArcPoint;
class ArcSprite;
class ArcTweenManager;
class CircularMotion;
class ColorTween;
class CubicMotion;
class LinearMotion;
class LinearPath;
class NumTween;
class QuadMotion;
class QuadPath;
class VarTween;

/// Base of every tween. A started tween advances its clock by the elapsed time its manager hands it, turns the clock
/// into the progress `scale` (eased, reversed when `backward`), calls its callbacks, and at the end of a run stops
/// (PERSIST), leaves its manager (ONESHOT), runs again (LOOPING) or runs back (PINGPONG). Subclasses write the
/// values that belong to `scale` into their targets after the base `update`. A tween can carry a chain: tweens
/// that run one after another once it ends.
class ArcTween : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.ArcTween";

    // type flags: one of the four kinds, optionally with BACKWARD
    static constexpr int PERSIST = 1;
    static constexpr int LOOPING = 2;
    static constexpr int PINGPONG = 4;
    static constexpr int ONESHOT = 8;
    static constexpr int BACKWARD = 16;

    // The engine's tween manager, set by the plugin front end at engine start.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The manager of tweens made without one; the plugin front end sets it when the engine starts.
    static inline std::shared_ptr<ArcTweenManager> globalManager;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    ArcTween() = default;

protected:
    friend struct lang::MakeAccess;
    /// An inactive tween in no manager's list; null manager: the global manager of this moment.
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr);

public:
    // shortcuts: each makes its kind on the global manager, sets it up (which starts it) and adds it there
    /// Moves the named numeric properties of the object ("x", "alpha", "scale.x") to the values of a record
    /// (`Dynamic::makeRecord({{"x", 100.0}})`); start values are read when the first run begins.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<lang::Object>& object, const lang::Dynamic& values,
                                           double duration = 1, const TweenOptions& options = {});
    /// Runs a number from start to end and hands every value to the function (may be null).
    static std::shared_ptr<NumTween>   num(double fromValue, double toValue, double duration = 1,
                                           const TweenOptions&  options = {},
                                           const TweenFunction& tweenFunction = nullptr);
    static std::shared_ptr<AngleTween> angle(const std::shared_ptr<ArcSprite>& sprite, double fromAngle, double toAngle,
                                             double duration = 1, const TweenOptions& options = {});
    static std::shared_ptr<ColorTween> color(const std::shared_ptr<ArcSprite>& sprite, double duration,
                                             uint32_t fromColor, uint32_t toColor, const TweenOptions& options = {});
    static std::shared_ptr<LinearMotion> linearMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                      double fromY, double toX, double toY, double durationOrSpeed = 1,
                                                      bool useDuration = true, const TweenOptions& options = {});
    static std::shared_ptr<QuadMotion>  quadMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                                   double controlX, double controlY, double toX, double toY,
                                                   double durationOrSpeed = 1, bool useDuration = true,
                                                   const TweenOptions& options = {});
    static std::shared_ptr<CubicMotion> cubicMotion(const std::shared_ptr<ArcObject>& object, double fromX,
                                                    double fromY, double aX, double aY, double bX, double bY,
                                                    double toX, double toY, double duration = 1,
                                                    const TweenOptions& options = {});
    static std::shared_ptr<CircularMotion> circularMotion(const std::shared_ptr<ArcObject>& object, double centerX,
                                                          double centerY, double radius, double angle, bool clockwise,
                                                          double durationOrSpeed = 1, bool useDuration = true,
                                                          const TweenOptions& options = {});
    /// The points are read, not kept or released.
    static std::shared_ptr<LinearPath> linearPath(const std::shared_ptr<ArcObject>& object,
                                                  const std::vector<ArcPoint*>& points, double durationOrSpeed = 1,
                                                  bool useDuration = true, const TweenOptions& options = {});
    static std::shared_ptr<QuadPath>   quadPath(const std::shared_ptr<ArcObject>& object,
                                                const std::vector<ArcPoint*>& points, double durationOrSpeed = 1,
                                                bool useDuration = true, const TweenOptions& options = {});

    // running
    /// Begins a run from the clock's zero; a duration of 0 leaves the tween inactive for good.
    virtual ArcTween* start();
    /// One step of `elapsed` seconds; the manager calls it on active tweens only.
    virtual void update(double elapsed);
    /// Ends a run; the manager calls it after a step that set `finished`. A tween destroyed by then, or by its
    /// completion, counts the run and ends there: a looping one does not start again.
    void finish();
    /// `start` now when active, else as soon as the tween is made active.
    void restart();
    /// Stops without `onComplete`, hands over to the next tween of the chain and leaves the manager destroyed.
    void cancel();
    /// `cancel` on this tween and on every tween of its chain, those it already handed over to included.
    void cancelChain();
    /// Drops callbacks, ease, manager and chain; the other fields keep their values.
    void onDestroy() override;

    // chains
    /// Appends the tween to the chain (stopping it and taking it out of its manager); returns this tween.
    std::shared_ptr<ArcTween> then(const std::shared_ptr<ArcTween>& tween);
    /// Appends a pause of `delay` seconds to the chain; returns this tween.
    std::shared_ptr<ArcTween> wait(double delay);
    /// Left out counts as 0; returns this tween.
    std::shared_ptr<ArcTween> setDelays(std::optional<double> startDelay = std::nullopt,
                                        std::optional<double> loopDelay = std::nullopt);

    // properties
    /// Only active tweens are stepped; making a tween that waits for a restart active starts its run.
    bool get_active() const { return _active; }
    bool set_active(bool value);
    int  get_type() const { return _type; }
    /// 0 becomes ONESHOT, BACKWARD alone becomes PERSIST | BACKWARD; sets `backward` from the BACKWARD bit.
    int set_type(int value);
    /// Progress of the current run, derived from the clock.
    double get_percent() const;
    double set_percent(double value);
    /// Seconds; a negative value is stored as its absolute value.
    double get_startDelay() const { return _startDelay; }
    double set_startDelay(double value);
    double get_loopDelay() const { return _loopDelay; }
    double set_loopDelay(double value);
    /// The manager whose list the tween is meant to be in; null after `destroy`.
    std::shared_ptr<ArcTweenManager> get_manager() const { return _manager.lock(); }

    /// Seconds of one run, delays excluded.
    double duration = 0;
    /// Read on every step; empty: linear. A curve that belongs to an object that has gone gives 0.
    ArcEaseFunction ease;
    TweenCallback   onStart;
    TweenCallback   onUpdate;
    TweenCallback   onComplete;
    /// Set by the last step of a run and when the tween ends or is chained; cleared by `start`.
    bool finished = false;
    /// Current progress: eased, 1 - progress when `backward`; written only by `update` and `finish`.
    double scale = 0;
    bool   backward = false;
    /// Runs completed.
    int executions = 0;

    // by-name access
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

protected:
    using Chain = std::vector<lang::Shared<ArcTween>>;

    /// The tween becomes inactive and hands its chain on.
    virtual void onEnd();
    void         setVarsOnEnd();
    void         processTweenChain();
    /// Starts the tween unless it runs already and adds it to the manager; false when its start destroyed it.
    bool doNextTween(const std::shared_ptr<ArcTween>& tween, const std::shared_ptr<ArcTweenManager>& manager);
    std::shared_ptr<ArcTween> addChainedTween(const std::shared_ptr<ArcTween>& tween);
    void                      setChain(const std::shared_ptr<Chain>& chain);
    /// Fills in the default type.
    static TweenOptions& resolveTweenOptions(TweenOptions& options);
    /// The delay before the current run as the step sees it.
    double currentDelay() const { return executions > 0 ? _loopDelay : _startDelay; }
    /// Time since the current run was started, its delay included.
    double get_secondsSinceStart() const { return _secondsSinceStart; }

private:
    friend class ArcTweenManager;

    double _secondsSinceStart = 0;
    /// The delay of the current run.
    double                         _delayToUse = 0;
    bool                           _active = false;
    int                            _type = 0;
    double                         _startDelay = 0;
    double                         _loopDelay = 0;
    bool                           _running = false;
    bool                           _waitingForRestart = false;
    std::weak_ptr<ArcTweenManager> _manager;
    std::shared_ptr<Chain>         _chainedTweens;
    lang::Shared<ArcTween>         _nextTweenInChain;
    /// The slot its manager last put it in: where a removal looks first.
    std::size_t _managerSlot = 0;
};

}  // namespace arc
