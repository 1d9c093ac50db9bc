#pragma once

#include <string>

struct SDL_Window;

namespace keel {

/// What the X library reports about the display, told in the game's terms rather than in the library's own lines
/// and exit. On an X server only; elsewhere nothing changes.
/// - An error saying that the application's window is gone (another program destroyed it, as a crashed compositor
///   or a tool that closes windows by force does) makes the window count as closed: `takeWindowDestroyed` tells the
///   event loop, and the errors that follow from it (the teardown still draws to it and destroys it) are silent.
/// - The connection to the X server lost ends the process at once: one line on standard error, the exit listeners
///   (the saves), exit code DISPLAY_LOST_EXIT_CODE. The X library would end it anyway, with its own lines and code 1.
/// - Any other error goes to the handler that was there before (the X library's prints it and ends the process),
///   but while a window and its GL context are being made (see `Opening`).
class DisplayErrors {
public:
    DisplayErrors() = delete;

    /// The exit code when the window was destroyed from outside the game.
    static constexpr int WINDOW_DESTROYED_EXIT_CODE = 69;
    /// The exit code when the connection to the display server was lost.
    static constexpr int DISPLAY_LOST_EXIT_CODE = 74;

    /// While one lives, a window and its GL context are being made: an X error meanwhile (the X server refuses the
    /// context of a graphics driver that did not load) is kept for the failure to name, instead of ending the
    /// process. Takes over the X library's handlers when the video system runs on X.
    class Opening {
    public:
        Opening();
        ~Opening();
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

        /// `failure` followed by the X server's refusal, when there was one.
        std::string explain(const std::string& failure) const;
        /// Throws EnvironmentError when the X server refused a request meanwhile, though every step returned well.
        void check() const;
    };

    /// Follows `window`, the application's one native window, from now on (none: nothing is followed).
    static void watch(SDL_Window* window);
    /// Whether the window followed was found destroyed from outside: what is drawn on it since fails.
    static bool windowDestroyed();
    /// True once after the window followed was found destroyed from outside.
    static bool takeWindowDestroyed();
    /// Lets the video system go of `window`, the window followed, once another program destroyed it: now, while
    /// these handlers still hear what the server says of it. At the video system's end the X library's handler is
    /// back, and would end the process on the server's refusal to destroy it again.
    static void destroyLostWindow(SDL_Window* window);
};

}  // namespace keel
