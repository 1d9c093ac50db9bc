#pragma once

#include "arc/util/IArcDestroyable.h"
#include "lang/Connection.h"
#include "lang/Delegate.h"

namespace arc {

/// An event channel with ordered listeners taking the arguments A...
template <class... A>
class IArcSignal : public IArcDestroyable {
public:
    using Listener = lang::Delegate<void(A...)>;

    virtual void add(const Listener& listener) = 0;
    virtual void addOnce(const Listener& listener) = 0;
    virtual void remove(const Listener& listener) = 0;
    virtual void removeAll() = 0;
    virtual bool has(const Listener& listener) const = 0;
    virtual void dispatch(A... args) = 0;

    /// add, held by the returned connection: cutting or destroying it removes the listener.
    [[nodiscard]] virtual lang::Connection connect(const Listener& listener) = 0;
};

}  // namespace arc
