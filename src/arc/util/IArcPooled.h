#pragma once

#include "arc/util/IArcDestroyable.h"

namespace arc {

/// A value that lives in a pool: `put` returns it to its own pool; `_inPool` guards against a second return.
/// `_retained` marks a value its pool already keeps alive for good, so the pool needs no set of addresses.
class IArcPooled : public IArcDestroyable {
public:
    virtual void put() = 0;
    bool         _inPool = false;
    bool         _retained = false;
};

}  // namespace arc
