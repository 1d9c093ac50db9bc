#pragma once

#include <cstddef>
#include <string>

#include "lang/Dynamic.h"

namespace lang {

/// What the names of one interpreter, the variables and locals of one console's session, may hold together: 64 MiB
/// of what scripts make (strings, arrays, records and the names themselves), counted as ScriptBudget counts what a
/// command builds. Each command has a budget of its own, and without this one many commands could each keep their
/// share. The engine's objects that the names reach are the game's and do not count, nor what they hold. A
/// command that would build past what is left fails with a ScriptError; what it built before stays, like the
/// effects of any command that fails, and the session goes on.
class ScriptSessionBudget {
public:
    static constexpr size_t MAX_HELD_BYTES = 64 << 20;

    /// The bytes the next command may build. Measures what the names hold only when what was built since the last
    /// measurement could leave less than one command's budget, so a session far from its limit walks nothing.
    size_t room(const DynamicMap<std::string>& variables, const DynamicMap<std::string>& locals);
    /// After a command that built the given bytes, kept or not, and that stored into a name or a value or not: a
    /// store may have let go of what the names held.
    void ended(size_t bytes, bool stored);
    /// At most what the names hold, as far as scripts built it: the last measurement and what was built since.
    size_t held() const { return held_; }

    /// What the names hold now; stops counting once past `limit`, so a measurement costs at most that much.
    static size_t measure(const DynamicMap<std::string>& variables, const DynamicMap<std::string>& locals,
                          size_t limit);

private:
    size_t held_ = 0;
    /// Whether held_ is a measurement with nothing built or stored since.
    bool measured_ = true;
};

}  // namespace lang
