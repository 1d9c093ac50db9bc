#pragma once

#include <memory>
#include <vector>

union SDL_Event;

namespace keel {

class GameInputDevice;
class GameInputListener;

/// The game-input devices connected now, in the order they arrived. SDL reports arrivals and departures as events;
/// the application's event pump hands them here between frames, so the list changes only on the main thread.
class GameInputDevices {
public:
    GameInputDevices() = delete;

    /// Starts SDL's game-controller support once and opens the devices already connected. False when SDL refuses
    /// (the list then stays empty). The window calls it too, so devices are followed wherever events are pumped.
    static bool init();
    /// The connected devices; a departed device leaves the list and the ones behind it move up.
    static const std::vector<std::shared_ptr<GameInputDevice>>& list();
    /// Takes a device arrival or departure; false for any other event.
    static bool handleEvent(const SDL_Event& event);
    /// The one receiver of arrivals and departures (not owned); null for none.
    static void setListener(GameInputListener* listener);

private:
    static void add(int deviceIndex);
    static void remove(int instanceId);
};

}  // namespace keel
