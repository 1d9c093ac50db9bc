/*
 * Runs script text through a parser and an interpreter and compares the resulting Dynamic, the
 * variables left behind or the error message with what is expected. An interpreter keeps its names
 * between calls of `expr`, so the tests about assignment, scope and redeclared vars issue several
 * commands on one Script and depend on their order. The table-driven tests build a new interpreter
 * for each row, so no row sees the names of another. Two subclasses replace the field hooks `get`
 * and `set`: one logs the calls, the other reaches real object fields, which is needed to build a
 * loop that runs through an object.
 */
#include "lang/script/ScriptInterp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/Object.h"
#include "lang/PropertyTable.h"
#include "lang/script/ScriptError.h"
#include "lang/script/ScriptParser.h"

namespace lang {
namespace {

/// Parses with both options on, as the console does, and evaluates on one interpreter.
struct Script {
    ScriptParser parser;
    ScriptInterp interp;

    Script() {
        // Both start out off; rows with quoted keys or type annotations, such as `var f:Int->Float
        // = 2`, would not parse without them.
        parser.allowJSON = true;
        parser.allowTypes = true;
    }
    Dynamic run(const std::string& text) { return interp.expr(parser.parseString(text)); }
};

/// Records every field read and write that reaches the hooks.
struct HookLog : ScriptInterp {
    std::vector<std::string> calls;
    Dynamic                  get(const Dynamic& object, const std::string& field) override {
        // Logged before the base call, so an access that throws is in the list too.
        calls.push_back("get " + field);
        return ScriptInterp::get(object, field);
    }
    Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value) override {
        calls.push_back("set " + field);
        return ScriptInterp::set(object, field, value);
    }
};

/// Reads and writes fields through the engine's reflection, as the console's interpreter does.
struct ReflectingInterp : ScriptInterp {
    Dynamic get(const Dynamic& object, const std::string& field) override {
        // Null is turned away before the reflection is asked, so that the error names the field.
        if (object.isNull()) throw ScriptInvalidAccess(field);
        return PropertyTable::readMember(object, field);
    }
    Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value) override {
        if (object.isNull()) throw ScriptInvalidAccess(field);
        // A write that the table refuses has to become an error here, or the script would go on as
        // if the value had been stored.
        if (!PropertyTable::writeMember(object, field, value)) throw ScriptError("Cannot write field " + field);
        return value;
    }
};

/// An object that keeps whatever value it is given in its field `data`.
class Holder : public Object {
public:
    // May hold a record or an array that holds this object in turn, which is how the cycle test
    // closes a loop.
    Dynamic data;

    static const PropertyTable& properties() {
        // Built on the first call and shared by the Holders; being static, it outlives the call,
        // so the pointer given out by `propertyTable` stays valid.
        static const PropertyTable table = PropertyTable().field<Holder>("data", &Holder::data);
        return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }
};

