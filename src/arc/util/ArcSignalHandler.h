#pragma once

#include "arc/util/IArcDestroyable.h"
#include "lang/Delegate.h"

namespace arc {

/// One registration of a listener on a signal; a new record for every registration.
template <class... A>
class ArcSignalHandler : public IArcDestroyable {
public:
    ArcSignalHandler(lang::Delegate<void(A...)> listener, bool dispatchOnce)
        : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}

    void onDestroy() override { listener = nullptr; }

    /// Null once destroyed.
    lang::Delegate<void(A...)> listener;
    /// True for a listener added with addOnce.
    bool dispatchOnce = false;
};

}  // namespace arc
