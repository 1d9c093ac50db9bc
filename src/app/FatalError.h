#pragma once

#include <exception>
#include <string>
#include <vector>

namespace game {

/// What happens to a failure nothing catches. A known failure of the environment (`keel::EnvironmentError`: no
/// display server, no OpenGL 3.3 context; and memory that runs out: `std::bad_alloc`, or a `std::system_error` of
/// ENOMEM or EAGAIN, as a thread that cannot start throws) is one line of standard error, begun "veltrane: " as the
/// program's other lines there, and exit code 1: the player has a machine to mend, not a program. Any other failure
/// is a fault of the program: the call stack where it was thrown goes to standard output, one "Called from ..." line
/// per entry with the functions' names as written in the source, then "Error: " and the message; the "Error" box
/// shows its message ("null" for a value without one) and the process exits with -1.
class FatalError {
public:
    FatalError() = delete;

    /// The exit code of a known failure of the environment.
    static constexpr int ENVIRONMENT_EXIT_CODE = 1;

    /// Makes an uncaught failure end the program this way. The stack is read before anything unwinds it. Under a
    /// memory limit (ulimit -v or -d), where the graphics driver crashes rather than fail when memory runs out, a
    /// crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) also says so on one line before the signal ends the process.
    static void install();
    /// The text the box shows for a thrown value.
    static std::string messageOf(const std::exception_ptr& error);
    /// The current call stack, one "Called from ..." line per entry.
    static std::vector<std::string> stackLines();
    /// Ends the process as the class comment says.
    [[noreturn]] static void report(const std::exception_ptr& error);
};

}  // namespace game
