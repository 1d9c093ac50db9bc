#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lang/Dynamic.h"

namespace arc {

/// How the log presents a message: its prefix, text look, a sound, whether the console opens and a function to
/// call. The log front end takes one beside each message; the five built-in styles are shared, so a change to one of
/// their fields changes every later message in that style.
class LogStyle {
public:
    static constexpr const char* CLASS_NAME = "arc.system.debug.log.LogStyle";

    // The built-in styles, made in this order at start-up; a program may change them or put others in their place.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// White, no prefix.
    static std::shared_ptr<LogStyle> NORMAL;
    /// "[WARNING] " in yellow-green, with the beep; opens the console.
    static std::shared_ptr<LogStyle> WARNING;
    /// "[ERROR] " in light red, with the beep; opens the console.
    static std::shared_ptr<LogStyle> ERROR;
    /// "[NOTICE] " in green.
    static std::shared_ptr<LogStyle> NOTICE;
    /// "> " in blue: the echo of console commands and their results.
    static std::shared_ptr<LogStyle> CONSOLE;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// A null prefix is the empty one, a null colour "FFFFFF"; the other arguments are stored as given.
    explicit LogStyle(const std::optional<std::string>& prefix = "", const std::optional<std::string>& color = "FFFFFF",
                      int size = 12, bool bold = false, bool italic = false, bool underlined = false,
                      std::optional<std::string> errorSound = std::nullopt, bool openConsole = false,
                      lang::Dynamic callbackFunction = lang::Dynamic());

    std::string prefix;
    /// Six hexadecimal digits, red, green, blue, without a prefix mark.
    std::string color;
    int         size;
    bool        bold;
    bool        italic;
    bool        underlined;
    /// Asset path without extension of a sound played for a message; none when empty.
    std::optional<std::string> errorSound;
    bool                       openConsole;
    /// A function value called for a message; null for none.
    lang::Dynamic callbackFunction;
};

}  // namespace arc
