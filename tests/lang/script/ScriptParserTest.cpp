/*
 * Checks which text the parser accepts, the shape or the value of what it yields, and the place it
 * names when it refuses. Where the value matters more than the tree, the result is run on an
 * interpreter and compared. Places in messages are offsets from zero into the command, and an
 * unexpected end is reported at the text's length. JSON keys and type annotations are options of
 * the parser object that can be switched between two parses.
 */
#include "lang/script/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/script/ScriptError.h"
#include "lang/script/ScriptInterp.h"

namespace lang {
namespace {

std::string repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(ScriptParser, BadTextIsAnErrorWithItsPlace) {
    struct Case {
        std::string text;
        const char* message;
    };
    // An invalid target is reported at its `=`, not at the expression before it. `a.3` fails at 1
    // because `.3` is read as a number. The depth rows show that nesting is bounded for brackets,
    // prefix operators and field chains alike: the hundredth `-` sits at 99 and the hundredth `.b`
    // at 199, while brackets use up the depth sooner and stop at 50.
    const Case cases[] = {
        {"1 +", "Unexpected end of command at 3"},
        {"(1", "Unexpected end of command at 2"},
        {"1 )", "Unexpected ')' at 2"},
        {"f(1,)", "Unexpected ')' at 4"},
        {"[1 2]", "Unexpected number at 3"},
        {"1 = 2", "Invalid assignment target at 2"},
        {"a + b = 2", "Invalid assignment target at 6"},
        {"var 3", "Unexpected number at 4"},
        {"var null = 1", "Unexpected 'null' at 4"},
        {"x = var", "Unexpected 'var' at 4"},
        {"a.3", "Unexpected number at 1"},
        {"'abc", "Unterminated string at 0"},
        {"'\\q'", "Invalid escape sequence at 1"},
        {"'\\u12'", "Invalid escape sequence at 1"},
        {"/* open", "Unterminated comment at 0"},
        {"1 @ 2", "Invalid character at 2"},
        {"0x", "Invalid hexadecimal number at 0"},
        {"0x123456789", "Invalid hexadecimal number at 0"},
        {"1e", "Invalid number exponent at 0"},
        {"{a: 1 b: 2}", "Unexpected 'b' at 6"},
        {"a = 1 b", "Unexpected 'b' at 6"},
        {"var x:Array<Int = 1", "Unexpected '=' at 16"},
        {repeat("(", 150) + "1" + repeat(")", 150), "Expression nested too deeply at 50"},
        {repeat("-", 200) + "1", "Expression nested too deeply at 99"},
        {"a" + repeat(".b", 120), "Expression nested too deeply at 199"},
        {repeat("[", 150), "Expression nested too deeply at 50"},
    };
    for (const Case& c : cases) {
        ScriptParser parser;
        // Without types the row with the unclosed `Array<Int` would be refused for having an
        // annotation at all, not for the missing `>`.
        parser.allowTypes = true;
        try {
            parser.parseString(c.text);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.text;
        }
    }
}

TEST(ScriptParser, SurrogatePairEscapesMakeOneCharacter) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // The halves d83d and de00 combine as 0x10000 + (0x3d << 10) + 0x200 = 0x1f600, which is four
    // bytes in UTF-8. A half without its partner becomes U+FFFD, the bytes EF BF BD, and what
    // follows it is read afresh, so a second high half can still find its partner. One expected
    // string is split in two because the letter A would otherwise be taken as another digit of the
    // `\xBD` escape.
    const Case cases[] = {
        {"'\\ud83d\\ude00'", "\xF0\x9F\x98\x80"},
        {"'\\uD83D\\uDE00!'", "\xF0\x9F\x98\x80!"},
        {"'\\ud83d'", "\xEF\xBF\xBD"},
        {"'\\ude00x'", "\xEF\xBF\xBDx"},
        {"'\\ud83d\\ud83d\\ude00'", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"'\\ud83d\\u0041'",
         "\xEF\xBF\xBD"
         "A"},
        {"'\\ud83d\\n'", "\xEF\xBF\xBD\n"},
        {"'\\ude00\\ud83d'", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"'\\uffff'", "\xEF\xBF\xBF"},
    };
    ScriptParser parser;
    ScriptInterp interp;
    for (const Case& c : cases) EXPECT_EQ(interp.expr(parser.parseString(c.text)), Dynamic(c.bytes)) << c.text;
    EXPECT_THROW(parser.parseString("'\\ud83d\\ude0'"), ScriptError) << "a bad second half is still a bad escape";
}

TEST(ScriptParser, JsonAndTypesOnlyWhenAllowed) {
    ScriptParser parser;
    EXPECT_THROW(parser.parseString("{\"a\": 1}"), ScriptError);
    EXPECT_THROW(parser.parseString("var x:Int = 1"), ScriptError);
    parser.allowJSON = true;
    parser.allowTypes = true;
    ScriptInterp interp;
    EXPECT_EQ(interp.expr(parser.parseString("{\"a\": 1, \"b\": [true, null, 2.5, \"s\"]}")),
              Dynamic::makeRecord({{"a", 1}, {"b", Dynamic::makeArray({true, nullptr, 2.5, "s"})}}));
    // Only parsed, not run: a dotted type name has to be accepted as syntax.
    EXPECT_NO_THROW(parser.parseString("var x:arc.math.ArcPoint = null"));
    EXPECT_EQ(interp.expr(parser.parseString("{}")), Dynamic::makeRecord()) << "empty braces are an empty record";
}

TEST(ScriptParser, AnErrorNamesTheOriginWhenGiven) {
    ScriptParser parser;
    try {
        // The place still counts from the start of the command, not from the start of the prefixed
        // message.
        parser.parseString("1 +", "console");
        ADD_FAILURE();
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "console: Unexpected end of command at 3");
    }
}

TEST(ScriptParser, ALongFlatExpressionStaysShallow) {
    ScriptParser  parser;
    std::string   sum = "1" + repeat(" + 1 * 2", 500);
    ScriptExprPtr tree = parser.parseString(sum);
    // Operands of one level sit side by side in a single chain node, so 501 terms add no depth:
    // the sum, its products and their literals make three levels.
    EXPECT_LE(tree->depth, 3);
    ScriptInterp interp;
    EXPECT_EQ(interp.expr(tree), Dynamic(1001));
}

TEST(ScriptParser, StatementsAreSeparatedBySemicolons) {
    ScriptParser parser;
    ScriptInterp interp;
    // Empty statements are skipped, and the one after the last semicolon does not turn the result
    // into null.
    EXPECT_EQ(interp.expr(parser.parseString(";;a = 1;; b = a + 1;")), Dynamic(2));
    EXPECT_EQ(interp.expr(parser.parseString("{a = 5; a * 2}")), Dynamic(10));
    // `{a}` has no colon, so it is a block that gives the value of `a`, not a record.
    EXPECT_EQ(interp.expr(parser.parseString("{a = 5; {a}}")), Dynamic(5));
}

}  // namespace
}  // namespace lang