TEST(ScriptInterp, EvaluatesTheLanguage) {
    struct Case {
        const char* text;
        Dynamic     value;
    };
    // Int arithmetic wraps, so 2147483647 + 1 is -2147483648 and 0xFFFFFFFF is -1, while the
    // decimal 3000000000 does not fit an Int and becomes a Float. Division gives a Float even for
    // 4 / 2. `6 & 3 ^ 1` runs from the left: 2 ^ 1 = 3, where 6 & (3 ^ 1) would give 2. `-16 >>>
    // 28` shifts zeros into 0xFFFFFFF0 and leaves 15. In `Array<Array<Int>>= [[1]]` the characters
    // `>>=` must close two types and then assign, though they also spell one operator.
    const Case cases[] = {
        {"1 + 2 * 3", Dynamic(7)},
        {"(1 + 2) * 3", Dynamic(9)},
        {"10 - 2 - 3", Dynamic(5)},
        {"7 / 2", Dynamic(3.5)},
        {"4 / 2", Dynamic(2.0)},
        {"-7 % 3", Dynamic(-1)},
        {"2147483647 + 1", Dynamic(-2147483647 - 1)},
        {"1.5 + 1", Dynamic(2.5)},
        {"0xFFFFFFFF", Dynamic(-1)},
        {"3000000000", Dynamic(3000000000.0)},
        {"1e3", Dynamic(1000.0)},
        {"\"a\" + 1 + 2", Dynamic("a12")},
        {"1 + 2 + \"a\"", Dynamic("3a")},
        {"'x' + [1, [2]] + {a: null}", Dynamic("x[1,[2]]{a: null}")},
        {"'\\x41\\u00e9\\n'", Dynamic("A\xc3\xa9\n")},
        {"1 < 2 && 'b' > 'a'", Dynamic(true)},
        {"1 == 1.0", Dynamic(true)},
        {"'a' != 'a'", Dynamic(false)},
        {"!true || false", Dynamic(false)},
        {"5 > 3 ? 'yes' : 'no'", Dynamic("yes")},
        {"1 << 4 | 1", Dynamic(17)},
        {"-16 >> 2", Dynamic(-4)},
        {"-16 >>> 28", Dynamic(15)},
        {"6 & 3 ^ 1", Dynamic(3)},
        {"~0", Dynamic(-1)},
        {"[10, 20, 30][1]", Dynamic(20)},
        {"[1, 2].length + 'abc'.length", Dynamic(5)},
        {"{a: {b: 4}}.a.b", Dynamic(4)},
        {"{\"a\": [true]}['a'][0]", Dynamic(true)},
        {"/* note */ 1 // rest", Dynamic(1)},
        {"var x:Array<Array<Int>>= [[1]]; x[0][0]", Dynamic(1)},
        {"var f:Int->Float = 2; f", Dynamic(2)},
        {"var a = 1; var b = a + 1; b", Dynamic(2)},
        {"", Dynamic()},
        {"var x", Dynamic()},
    };
    for (const Case& c : cases) {
        Script  script;
        Dynamic value = script.run(c.text);
        EXPECT_TRUE(value == c.value) << c.text << " gave " << value.toString();
        // The kind is checked apart from the value, so that an Int 2 cannot pass for the Float 2.0
        // that `4 / 2` must give, even if the two compare equal.
        EXPECT_EQ(value.kind(), c.value.kind()) << c.text;
    }
}

TEST(ScriptInterp, AssignmentGivesTheAssignedValue) {
    Script script;
    EXPECT_EQ(script.run("a = 5"), Dynamic(5));
    EXPECT_EQ(script.run("a += 2"), Dynamic(7));
    EXPECT_EQ(script.run("b = a = 1"), Dynamic(1));
    EXPECT_EQ(script.run("o = {x: 1}; o.x *= 3"), Dynamic(3));
    EXPECT_EQ(script.run("l = [1]; l[0] = 'v'"), Dynamic("v"));
    EXPECT_EQ(script.run("l[1] = 2; l"), Dynamic::makeArray({"v", 2})) << "one past the end appends";
    // `a` went from 5 to 7 and then to 1 through `b = a = 1`, which groups from the right. Looking
    // in `variables` shows that a name assigned without `var` lands there and not in `locals`.
    EXPECT_EQ(script.interp.variables.get("a"), Dynamic(1));
}

TEST(ScriptInterp, VarsOfABlockEndWithItWhileOthersStay) {
    Script script;
    script.run("var a = 1");
    EXPECT_EQ(script.run("{ var a = 2; var b = 3; a + b }"), Dynamic(5));
    EXPECT_EQ(script.run("a"), Dynamic(1)) << "the block's a hid the outer one only inside it";
    EXPECT_FALSE(script.interp.locals.has("b"));
    EXPECT_EQ(script.run("{ a = 9; }; a"), Dynamic(9)) << "an assignment inside a block is kept";
    // The read of null throws in the middle of the block, so ending the block's vars must not
    // depend on reaching its closing brace; otherwise `c` would leak into later commands.
    EXPECT_THROW(script.run("{ var c = null; c.x }"), ScriptInvalidAccess);
    EXPECT_FALSE(script.interp.locals.has("c")) << "a failing block still ends its vars";
}

