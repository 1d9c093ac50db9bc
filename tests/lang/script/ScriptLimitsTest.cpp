#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lang/script/ScriptError.h"
#include "lang/script/ScriptInterp.h"
#include "lang/script/ScriptParser.h"

namespace lang {
namespace {

std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

/// The text of the error that running the command gives; empty when it gives none.
std::string failureOf(ScriptParser& parser, ScriptInterp& interp, const std::string& command) {
    try {
        interp.expr(parser.parseString(command));
    } catch (const ScriptError& error) {
        return error.what();
    }
    return "";
}

TEST(ScriptLimits, AValueNestedDeepOverManyCommandsIsWalkedAndFreed) {
    ScriptParser parser;
    auto         interp = std::make_unique<ScriptInterp>();
    interp->expr(parser.parseString("leaf = []; a = leaf"));
    // Each command nests 45 levels deeper, within what one command may nest; the same parsed command runs again.
    ScriptExprPtr deepen = parser.parseString("a = " + times("[", 45) + "a" + times("]", 45));
    for (int i = 0; i < 2000; ++i) interp->expr(deepen);

    EXPECT_EQ(failureOf(parser, *interp, "leaf[0] = a"), "A value cannot hold itself")
        << "the check walked down to the innermost array";
    EXPECT_EQ(interp->expr(parser.parseString("b = [0]; b[0] = a; b[0] == a")), Dynamic(true));
    Dynamic kept = interp->expr(parser.parseString("a"));
    interp->expr(parser.parseString("a = null; b = null"));
    interp.reset();
    EXPECT_EQ(kept.array().size(), 1u) << "the caller's copy outlives the interpreter and is freed last";
}

TEST(ScriptLimits, ACommandThatBuildsTooMuchIsRefused) {
    // A 1 MiB string, made by doubling within the string limit.
    std::string megabyte = "s = 'xxxxxxxx'" + times("; s = s + s", 17);
    struct Case {
        const char* what;
        std::string command;
        const char* message;
    };
    const Case cases[] = {
        {"a string copied into many slots", megabyte + "; a = [" + times("s, ", 20) + "s]",
         "Command too large: more than 16 MiB"},
        {"a long chain of operations", "x = 1" + times(" + 1", 12000), "Command too large: more than 20000 values"},
        {"a text joined piece by piece, each step a new copy",
         "p = 'xxxxxxxx'" + times("; p = p + p", 9) + "; x = ''" + times(" + p", 100),
         "Command too large: more than 16 MiB"},
        {"a huge literal", "[" + times("0,", 25000) + "0]", "Command too long at 50000"},
    };
    for (const Case& c : cases) {
        ScriptParser parser;
        ScriptInterp interp;
        EXPECT_EQ(failureOf(parser, interp, c.command), c.message) << c.what;
    }
}

TEST(ScriptLimits, EachCommandHasABudgetOfItsOwn) {
    ScriptParser parser;
    ScriptInterp interp;
    interp.expr(parser.parseString("s = 'xxxxxxxx'" + times("; s = s + s", 17)));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(interp.expr(parser.parseString("a = [s, s, s, s, s, s, s, s]; a[7].length")), Dynamic(1 << 20));
    }
}

}  // namespace
}  // namespace lang
