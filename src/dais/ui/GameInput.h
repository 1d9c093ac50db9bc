#pragma once

#include <memory>

#include "dais/events/EventDispatcher.h"

namespace dais {

class GameInputDevice;

/// The game-input service: the list of connected game controllers and joysticks, and their arrivals and departures
/// as "deviceAdded" and "deviceRemoved" (GameInputEvent) on every GameInput object. Events come from the
/// application's event pump, between frames, on the main thread.
///
/// An arriving device is at the end of the list before "deviceAdded" is sent; a departing one is out of it (the
/// devices behind it move up one place) before "deviceRemoved" is sent, which carries the device object that
/// "deviceAdded" carried.
class GameInput : public EventDispatcher {
public:
    static constexpr const char* CLASS_NAME = "dais.ui.GameInput";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    GameInput() = default;

    static int get_numDevices();
    /// Null for a position outside the list.
    static std::shared_ptr<GameInputDevice> getDeviceAt(int index);

    /// A "deviceAdded" listener hears at once of every device already in the list, in list order (dispatched on
    /// this object, so its other "deviceAdded" listeners hear it too).
    void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                          int priority = 0) override;

protected:
    friend struct lang::MakeAccess;
    /// Starts the platform's device service when it is not running yet.
    void construct();
};

}  // namespace dais
