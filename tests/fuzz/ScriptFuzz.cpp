// libFuzzer target for the console's script language: the text a player types into the console. Every text either
// gives a value or fails with lang::Error; it runs against a few bound names (a record, an array, a function and a
// null), with both parser options on as the console sets them. Any other exception, a crash, a hang past the
// timeout or a leak (a value made to hold itself) fails the run.
#include <cstdint>
#include <string>

#include "lang/Error.h"
#include "lang/script/ScriptInterp.h"
#include "lang/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lang::ScriptParser parser;
    parser.allowJSON = true;
    parser.allowTypes = true;
    lang::ScriptInterp interp;
    interp.variables.set("o",
                         lang::Dynamic::makeRecord({{"x", 1}, {"inner", lang::Dynamic::makeRecord({{"y", 2.5}})}}));
    interp.variables.set("list", lang::Dynamic::makeArray({1, "two", nullptr}));
    interp.variables.set("nothing", lang::Dynamic());
    interp.variables.set("count", lang::Dynamic::makeFunction([](const lang::DynamicArray& arguments) {
                             return lang::Dynamic(static_cast<int>(arguments.size()));
                         }));
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        interp.expr(parser.parseString(text));
        // A second command sees what the first one left.
        interp.expr(parser.parseString("'' + o + list"));
    } catch (const lang::Error&) {
    }
    return 0;
}
