#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keel/Window.h"
#include "lang/Callback.h"
#include "lang/Object.h"

namespace keel {

/// The running program: its metadata, its one window and the event loop that drives everything on the main
/// thread. Frames come at the window's frame rate, paced by `Clock::current()`.
class Application : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "keel.Application";

    ~Application() override;

    /// Metadata: "build", "company", "file", "name", "packageName", "version".
    std::map<std::string, std::string> meta;

    /// Opens the window (one per application; throws lang::Error when it cannot be made or one is open).
    Window* createWindow(const WindowAttributes& attributes);
    Window* get_window() const { return window_.get(); }
    /// Closes the window; its handler (the stage) is told first.
    void closeWindow();

    /// Runs the event loop until `quit` or the window is closed; returns the exit code (0 on close).
    int exec();
    /// Runs `count` frames at once, without waiting for the clock, handling pending events before each;
    /// stops early when `quit` is called. For tests and benchmarks.
    void runFrames(int count);
    /// Hands every pending SDL event to the window, and device arrivals and departures to the game-input device
    /// list. A close request, SIGTERM, SIGINT and SIGHUP quit with code 0; the window destroyed from outside quits
    /// with `DisplayErrors::WINDOW_DESTROYED_EXIT_CODE`, saying so on one line of standard error.
    void pumpEvents();
    /// Ends `exec` after the current frame with `exitCode`.
    void quit(int exitCode = 0);
    /// True while `exec` runs its loop, and false again however the loop ends.
    bool isRunning() const { return running_; }
    /// Frames run since the application was made.
    uint64_t frameCount() const { return frames_; }

    /// Runs when the program ends normally (System::exit, which also follows the window closing), in the order
    /// added.
    void addExitListener(lang::Callback<void()> listener);
    /// Runs the exit listeners added before it began, once; later calls do nothing. A listener added meanwhile
    /// does not run, and one that lets go of the application lets the walk finish.
    void dispatchExit();

    /// The application made last and still alive, or null.
    static Application* current();
    /// Keeps the GL programs that windows link in `directory` between runs, so later runs skip the shader compiler;
    /// empty (the default) links them from their sources every run.
    static void setProgramCache(const std::string& directory);

protected:
    friend struct lang::MakeAccess;
    void construct();

private:
    Application() = default;
    void pumpSdlEvents();
    void runFrame();

    std::unique_ptr<Window>             window_;
    bool                                running_ = false;
    bool                                quitRequested_ = false;
    int                                 exitCode_ = 0;
    uint64_t                            frames_ = 0;
    std::vector<lang::Callback<void()>> exitListeners_;
    bool                                exited_ = false;
};

}  // namespace keel
