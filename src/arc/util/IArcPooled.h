#pragma once

#include "arc/util/IArcDestroyable.h"

namespace arc {

/// A value that lives in a pool: `put` returns it to its own pool; `_inPool` guards against a second return.
class IArcPooled : public IArcDestroyable {
public:
    virtual void put() = 0;
    bool         _inPool = false;
};

}  // namespace arc
