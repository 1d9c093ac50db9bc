#pragma once

#include <memory>
#include <unordered_map>

#include "arc/ArcBasic.h"
#include "arc/math/ArcPool.h"
#include "lang/Connection.h"
#include "lang/Shared.h"

namespace arc {

class ArcFlicker;
class ArcObject;

/// The flickers of one engine run: the running flicker of each flickering object and the spare ones. It sits in
/// the engine's plugin list, added with the first flicker, so the engine's teardown destroys it with the other
/// plugins; a game reset takes it out and destroys it; it neither updates nor draws. It stops every running
/// flicker at each state switch (the timer manager drops its timers then, which would leave a flicker bound for
/// ever).
class ArcFlickers : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.effects.ArcFlickers";

    /// The one in the plugin list; null without a plugin list or before the first flicker.
    static std::shared_ptr<ArcFlickers> find();
    /// The one in the plugin list, added now when there is none; null without a plugin list.
    static std::shared_ptr<ArcFlickers> findOrAdd();

protected:
    friend struct lang::MakeAccess;
    /// Listens to the engine's state-switch and game-reset signals, when there are.
    void construct();

public:
    /// A spare flicker (or a new one) that releases itself into this set.
    std::shared_ptr<ArcFlicker> take();
    /// The running flicker of the object; null when it does not flicker.
    std::shared_ptr<ArcFlicker> boundTo(const ArcObject* object) const;
    void                        bind(const ArcObject* object, const std::shared_ptr<ArcFlicker>& flicker);
    /// Unbinds the flicker from the object, if it is the one bound there, and makes it spare.
    void release(const ArcObject* object, const std::shared_ptr<ArcFlicker>& flicker);
    /// Stops every running flicker.
    void stopAll();

    size_t numRunning() const { return _bound.size(); }

protected:
    /// Stops every running flicker, lets go of the spare ones and stops listening.
    void onDestroy() override;

private:
    /// Out of the plugin list and destroyed: the run these flickers belong to ends.
    void onGameReset();

    std::unordered_map<const ArcObject*, lang::Shared<ArcFlicker>> _bound;
    ArcPool<ArcFlicker>                                            _spare;
    /// Stop every flicker before a state switch, and end this set at a game reset; cut by destroy, or with a set
    /// dropped without it.
    lang::Connection _preStateSwitch;
    lang::Connection _preGameReset;
};

}  // namespace arc
