#pragma once

#include "lang/Delegate.h"
#include "arc/math/ArcPoint.h"

namespace arc {

/// A point that reports its changes: `set_x` calls the x callback, `set_y` the y callback, and `set` both of them
/// and then the both-axes callback. Never pooled: `put` does nothing. Create it with make<ArcCallbackPoint>(...).
class ArcCallbackPoint : public ArcPoint {
public:
    using Callback = Delegate<void(ArcPoint*)>;

    /// Given only an x callback, the y and both-axes callbacks are that one too. No callback runs while building.
    void construct(Callback setXCallback, Callback setYCallback = nullptr, Callback setXYCallback = nullptr);

    double    set_x(double value) override;
    double    set_y(double value) override;
    ArcPoint* set(double x = 0, double y = 0) override;
    /// Empties the three callbacks.
    void destroy() override;
    /// Does nothing: a callback point belongs to its owner, never to the pool.
    void put() override {}

    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};

}  // namespace arc
