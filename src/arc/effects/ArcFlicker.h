#pragma once

#include <memory>

#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"
#include "lang/Object.h"
#include "lang/Shared.h"

namespace arc {

class ArcFlickers;
class ArcObject;
class ArcTimer;

/// Makes one object blink: its visibility toggles at the end of every interval, driven by a timer on the global
/// timer manager, and is left at the end visibility when the duration is over. An object has at most one running
/// flicker; flickers are pooled. The running and the spare flickers belong to the engine's `ArcFlickers`, which
/// stops every running flicker at a state switch and goes with the engine's reset and teardown.
class ArcFlicker : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.effects.ArcFlicker";
    using Callback = lang::Callback<void(ArcFlicker*)>;

    /// Binds a pooled flicker to the object and starts it; the loop count is duration / interval truncated (0:
    /// blinks until stopped). An interval of 0 or less takes the current frame time. An object that already
    /// flickers is restarted with `forceRestart`, else its running flicker is returned unchanged. Null without the
    /// engine's plugin list, which holds the flickers.
    static std::shared_ptr<ArcFlicker> flicker(const std::shared_ptr<ArcObject>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true, const Callback& completionCallback = nullptr,
                                               const Callback& progressCallback = nullptr);
    static bool                        isFlickering(const ArcObject* object);
    /// Stops the object's flicker, if any: the object is left visible and no callback runs.
    static void stopFlickering(const ArcObject* object);
    /// Stops every running flicker; run at every state switch.
    static void clearAll();

    /// Sets the flicker up and starts its timer; used by `flicker`.
    void start(const std::shared_ptr<ArcObject>& object, double duration, double interval, bool endVisibility,
               const Callback& completionCallback, const Callback& progressCallback);
    /// Cancels the timer, makes the object visible and releases the flicker.
    void stop();
    /// Unbinds the object and returns the flicker to the pool.
    void release();
    /// The timer's loop callback: one toggle per frame in which an interval ended; completes on the last loop.
    void flickerProgress(ArcTimer* timer);
    /// Clears object, timer and callbacks.
    void onDestroy() override;

    lang::Shared<ArcObject> object;
    bool                    endVisibility = true;
    lang::Shared<ArcTimer>  timer;
    /// Called once when the flicker completes (not when it is stopped).
    Callback completionCallback;
    /// Called after every toggle.
    Callback progressCallback;
    /// Seconds.
    double duration = 0;
    /// Seconds between toggles.
    double interval = 0;

private:
    friend class ArcFlickers;

    /// The set this flicker came from and goes back to; weak, as the set holds its flickers.
    std::weak_ptr<ArcFlickers> _flickers;
};

}  // namespace arc
