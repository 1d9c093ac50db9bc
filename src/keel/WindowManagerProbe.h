#pragma once

struct SDL_Window;

namespace keel {

/// Whether something besides the program places and sizes its window. Full screen is a request to that window
/// manager: where none runs (a bare X server, the headless drivers), nobody resizes the window and the program
/// has to cover the screen itself.
class WindowManagerProbe {
public:
    WindowManagerProbe() = delete;

    /// True on window systems that always place windows (Wayland and the like) and on an X server whose window
    /// manager announces itself; false on an X server without one and on the offscreen and dummy drivers.
    static bool placesWindows(SDL_Window* window);
};

}  // namespace keel
