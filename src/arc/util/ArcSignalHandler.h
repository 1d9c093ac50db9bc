#pragma once

#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"

namespace arc {

/// One registration of a listener on a signal; a new record for every registration.
template <class... A>
class ArcSignalHandler : public IArcDestroyable {
public:
    ArcSignalHandler(const lang::Delegate<void(A...)>& listener, bool dispatchOnce)
        : listener(listener), dispatchOnce(dispatchOnce) {}

    void onDestroy() override { listener = nullptr; }

    /// Null once destroyed.
    lang::Callback<void(A...)> listener;
    /// True for a listener added with addOnce.
    bool dispatchOnce = false;
    /// Set while the registration waits for the running dispatch to end to be taken out.
    bool removalPending = false;
};

}  // namespace arc
