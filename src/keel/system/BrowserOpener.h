#pragma once

#include <string>

namespace keel {

/// Opens web addresses in the user's browser through the desktop's opener program, started directly (no shell)
/// with the address as its one argument, and not waited for. Only http and https addresses are opened; anything
/// else, and an opener that cannot be started, is one logged line and nothing more.
class BrowserOpener {
public:
    static constexpr const char* DEFAULT_PROGRAM = "xdg-open";

    /// The opener: a name looked up on PATH, or a path. The empty text goes back to `DEFAULT_PROGRAM`.
    static void               setProgram(const std::string& program);
    static const std::string& program();
    /// Whether `url` is an http or https address ("http://" or "https://" in any case, then something) with no
    /// control characters.
    static bool isWebAddress(const std::string& url);
    /// Whether the opener was started with `url`. No child process of this one is left behind.
    static bool open(const std::string& url);
};

}  // namespace keel
