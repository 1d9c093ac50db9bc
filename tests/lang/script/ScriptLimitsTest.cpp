/*
 * Drives the interpreter to the bounds it keeps for a command: how much its stores may look
 * through, how much it may build and how long its text may be. The deep value comes from many
 * small commands, because the parser refuses text nested that far, and is then stored, walked and
 * freed. Counts read from `budget()` after a run belong to that command. Tests that share a
 * DeepSession across rows rely on refused stores leaving its value free of loops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lang/script/ScriptBudget.h"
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
        // Parsing and running share the handler, so a command refused for its length is reported
        // the same way as one that fails midway.
        interp.expr(parser.parseString(command));
    } catch (const ScriptError& error) {
        return error.what();
    }
    return "";
}

/// A session whose `a` is nested 90,000 deep around the innermost array `leaf`, built 45 levels per command as a
/// person could type it; the same parsed command runs again.
struct DeepSession {
    ScriptParser                  parser;
    // Held by pointer so that a test can destroy the interpreter while values taken from it live
    // on.
    std::unique_ptr<ScriptInterp> interp = std::make_unique<ScriptInterp>();

    DeepSession() {
        run("leaf = []; a = leaf");
        // The parser rejects a run of 150 brackets at place 50, so 45 levels stay below its limit;
        // 2000 runs of 45 levels give the 90,000. Each run wraps whatever `a` holds at that
        // moment.
        ScriptExprPtr deepen = parser.parseString("a = " + times("[", 45) + "a" + times("]", 45));
        for (int i = 0; i < 2000; ++i) interp->expr(deepen);
    }
    Dynamic     run(const std::string& command) { return interp->expr(parser.parseString(command)); }
    std::string failure(const std::string& command) { return failureOf(parser, *interp, command); }
    /// What the stores of the command looked through.
    size_t walked(const std::string& command) {
        run(command);
        return interp->budget().walked();
    }
};

TEST(ScriptLimits, AValueNestedDeepOverManyCommandsIsWalkedAndFreed) {
    DeepSession session;
    EXPECT_EQ(session.failure("leaf[0] = a"), "A value cannot hold itself") << "the check walked down to the innermost";
    EXPECT_EQ(session.run("b = [0]; b[0] = a; b[0] == a"), Dynamic(true));
    Dynamic kept = session.run("a");
    session.run("a = null; b = null");
    // This leaves `kept` as the last owner of the outer array, so the 90,000 levels are released
    // when it goes out of scope, where a destructor recursing into each level could exhaust the
    // stack.
    session.interp.reset();
    EXPECT_EQ(kept.array().size(), 1u) << "the caller's copy outlives the interpreter and is freed last";
}

TEST(ScriptLimits, StoresOfAValueAlreadyWalkedInTheCommandAreLookUps) {
    DeepSession session;
    size_t      oneWalk = session.walked("r = {}; r.f = a");
    ASSERT_GT(oneWalk, 90000u);
    struct Case {
        const char* what;
        std::string piece;  // one store, "#" standing for its number
    };
    const Case cases[] = {
        {"the same value into many fields", "; r.f# = a"}, {"into many records", "; r# = {}; r#.x = a"},
        {"values that it holds", "; r.f# = a[0][0]"},      {"new arrays around it", "; r.f# = [a]"},
        {"into an array that grows", "; q[#] = a"},
    };
    for (const Case& c : cases) {
        std::string command = "r = {}; q = []";
        for (int i = 0; i < 150; ++i) {
            std::string store = c.piece;
            // Replaces each "#" of the piece, so `r# = {}; r#.x = a` becomes `r7 = {}; r7.x = a`.
            // The digits put in contain no "#", so the loop ends.
            for (size_t at; (at = store.find('#')) != std::string::npos;) store.replace(at, 1, std::to_string(i));
            command += store;
        }
        // A new walk for each of the 150 stores would come to more than 13,500,000 values; the
        // bound leaves room for one walk and the small new containers, not for a second pass.
        EXPECT_LT(session.walked(command), 2 * oneWalk) << c.what;
    }
}

TEST(ScriptLimits, WhatACommandHasWalkedStillFindsEveryValueThatWouldHoldItself) {
    DeepSession session;
    // Changes an array from native code, outside the interpreter's own stores, so anything
    // remembered about that array may be out of date afterwards.
    session.interp->variables.set("link", Dynamic::makeFunction([](const DynamicArray& arguments) {
                                      arguments.at(0).array().push_back(arguments.at(1));
                                      return Dynamic();
                                  }));
    struct Case {
        const char* what;
        const char* command;
    };
    // `leaf` is the innermost array of `a`, so whatever holds `a` leads to `leaf`. In the fourth
    // row `leaf[0] = u` is still allowed, but from then on `a` leads to `u`, and `u.y = t` closes
    // the loop u, t, a, leaf, u; an earlier walk of `a` that lacks `u` must not be relied on.
    const Case cases[] = {
        {"through the value walked", "t = {}; t.x = a; leaf[0] = t"},
        {"through a new array around it", "t = {}; t.x = a; w = [t]; leaf[0] = w"},
        {"through a value inside it", "t = {}; t.x = a[0]; leaf[0] = t"},
        {"after a store into a container it reached", "t = {}; u = {}; t.x = a; leaf[0] = u; u.y = t"},
        {"after a function changed what it reached", "t = {}; u = {}; t.x = a; link(leaf, u); u.y = t"},
    };
    for (const Case& c : cases) EXPECT_EQ(session.failure(c.command), "A value cannot hold itself") << c.what;
}

TEST(ScriptLimits, StoresThatMakeTheCommandWalkAgainAndAgainAreRefused) {
    DeepSession session;
    // Each store into `a` forgets the walk of `a`, so the store after it walks the whole value again.
    EXPECT_EQ(session.failure("r = {}" + times("; r.f = a; a[1] = 0", 100)),
              "Command too large: its stores look through more than 16000000 values");
    // The count can still be read after the refusal and must not have passed the limit.
    EXPECT_LE(session.interp->budget().walked(), ScriptBudget::MAX_WALKED);
    // `r` was made by the refused command: what ran before the refusal stays.
    EXPECT_TRUE(session.run("r.f = a; r.f == a").asBool()) << "the next command has a budget of its own";
    EXPECT_EQ(session.failure("leaf[0] = a"), "A value cannot hold itself");
}

TEST(ScriptLimits, ACommandThatBuildsTooMuchIsRefused) {
    // A 1 MiB string, made by doubling within the string limit.
    std::string megabyte = "s = 'xxxxxxxx'" + times("; s = s + s", 17);
    struct Case {
        const char* what;
        std::string command;
        const char* message;
    };
    // Twenty-one slots of 1 MiB pass 16 MiB. The 12,000 additions pass 20,000 values only if each
    // counts for more than one. In the joined text `p` has 4096 bytes and the copies add up to
    // 4096 * 5050 = 20,684,800 bytes, though the final text has only 409,600. The literal is
    // 50,003 characters long.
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
        // Each round fills eight slots with 1 MiB; three rounds on a shared budget would need 24
        // MiB and be refused.
        ASSERT_EQ(interp.expr(parser.parseString("a = [s, s, s, s, s, s, s, s]; a[7].length")), Dynamic(1 << 20));
    }
}

}  // namespace
}  // namespace lang
