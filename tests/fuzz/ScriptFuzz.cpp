// libFuzzer target for the console's script language: the text a player types into the console. Every text either
// gives a value or fails with lang::Error; it runs in a ScriptFuzzSession. Any other exception, a crash, a hang past
// the timeout or a leak (a value made to hold itself) fails the run.
#include <cstdint>
#include <string>

#include "ScriptFuzzSession.h"
#include "lang/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptFuzzSession session;
    std::string       text(reinterpret_cast<const char*>(data), size);
    try {
        session.interp.expr(session.parser.parseString(text));
        // A second command sees what the first one left.
        session.interp.expr(session.parser.parseString("'' + o + list"));
    } catch (const lang::Error&) {
    }
    return 0;
}
