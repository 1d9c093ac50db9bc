#pragma once

#include <memory>

#include "dais/events/Event.h"

namespace dais {

class GameInputDevice;

/// A device arrived in or left the game-input service's list.
class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    GameInputEvent(std::string type, std::shared_ptr<GameInputDevice> device)
        : Event(std::move(type)), device(std::move(device)) {}

    /// The device concerned: the same object on its arrival and on its departure.
    std::shared_ptr<GameInputDevice> device;
};

}  // namespace dais
