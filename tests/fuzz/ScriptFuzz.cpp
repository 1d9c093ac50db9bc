// libFuzzer target for the console's script language: the text a player types into the console. Every text either
// gives a value or fails with arc::Error; it runs against a few bound names (a record, an array, a function and a
// null), with both parser options on as the console sets them. Any other exception, a crash, a hang past the
// timeout or a leak (a value made to hold itself) fails the run.
#include <cstdint>
#include <string>

#include "lang/Error.h"
#include "lang/script/ScriptInterp.h"
#include "lang/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arc::ScriptParser parser;
    parser.allowJSON = true;
    parser.allowTypes = true;
    arc::ScriptInterp interp;
    interp.variables.set("o", arc::Dynamic::makeRecord({{"x", 1}, {"inner", arc::Dynamic::makeRecord({{"y", 2.5}})}}));
    interp.variables.set("list", arc::Dynamic::makeArray({1, "two", nullptr}));
    interp.variables.set("nothing", arc::Dynamic());
    interp.variables.set("count", arc::Dynamic::makeFunction([](const arc::DynamicArray& arguments) {
                             return arc::Dynamic(static_cast<int>(arguments.size()));
                         }));
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        interp.expr(parser.parseString(text));
        // A second command sees what the first one left.
        interp.expr(parser.parseString("'' + o + list"));
    } catch (const arc::Error&) {
    }
    return 0;
}
