#pragma once

#include <functional>
#include <string>

namespace keel {

/// Process-level services: ending the program, the "Error" message box, the cursor, the browser and the heap.
class System {
public:
    /// Ends the process with `code` after the running application's exit listeners (which write the saves) and
    /// after flushing the standard streams.
    [[noreturn]] static void exit(int code);
    /// The normal end: as `exit`, but after the exit listeners the teardown runs (the program frees everything it
    /// made), a sanitized build checks for leaks, and the process ends through `std::exit`, so static destructors
    /// run. Never returns, so it may be called from deep inside a frame: nothing above it runs again.
    [[noreturn]] static void end(int code);
    /// What `end` runs after the exit listeners, once; installed by the program's entry. `exit`, the prompt end of
    /// a fatal error, never runs it.
    static void setTeardown(std::function<void()> teardown);
    /// Shows a modal message box; skipped (returns false) when there is no display to show it on.
    static bool showMessageBox(const std::string& title, const std::string& message);
    /// Whether windows can be seen: false headless (offscreen or dummy video, or no display server).
    static bool hasDisplay();
    /// Shows or hides the operating system's cursor over the window; the choice also holds for a window made later.
    static void showCursor(bool visible);
    /// Whether the operating system's cursor is shown over the window (the last choice, true at start).
    static bool cursorShown();
    /// Gives the memory the heap holds free back to the system, so a large block let go does not stay resident
    /// under what is allocated after it. Costs a walk over the heap: for rare moments.
    static void releaseFreedMemory();
};

}  // namespace keel
