#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/tweens/TweenOptions.h"
#include "arc/util/ArcSignal.h"
#include "lang/Dynamic.h"
#include "lang/Shared.h"
#include "lang/WalkList.h"

namespace arc {

class AngleTween;
class ArcObject;
class ArcPoint;
class ArcSprite;
class ArcTween;
class CircularMotion;
class ColorTween;
class CubicMotion;
class LinearMotion;
class LinearPath;
class NumTween;
class QuadMotion;
class QuadPath;
class VarTween;

/// Steps its tweens once per update step: `update` on every active tween, then, once all are stepped, `finish` on
/// each whose run ended, in the order found. The engine's one manager is `ArcTween::globalManager`, a plugin
/// updated after the timer manager and before the state, so tweens also run under an open substate. Every state
/// switch destroys all its tweens.
class ArcTweenManager : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.ArcTweenManager";

    ArcTweenManager() = default;

protected:
    friend struct lang::MakeAccess;
    /// Invisible (a plugin with nothing to draw); `clear` listens to `ArcG::signals->preStateSwitch` when the
    /// signal front end exists.
    void construct();

public:
    /// Stops listening, so a manager dropped without destroy leaves no listener behind.
    ~ArcTweenManager() override;

    // the list
    /// Appends without a check for a tween already listed; starts it when asked. Null: nothing, returns null.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& tween, bool start = false) {
        addTween(tween, start);
        return tween;
    }
    /// Deactivates (and destroys) the tween, then moves the last tween into its slot; returns it.
    std::shared_ptr<ArcTween> remove(const std::shared_ptr<ArcTween>& tween, bool destroy = true);
    using TweenList = lang::WalkList<std::shared_ptr<ArcTween>>;
    /// Deactivates and destroys every tween without calling back, then empties the list.
    void clear();
    /// Brings every active tween that neither loops nor ping-pongs to its end with one huge step; the next
    /// `update` finishes them.
    void completeAll();
    /// Gives each tween, and each tween the function adds, to the function; one taken out meanwhile is skipped.
    void             forEach(const std::function<void(const std::shared_ptr<ArcTween>&)>& function) const;
    const TweenList& get_tweens() const { return _tweens; }

    // loop
    /// A callback that destroys this manager ends the step there, one that drops it lets the step finish;
    /// `completeAll` and `forEach` do alike.
    void update(double elapsed) override;
    /// Stops listening to the state switch; the listed tweens stay as they are.
    void onDestroy() override;

    // shortcuts: make the kind with this manager, set it up (which starts it) and add it
    std::shared_ptr<VarTween>       tween(const std::shared_ptr<lang::Object>& object, const lang::Dynamic& values,
                                          double duration = 1, const TweenOptions& options = {});
    std::shared_ptr<NumTween>       num(double fromValue, double toValue, double duration = 1,
                                        const TweenOptions& options = {}, const TweenFunction& tweenFunction = nullptr);
    std::shared_ptr<AngleTween>     angle(const std::shared_ptr<ArcSprite>& sprite, double fromAngle, double toAngle,
                                          double duration = 1, const TweenOptions& options = {});
    std::shared_ptr<ColorTween>     color(const std::shared_ptr<ArcSprite>& sprite, double duration, uint32_t fromColor,
                                          uint32_t toColor, const TweenOptions& options = {});
    std::shared_ptr<LinearMotion>   linearMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                                 double toX, double toY, double durationOrSpeed = 1,
                                                 bool useDuration = true, const TweenOptions& options = {});
    std::shared_ptr<QuadMotion>     quadMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                               double controlX, double controlY, double toX, double toY,
                                               double durationOrSpeed = 1, bool useDuration = true,
                                               const TweenOptions& options = {});
    std::shared_ptr<CubicMotion>    cubicMotion(const std::shared_ptr<ArcObject>& object, double fromX, double fromY,
                                                double aX, double aY, double bX, double bY, double toX, double toY,
                                                double duration = 1, const TweenOptions& options = {});
    std::shared_ptr<CircularMotion> circularMotion(const std::shared_ptr<ArcObject>& object, double centerX,
                                                   double centerY, double radius, double angle, bool clockwise,
                                                   double durationOrSpeed = 1, bool useDuration = true,
                                                   const TweenOptions& options = {});
    std::shared_ptr<LinearPath>     linearPath(const std::shared_ptr<ArcObject>& object,
                                               const std::vector<ArcPoint*>& points, double durationOrSpeed = 1,
                                               bool useDuration = true, const TweenOptions& options = {});
    std::shared_ptr<QuadPath> quadPath(const std::shared_ptr<ArcObject>& object, const std::vector<ArcPoint*>& points,
                                       double durationOrSpeed = 1, bool useDuration = true,
                                       const TweenOptions& options = {});

private:
    void addTween(const std::shared_ptr<ArcTween>& tween, bool start);
    /// The slot of the tween in the list, found from the slot it noted when it was put there.
    std::size_t slotOf(const ArcTween& tween) const;

    TweenList _tweens;
    /// The tweens whose run ended in a running update, to finish once every tween is stepped; it keeps its room, so
    /// a frame allocates nothing for them. An update run from a finish appends after, and takes out, its own.
    std::vector<lang::Shared<ArcTween>> _finishing;
    /// Clears the tweens before each state switch; cut by destroy, or with a manager dropped without it.
    lang::Connection _preStateSwitch;
};

}  // namespace arc
