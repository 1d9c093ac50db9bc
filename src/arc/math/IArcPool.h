/*
 * Lets differently typed pools be filled or emptied through one interface.
 */
#pragma once

namespace arc {

class IArcPool {
public:
    virtual ~IArcPool() = default;
    virtual void preAllocate(int numObjects) = 0;
    virtual void clearPool() = 0;
};

}  // namespace arc
