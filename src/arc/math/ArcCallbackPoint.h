#pragma once

#include <memory>

#include "arc/math/ArcPoint.h"
#include "lang/Callback.h"

namespace arc {

/// A point that reports its changes: `set_x` calls the x callback, `set_y` the y callback, and `set` both of them
/// and then the both-axes callback; a callback that lets the point's owner go, and with it the point, ends no
/// setter: the point takes both values of a `set`, and the callbacks whose object has gone do nothing. Never pooled:
/// `put` does nothing. Create it with make<ArcCallbackPoint>(...).
/// Unlike a plain point it is held by a shared_ptr that by-name access shares, so a tween that resolved "scale" to
/// it keeps it alive after its group let go of it.
class ArcCallbackPoint : public ArcPoint, public std::enable_shared_from_this<ArcCallbackPoint> {
public:
    using Callback = lang::Callback<void(ArcPoint*)>;

protected:
    friend struct lang::MakeAccess;
    /// Given only an x callback, the y and both-axes callbacks are that one too. No callback runs while building.
    void construct(Callback setXCallback, Callback setYCallback = nullptr, Callback setXYCallback = nullptr);

public:
    double    set_x(double value) override;
    double    set_y(double value) override;
    ArcPoint* set(double x = 0, double y = 0) override;
    /// Empties the three callbacks.
    void destroy() override;

    std::shared_ptr<lang::ObjectBase> lockShared() override { return weak_from_this().lock(); }

private:
    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};

}  // namespace arc
