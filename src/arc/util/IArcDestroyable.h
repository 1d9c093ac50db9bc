#pragma once

namespace arc {

/// Releases what the object holds and clears its references; safe to call twice; never frees memory.
class IArcDestroyable {
public:
    virtual ~IArcDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace arc
