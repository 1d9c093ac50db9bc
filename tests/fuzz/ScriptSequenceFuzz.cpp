// libFuzzer target for a session at the console: the input splits at each newline into commands, which run one
// after another through one parser and one interpreter, as a person types them, so that what a command leaves
// meets the next: values nested deeper over many commands, many locals, the stores that walk what earlier commands
// built and the budget of what the session's variables hold together. Every command either gives a value or fails
// with lang::Error, and leaves the session able to run the next; it runs in a ScriptFuzzSession. Any other
// exception, a crash, a hang past the timeout or a leak (a value made to hold itself) fails the run.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ScriptFuzzSession.h"
#include "lang/Error.h"

namespace {

void run(ScriptFuzzSession& session, const std::string& command) {
    try {
        session.interp.expr(session.parser.parseString(command));
    } catch (const lang::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptFuzzSession session;
    // A command that builds nothing, which every command leaves the session able to run.
    lang::ScriptExprPtr probe = session.parser.parseString("1 + 1");
    std::string_view    text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        run(session, std::string(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!(session.interp.expr(probe) == lang::Dynamic(2))) std::abort();
    }
    // What the session left can still be read.
    run(session, "'' + o + list");
    return 0;
}
