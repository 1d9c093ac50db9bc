#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/script/ScriptExpr.h"
#include "lang/script/ScriptInterp.h"

namespace lang {
class ScriptParser;
}  // namespace lang

namespace arc {

/// The console's interpreter: every field a command reads or writes goes through the engine's reflection, so a
/// property runs its getter or setter, and a field of null fails with the field's name.
class Interp : public lang::ScriptInterp {
public:
    /// Reads through the property's getter; throws ScriptInvalidAccess for a null object.
    lang::Dynamic get(const lang::Dynamic& object, const std::string& field) override;
    /// Writes through the property's setter and gives the value passed in; throws ScriptInvalidAccess for a null
    /// object and ScriptError for a field that cannot be written.
    lang::Dynamic set(const lang::Dynamic& object, const std::string& field, const lang::Dynamic& value) override;

    /// Every name a command can use: the locals, then the globals, each in the order they were made.
    std::vector<std::string> getGlobals() const;
    /// The keys of a map, in its order.
    static std::vector<std::string> toArray(const lang::DynamicMap<std::string>& map);
};

/// The bridge between the debugger console and the script interpreter: parses and runs command lines against the
/// names bound to it, lists the names that can follow a value and a dot, and writes console output to the log.
class ConsoleUtil {
public:
    ConsoleUtil() = delete;

    /// The parser and interpreter of one console, held by that console: the names bound to them (game objects)
    /// go when the console does. What its commands keep in their variables stays within 64 MiB together
    /// (lang::ScriptSessionBudget); a command that would pass that fails, and the session goes on.
    struct Session {
        std::shared_ptr<lang::ScriptParser> parser;
        std::shared_ptr<Interp>             interp;
    };

    /// The current console's parser and interpreter; empty until `init`, and once its session is dropped.
    static std::weak_ptr<lang::ScriptParser> parser() { return parser_; }
    static std::weak_ptr<Interp>             interp() { return interp_; }

    /// A new parser (JSON literals and typed declarations on) and a new interpreter with no names bound, current
    /// while the caller holds the session.
    [[nodiscard]] static std::shared_ptr<Session> init();
    /// The parsed command; one ";" at the very end is dropped. Throws ScriptError on bad text, lang::Error before
    /// `init`.
    static lang::ScriptExprPtr parseCommand(std::string input);
    /// The value of the command.
    static lang::Dynamic runCommand(const std::string& command);
    static lang::Dynamic runExpr(const lang::ScriptExprPtr& expression);
    /// Binds the alias to null or to an object (not to a number, bool, enum value or function: nothing happens).
    static void registerObject(const std::string& alias, const lang::Dynamic& value);
    /// Binds the alias to a function value; any other value binds nothing.
    static void registerFunction(const std::string& alias, const lang::Dynamic& value);

    /// The names that can follow the value and a dot: a class's static members, an enum's constructors or an
    /// object's members; each property once under its own name; in completion order. Empty for anything else.
    static std::vector<std::string> getFields(const lang::Dynamic& value);
    /// Names without a leading "_" first, then those with one, each part sorted ignoring case.
    static std::vector<std::string> sortFields(const std::vector<std::string>& names);
    /// Writes the value to the log in the console's style.
    static void log(const lang::Dynamic& value);

private:
    friend struct ConsoleUtilTestAccess;

    static std::shared_ptr<Interp>  requireInterp();
    static std::vector<std::string> rawFields(const lang::Dynamic& value);

    // The current console's, held by its session and freed with it.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::weak_ptr<lang::ScriptParser> parser_;
    static inline std::weak_ptr<Interp>             interp_;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};
}  // namespace arc
