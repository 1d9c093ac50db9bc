#pragma once

#include <cstdint>
#include <memory>

namespace keel {
class Application;
struct WindowAttributes;
}  // namespace keel

namespace dais {

class Stage;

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
};

}  // namespace dais
