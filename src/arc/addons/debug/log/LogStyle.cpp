/*
 * Creates the shared log styles and fills in what a new style leaves out: no prefix becomes an
 * empty one, and no colour becomes FFFFFF. The styles are made during static initialization, so an
 * initializer in another source file may run earlier and find null pointers. The pointers are not
 * const, so replacing one changes the style for everyone who reads it afterwards.
 */
#include "arc/addons/debug/log/LogStyle.h"

#include <utility>

namespace arc {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::shared_ptr<LogStyle> LogStyle::NORMAL = std::make_shared<LogStyle>();
// Carries a sound and the flag for opening the console, as does the error style.
std::shared_ptr<LogStyle> LogStyle::WARNING =
    std::make_shared<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, "arc/sounds/beep", true);
std::shared_ptr<LogStyle> LogStyle::ERROR =
    std::make_shared<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, "arc/sounds/beep", true);
std::shared_ptr<LogStyle> LogStyle::NOTICE = std::make_shared<LogStyle>("[NOTICE] ", "5CF878");
std::shared_ptr<LogStyle> LogStyle::CONSOLE = std::make_shared<LogStyle>("> ", "5A96FA");
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

LogStyle::LogStyle(const std::optional<std::string>& prefix, const std::optional<std::string>& color, int size,
                   bool bold, bool italic, bool underlined, std::optional<std::string> errorSound, bool openConsole,
                   lang::Dynamic callbackFunction)
    : prefix(prefix.value_or("")),
      color(color.value_or("FFFFFF")),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(std::move(errorSound)),
      openConsole(openConsole),
      callbackFunction(std::move(callbackFunction)) {}

}  // namespace arc