TEST(ScriptInterp, ARedeclaredVarLetsGoOfItsOldValue) {
    Script                    script;
    auto                      probe = make<Holder>();
    std::weak_ptr<ObjectBase> watched = probe;
    // Moved in, so the test keeps no hold of its own and `watched` expires as soon as the
    // interpreter lets go.
    script.interp.variables.set("probe", Dynamic::makeInstance(std::move(probe)));
    script.run("var v = probe; probe = null");
    ASSERT_FALSE(watched.expired()) << "v holds it";
    script.run("var v = 1");
    EXPECT_TRUE(watched.expired()) << "nothing keeps the value that v had";

    script.run("var w = {}; w.p = [1]; { var w = 2; var w = 3; }; var w = 4; var w = 5");
    EXPECT_EQ(script.run("w"), Dynamic(5));
    // The two names are `v`, from the earlier commands, and `w`, which was declared five times,
    // twice of them inside the block; a redeclaration replaces the entry instead of adding one.
    EXPECT_EQ(script.interp.locals.size(), 2u);
}

TEST(ScriptInterp, EveryFieldReadAndWriteGoesThroughTheHooks) {
    ScriptParser parser;
    HookLog      interp;
    interp.variables.set("o", Dynamic::makeRecord({{"p", Dynamic::makeRecord({{"x", 1}})}}));
    interp.expr(parser.parseString("o.p.x += o.p.x"));
    // The target's object `o.p` is fetched once, then the right side is evaluated in full (p, x),
    // then the old x is read and the sum written. Reading `o` itself is a variable lookup and
    // leaves no entry.
    EXPECT_EQ(interp.calls, (std::vector<std::string>{"get p", "get p", "get x", "get x", "set x"}));
    EXPECT_EQ(interp.expr(parser.parseString("o.p.x")), Dynamic(2));
}

TEST(ScriptInterp, AFieldOfNothingNamesTheField) {
    Script script;
    script.interp.variables.set("nothing", Dynamic());
    // A read, a write, a method call and a null found inside a record. The last must blame `width`
    // and not `a`, whose own read succeeds.
    for (const char* text : {"nothing.width", "nothing.width = 3", "nothing.width(1)", "{a: null}.a.width"}) {
        try {
            script.run(text);
            ADD_FAILURE() << text << " did not fail";
        } catch (const ScriptInvalidAccess& error) {
            EXPECT_EQ(error.field, "width") << text;
            EXPECT_STREQ(error.what(), "Invalid access to field width");
        }
    }
}

TEST(ScriptInterp, BadOperationsAreErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Operand kinds are named left before right. `missing = missing + 1` fails because the right
    // side is evaluated before the assignment could create the name. `[1][2] = 3` is out of range
    // since only index 1, one past the end, would append. A call through a name reports the name,
    // a call of a bare value its kind. The last rows close a loop directly, through a new array
    // and through a nested record, so the check has to look inside the stored value and not just
    // compare it with the container.
    const Case cases[] = {
        {"missing", "Unknown variable missing"},
        {"missing = missing + 1", "Unknown variable missing"},
        {"1 % 0", "Mod by 0 Error."},
        {"1 - 'a'", "Cannot apply - to Int and String"},
        {"true + 1", "Cannot apply + to Bool and Int"},
        {"1.5 | 1", "Cannot apply | to Float and Int"},
        {"[1] < [2]", "Cannot apply < to Array and Array"},
        {"1 ? 2 : 3", "Bool expected, found Int"},
        {"!0", "Bool expected, found Int"},
        {"-'a'", "Cannot apply - to String"},
        {"f = 3; f(1)", "Cannot call f"},
        {"(1)(2)", "Cannot call Int"},
        {"[1][2] = 3", "Index out of range"},
        {"[1][-1] = 3", "Index out of range"},
        {"[1]['a']", "Cannot index Array with String"},
        {"3[0]", "Cannot index Int with Int"},
        {"(3).x", "Cannot read field x of Int"},
        {"'s'.x = 1", "Cannot write field x of String"},
        {"a = [1]; a[0] = a", "A value cannot hold itself"},
        {"a = [[1]]; a[0][0] = [a]", "A value cannot hold itself"},
        {"r = {}; r.me = {inner: r}", "A value cannot hold itself"},
    };
    for (const Case& c : cases) {
        Script script;
        try {
            script.run(c.text);
            ADD_FAILURE() << c.text << " did not fail";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message) << c.text;
        }
    }
}

