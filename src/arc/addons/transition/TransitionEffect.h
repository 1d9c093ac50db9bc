#pragma once

#include <memory>

#include "arc/ArcSprite.h"
#include "arc/addons/transition/TransitionStatus.h"
#include "arc/group/ArcTypedSpriteGroup.h"
#include "lang/Callback.h"

namespace arc {

class ArcTimer;
class TransitionData;

/// The base of the screen-transition effects: a sprite group that covers or uncovers the screen, started toward a
/// resting status and reporting its end once through `finishCallback`, one timer update after the animation ended.
class TransitionEffect : public ArcTypedSpriteGroup<ArcSprite> {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.TransitionEffect";

protected:
    friend struct lang::MakeAccess;
    /// An effect's own construct runs this first, then builds its sprites reading `_data`.
    void construct(const std::shared_ptr<TransitionData>& data);

public:
    /// Starts the animation toward `FULL` for `IN`, toward `EMPTY` for any other value.
    virtual void start(int status);
    /// Shows the resting picture of `EMPTY` or `FULL` at once; nothing here.
    virtual void setStatus(int status);
    /// Finishes after `_finalDelayTime` on the global timer manager; called once per start by the effect.
    void delayThenFinish();
    /// Marks the effect finished and calls the finish callback once, clearing it first: one that the call sets stays.
    void onFinish(ArcTimer* timer);
    /// Safe to run twice: the substate destroys its effect as a member and directly.
    void onDestroy() override;

    /// Called once when the effect has finished, and cleared as it is called; a finish may set the next one.
    lang::Callback<void()> finishCallback;
    bool                   finished = false;

protected:
    // for the effects
    bool isStarted() const { return _started; }
    /// The animation came to its end: the next updates wait for no finish.
    void markEnded() { _started = false; }
    int  get_endStatus() const { return _endStatus; }
    /// Not owned: read, never destroyed.
    const std::shared_ptr<TransitionData>& data() const { return _data; }

private:
    bool                            _started = false;
    int                             _endStatus = TransitionStatus::EMPTY;
    double                          _finalDelayTime = 0;
    std::shared_ptr<TransitionData> _data;
};

}  // namespace arc
