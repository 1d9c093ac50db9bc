#pragma once

#include "arc/util/IArcDestroyable.h"

namespace arc {

/// A value that lives in a pool: `put` returns it to its own pool; `_inPool` guards against a second return.
/// `_retained` marks a value its pool already keeps alive for good, so the pool needs no set of addresses.
/// `_inPlace` marks a value held in place inside its owner rather than by a shared pointer: it never enters a
/// pool, and `put` leaves it alone.
class IArcPooled : public IArcDestroyable {
public:
    /// Tag of the constructors that make a value held in place.
    struct InPlace {};

    virtual void put() = 0;
    bool         _inPool = false;
    bool         _retained = false;
    bool         _inPlace = false;
};

}  // namespace arc