TEST(ScriptInterp, AnObjectCannotBeMadeToHoldAValueThatHoldsIt) {
    // The store that closes the loop is a record field, an array slot or an object's own field, so
    // each kind of store needs the check. The third row runs through two objects: outer, obj, a
    // and back to outer.
    const char* cycles[] = {
        "a = {}; obj.data = a; a.o = obj",
        "a = []; obj.data = {inner: [a]}; a[0] = obj",
        "a = {}; outer.data = obj; obj.data = a; a.o = outer",
        "a = {}; a.o = obj; obj.data = a",
        "obj.data = [obj]",
    };
    for (const char* text : cycles) {
        ScriptParser     parser;
        ReflectingInterp interp;
        interp.variables.set("obj", Dynamic::makeInstance(make<Holder>()));
        interp.variables.set("outer", Dynamic::makeInstance(make<Holder>()));
        try {
            interp.expr(parser.parseString(text));
            ADD_FAILURE() << text << " did not fail";
            // Reached only when a loop was accepted. Each of them runs through `obj.data`, so
            // clearing that field cuts the references that would keep it alive.
            interp.expr(parser.parseString("obj.data = null; outer.data = null"));  // LeakSanitizer would add a leak
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), "A value cannot hold itself") << text;
        }
    }

    ScriptParser     parser;
    ReflectingInterp interp;
    interp.variables.set("obj", Dynamic::makeInstance(make<Holder>()));
    EXPECT_EQ(interp.expr(parser.parseString("obj.data = {x: 1}; a = {o: obj}; a.o.data.x")), Dynamic(1))
        << "an object that does not lead back to the record may be stored in it";
}

TEST(ScriptInterp, LogicStopsAtTheFirstDecidingOperand) {
    Script script;
    int    calls = 0;
    script.interp.variables.set("touch", Dynamic::makeFunction(lang::detached([&calls](const DynamicArray&) {
                                    ++calls;
                                    return Dynamic(true);
                                })));
    EXPECT_EQ(script.run("false && touch()"), Dynamic(false));
    EXPECT_EQ(script.run("true || touch()"), Dynamic(true));
    // The results alone prove nothing, as `false && true` is false as well; the counter shows that
    // `touch` was not called.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(script.run("true && touch()"), Dynamic(true));
    EXPECT_EQ(calls, 1);
}

TEST(ScriptInterp, TextThatWouldGrowWithoutEndIsRefused) {
    Script      script;
    std::string doubling = "s = 'xxxxxxxx'";
    // Twenty doublings would reach 8 MiB. Seventeen, which make 1 MiB, are accepted in the limits
    // tests, so the refusal belongs to the last three steps.
    for (int i = 0; i < 20; ++i) doubling += "; s = s + s";
    EXPECT_THROW(script.run(doubling), ScriptError) << "2^20 copies of eight bytes is past the limit";

    // An array shared at every level: its text would have 2^40 leaves.
    std::string sharing = "a = [1]";
    // Each step adds one array with two references to the previous one, so building is cheap and
    // only the text explodes; it must be refused while it is being written, not once it is
    // complete.
    for (int i = 0; i < 40; ++i) sharing += "; a = [a, a]";
    EXPECT_THROW(script.run(sharing + "; '' + a"), ScriptError);
}

TEST(ScriptInterp, CallsGiveArgumentsInOrder) {
    Script script;
    script.interp.variables.set("join", Dynamic::makeFunction([](const DynamicArray& arguments) {
                                    std::string text;
                                    // Joining the texts makes the order visible, and a null
                                    // argument shows up as "null" instead of being dropped.
                                    for (const Dynamic& argument : arguments) text += argument.toString();
                                    return Dynamic(text);
                                }));
    EXPECT_EQ(script.run("join(1, 'b', [2], null)"), Dynamic("1b[2]null"));
    EXPECT_EQ(script.run("join()"), Dynamic(""));
}

}  // namespace
}  // namespace lang
