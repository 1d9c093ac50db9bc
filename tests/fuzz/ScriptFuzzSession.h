// What both targets of the console's script language run in: a parser with both options on, as the console sets
// them, and an interpreter with a few names bound (a record, an array, a function and a null).
#pragma once

#include "lang/Dynamic.h"
#include "lang/script/ScriptInterp.h"
#include "lang/script/ScriptParser.h"

struct ScriptFuzzSession {
    lang::ScriptParser parser;
    lang::ScriptInterp interp;

    ScriptFuzzSession() {
        parser.allowJSON = true;
        parser.allowTypes = true;
        interp.variables.set("o",
                             lang::Dynamic::makeRecord({{"x", 1}, {"inner", lang::Dynamic::makeRecord({{"y", 2.5}})}}));
        interp.variables.set("list", lang::Dynamic::makeArray({1, "two", nullptr}));
        interp.variables.set("nothing", lang::Dynamic());
        interp.variables.set("count", lang::Dynamic::makeFunction([](const lang::DynamicArray& arguments) {
                                 return lang::Dynamic(static_cast<int>(arguments.size()));
                             }));
    }
};
