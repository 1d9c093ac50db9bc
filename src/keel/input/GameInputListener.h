#pragma once

#include <memory>

namespace keel {

class GameInputDevice;

/// What the platform's device list tells its one listener (the display layer's game-input service).
class GameInputListener {
public:
    virtual ~GameInputListener() = default;
    /// The device is already at the end of the list.
    virtual void onDeviceAdded(const std::shared_ptr<GameInputDevice>& device) = 0;
    /// The device is already out of the list and closed.
    virtual void onDeviceRemoved(const std::shared_ptr<GameInputDevice>& device) = 0;
};

}  // namespace keel
