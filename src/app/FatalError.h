#pragma once

#include <exception>
#include <string>
#include <vector>

namespace game {

/// What happens to a failure nothing catches: the call stack where it was thrown goes to standard output, one
/// "Called from ..." line per entry, the "Error" box shows its message ("null" for a value without one) and the
/// process exits with -1.
class FatalError {
public:
    FatalError() = delete;

    /// Makes an uncaught failure end the program this way. The stack is read before anything unwinds it.
    static void install();
    /// The text the box shows for a thrown value.
    static std::string messageOf(const std::exception_ptr& error);
    /// The current call stack, one "Called from ..." line per entry.
    static std::vector<std::string> stackLines();
    /// Prints the stack lines and the message, shows the box and exits with -1.
    [[noreturn]] static void report(const std::exception_ptr& error);
};

}  // namespace game
