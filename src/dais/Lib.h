#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace keel {
class Application;
struct WindowAttributes;
}  // namespace keel

namespace dais {

class Stage;
struct URLRequest;

/// Entry points of the display platform: the clock and the stage of the running application.
class Lib {
public:
    /// Milliseconds since the program started, from `keel::Clock::current()`.
    static int64_t getTimer();
    /// Opens the application's window as the attributes say and puts a stage in it (the window owns the stage).
    static std::shared_ptr<Stage> createWindow(keel::Application&            application,
                                               const keel::WindowAttributes& attributes);
    /// The stage of the current application's window, or null.
    static std::shared_ptr<Stage> getStage();
    /// Opens the request's address in the user's browser (`keel::BrowserOpener`: http and https only). The
    /// desktop's opener has no named browser windows, so `target` does not change where it opens.
    static void getURL(const URLRequest& request, const std::string& target = "");
};

}  // namespace dais
