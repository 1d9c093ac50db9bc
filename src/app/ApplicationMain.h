#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Dynamic.h"

namespace dais {
class Preloader;
class Stage;
}  // namespace dais
namespace keel {
class Application;
struct WindowAttributes;
}  // namespace keel

namespace game {

/// Takes the program from the process entry to a running event loop: application and metadata, the window
/// (defaults, then the configuration, then the command line), the embedded assets, the loading screen, and the
/// game once the loading screen has been shown and has gone.
class ApplicationMain {
public:
    ApplicationMain() = delete;

    /// The program's main function: `create` with no configuration. Ends the process.
    [[noreturn]] static void main(int argc, char** argv);
    /// Builds everything and runs the event loop; ends the process with the loop's result through
    /// `keel::System::end`, which runs `teardown`.
    [[noreturn]] static void create(const lang::Dynamic& configuration = nullptr);
    /// The steps of `create` up to the event loop: the application with its window and loading screen, loading
    /// started. The caller runs the loop (tests step it frame by frame). Only the real program keeps caches (the
    /// compose table, the linked programs) in the user's cache folder: tests and benchmarks start from nothing.
    static std::shared_ptr<keel::Application> launch(const lang::Dynamic& configuration = nullptr,
                                                     bool                 keepCaches = false);
    /// The program's end after its exit listeners ran (`keel::System::end` runs it): the engine and the game let
    /// go of everything they made, in one order (`arc::ArcG::teardown` with the game's services in its middle),
    /// then the loading screen, the cached pictures and sounds, the window with the stage, and last the sound device.
    static void teardown();
    /// Once, when the loading screen has gone: puts the game on the stage.
    static void start(const std::shared_ptr<dais::Stage>& stage);

    // window attributes
    /// The defaults, then the configuration's fields, then the command line.
    static keel::WindowAttributes windowAttributes(const lang::Dynamic&            configuration,
                                                   const std::vector<std::string>& arguments);
    /// Every field of the record that names a window or context attribute sets it; other names are ignored,
    /// as are values of the wrong kind.
    static void applyConfiguration(const lang::Dynamic& configuration, keel::WindowAttributes& attributes);
    /// key=value arguments: "--window-" keys set window and context attributes, all others become parameters.
    /// Invalid or out-of-range numbers leave the attribute at its default.
    static void applyArguments(const std::vector<std::string>& arguments, keel::WindowAttributes& attributes);
    /// A number as the command line reads it: "0x" and hexadecimal digits, else decimal digits after an optional
    /// sign; blanks around it are allowed. Null unless the whole text is such a number ("1024px", "1e9" and "0x"
    /// are not) within 32 bits.
    static std::optional<int> parseInteger(const std::string& value);

    /// The metadata of the game, also naming the directory of the save files.
    static void fillMetadata(keel::Application& application);

    // The program's arguments and preloader, set once by main for the whole run.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// Program arguments after the program name, as `main` received them.
    static inline std::vector<std::string> arguments;

private:
    static inline std::shared_ptr<dais::Preloader> preloader_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace game
