/*
 * Runs commands through the debugger console's script interpreter and checks their results, their
 * error texts, the names offered for completion and the limit on what a session may hold. The
 * fixture opens a session with ConsoleUtil::init and holds it for the length of one test. Commands
 * reach C++ objects through their property tables and classes through their tables of statics, so
 * the small classes below mainly supply such tables. Variables last from one command to the next
 * until a new init.
 */
#include "arc/addons/debug/console/ConsoleUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/addons/debug/console/ConsoleUtilTestAccess.h"
#include "lang/Class.h"
#include "lang/ClassStatics.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "lang/script/ScriptError.h"
#include "lang/script/ScriptSessionBudget.h"

namespace arc {
namespace {

using Names = std::vector<std::string>;

/// A sprite-like object: a clamped property, a plain field, a method.
class Lamp : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "test.console.Lamp";
    double                       get_alpha() const { return alpha_; }
    // Counts the call before limiting the value to 0 to 1 and returns what was stored, so writing
    // 5 stores and returns 1.
    double                       set_alpha(double value) {
                              ++alphaWrites;
                              return alpha_ = std::clamp(value, 0.0, 1.0);
    }
    // Lets a test prove that a script assignment went through the setter, and how often.
    int alphaWrites = 0;
    int lit = 0;

    // The table is built on the first call and then kept, because propertyTable hands out a
    // pointer to it.
    static const lang::PropertyTable& properties() {
        static const lang::PropertyTable table = lang::PropertyTable()
                                                     .property<Lamp>("alpha", &Lamp::get_alpha, &Lamp::set_alpha)
                                                     .field<Lamp>("lit", &Lamp::lit)
                                                     .method<Lamp>("toggle", [](Lamp& self, const lang::DynamicArray&) {
                                                         // Switches between 0 and 1 and returns the new
                                                         // value.
                                                         return lang::Dynamic(self.lit ^= 1);
                                                     });
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }

private:
    double alpha_ = 1;
};

/// A class whose reflection lists a plain field beside its accessor methods, as a display object's does.
class Shown : public lang::Object {
public:
    static constexpr const char*      CLASS_NAME = "test.console.Shown";
    bool                              visible = true;
    static const lang::PropertyTable& properties() {
        // "visible" appears both as a field and as a pair of accessors, while "width" has
        // accessors only. The list of fields must still name each of them once. The setters do
        // nothing, since only the names matter here.
        static const lang::PropertyTable table =
            lang::PropertyTable()
                .field<Shown>("visible", &Shown::visible)
                .method<Shown>("get_visible",
                               [](Shown& self, const lang::DynamicArray&) { return lang::Dynamic(self.visible); })
                .method<Shown>("set_visible", [](Shown&, const lang::DynamicArray&) { return lang::Dynamic(); })
                .method<Shown>("get_width", [](Shown&, const lang::DynamicArray&) { return lang::Dynamic(1); })
                .method<Shown>("set_width", [](Shown&, const lang::DynamicArray&) { return lang::Dynamic(); });
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }
};

/// Fields in no order, with and without a leading underscore.
class Mixed : public lang::Object {
public:
    static constexpr const char*      CLASS_NAME = "test.console.Mixed";
    // Registered in this same unsorted order, so a sorted result cannot come from the table by
    // chance.
    int                               b = 0, A = 0, _z = 0, _a = 0, c = 0;
    static const lang::PropertyTable& properties() {
        static const lang::PropertyTable table = lang::PropertyTable()
                                                     .field<Mixed>("b", &Mixed::b)
                                                     .field<Mixed>("A", &Mixed::A)
                                                     .field<Mixed>("_z", &Mixed::_z)
                                                     .field<Mixed>("_a", &Mixed::_a)
                                                     .field<Mixed>("c", &Mixed::c);
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }
};

/// A class with statics, among them the enum-style "__constructs__" list and a getter.
class Registry : public lang::Object {
public:
    static constexpr const char*     CLASS_NAME = "test.console.Registry";
    // Static, so a changed value outlives a test, and the test that uses it sets it first.
    static inline int                count = 3;
    static const lang::ClassStatics& staticMembers() {
        // Completion leaves out "__constructs__", offers "get_total" as "total" and puts "_hidden"
        // last.
        static const lang::ClassStatics table =
            lang::ClassStatics(CLASS_NAME)
                .variable("count", &count)
                .add("__constructs__", [] { return lang::Dynamic(); })
                .add("get_total", [] { return lang::Dynamic(); })
                .function("reset", [](const lang::DynamicArray&) { return lang::Dynamic(count = 0); })
                .add("_hidden", [] { return lang::Dynamic(); });
        return table;
    }
};

class ConsoleUtilTest : public ::testing::Test {
protected:
    // Each test starts with a new session, so no variable or registered name carries over.
    void SetUp() override { session = ConsoleUtil::init(); }
    void TearDown() override { session = nullptr; }

    std::shared_ptr<ConsoleUtil::Session> session;

    /// The error text of a command that must fail.
    static std::string failure(const std::string& command) {
        // Returns a marker text when nothing is thrown, so a command that wrongly succeeds shows
        // up as a readable mismatch. Only lang::Error is caught, and any other exception fails the
        // test.
        try {
            ConsoleUtil::runCommand(command);
        } catch (const lang::Error& error) {
            return error.what();
        }
        return "(no error)";
    }
};

TEST_F(ConsoleUtilTest, AtMostOneSemicolonIsDroppedAndOnlyAtTheVeryEnd) {
    // Without its semicolon the command is "1 +", which ends at position 3. In the next line one
    // semicolon goes and the other is still found at position 3.
    EXPECT_EQ(failure("1 +;"), "Unexpected end of command at 3");
    EXPECT_EQ(failure("1 +;;"), "Unexpected ';' at 3") << "the second semicolon stays";
    EXPECT_EQ(failure("1 +; "), "Unexpected ';' at 3") << "a blank after the semicolon keeps it";
    EXPECT_EQ(ConsoleUtil::runCommand("2 * 3;"), lang::Dynamic(6));
}

TEST_F(ConsoleUtilTest, CommandsReadAndWriteRegisteredObjectsThroughTheirProperties) {
    auto lamp = std::make_shared<Lamp>();
    ConsoleUtil::registerObject("lamp", lang::PropertyTable::ref(lamp.get()));

    lang::Dynamic read = ConsoleUtil::runCommand("lamp");
    ASSERT_EQ(read.kind(), lang::Dynamic::Kind::Instance);
    // The same address, so the script works on the registered object itself and not on a copy.
    EXPECT_EQ(read.instance().get(), lamp.get());

    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha"), lang::Dynamic(1.0));
    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha = 5"), lang::Dynamic(5)) << "the written value, not the clamped one";
    EXPECT_EQ(lamp->get_alpha(), 1.0);
    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha = 0.25; lamp.alpha"), lang::Dynamic(0.25));
    // Two assignments ran, of 5 and of 0.25, and each called the setter once. The reads in between
    // added nothing.
    EXPECT_EQ(lamp->alphaWrites, 2);

    EXPECT_EQ(ConsoleUtil::runCommand("lamp.toggle()"), lang::Dynamic(1)) << "a method handed out as a function";
    EXPECT_EQ(lamp->lit, 1);
    EXPECT_EQ(failure("lamp.brightness = 2"), "Cannot write field brightness");
    EXPECT_EQ(failure("lamp.toggle = 2"), "Cannot write field toggle");
    // Reading an unknown field gives null, while writing one is an error.
    EXPECT_TRUE(ConsoleUtil::runCommand("lamp.brightness").isNull());
}

TEST_F(ConsoleUtilTest, RegisteredFunctionsAreCalled) {
    lang::DynamicArray received;
    ConsoleUtil::registerFunction(
        "spawn", lang::Dynamic::makeFunction(lang::detached([&received](const lang::DynamicArray& arguments) {
            // Refers to a local of this test, while the binding lasts as long as the session, so
            // the function may be called only inside this test.
            received = arguments;
            return lang::Dynamic("spawned");
        })));
    EXPECT_EQ(ConsoleUtil::runCommand("spawn('robot', 3 * 4)"), lang::Dynamic("spawned"));
    // Arguments are evaluated before the call, so the function receives 12 and not an expression.
    EXPECT_EQ(received, (lang::DynamicArray{"robot", 12}));
}

TEST_F(ConsoleUtilTest, OnlyObjectsNullAndFunctionsAreBound) {
    // A value of the wrong kind is dropped without an error. registerObject ignores numbers,
    // booleans and functions, and registerFunction ignores whatever is not a function. Texts and
    // arrays count as objects.
    ConsoleUtil::registerObject("number", lang::Dynamic(4));
    ConsoleUtil::registerObject("flag", lang::Dynamic(true));
    ConsoleUtil::registerObject("function",
                                lang::Dynamic::makeFunction([](const lang::DynamicArray&) { return lang::Dynamic(); }));
    ConsoleUtil::registerFunction("notFunction", lang::Dynamic(4));
    ConsoleUtil::registerFunction("record", lang::Dynamic::makeRecord({{"a", 1}}));
    ConsoleUtil::registerObject("nothing", lang::Dynamic());
    ConsoleUtil::registerObject("text", lang::Dynamic("abc"));
    ConsoleUtil::registerObject("list", lang::Dynamic::makeArray({1}));
    // The names come in the order they were registered, and none of the five refused ones is among
    // them.
    EXPECT_EQ(ConsoleUtil::interp().lock()->getGlobals(), (Names{"nothing", "text", "list"}));

    EXPECT_TRUE(ConsoleUtil::runCommand("nothing").isNull());
    EXPECT_EQ(ConsoleUtil::runCommand("text.length"), lang::Dynamic(3));

    ConsoleUtil::registerObject("text", lang::Dynamic("replaced"));
    EXPECT_EQ(ConsoleUtil::runCommand("text"), lang::Dynamic("replaced")) << "a new binding replaces the old";
}

TEST_F(ConsoleUtilTest, UnknownNamesAndFieldsOfNothingGiveClearErrors) {
    ConsoleUtil::registerObject("nothing", lang::Dynamic());
    EXPECT_EQ(failure("player.x"), "Unknown variable player");
    EXPECT_EQ(failure("nothing.width"), "Invalid access to field width");
    EXPECT_EQ(failure("nothing.width = 2"), "Invalid access to field width");
    try {
        // The error also carries the field name as data, so a caller need not take it out of the
        // message.
        ConsoleUtil::runCommand("nothing.height");
        ADD_FAILURE();
    } catch (const lang::ScriptInvalidAccess& error) {
        EXPECT_EQ(error.field, "height");
    }
}

TEST_F(ConsoleUtilTest, RegisteredClassesReachTheirStatics) {
    Registry::count = 3;
    ConsoleUtil::registerObject("Registry", lang::Dynamic::makeClass(lang::Class::of<Registry>()));
    // Reads 3, adds 4 and writes 7 back into the C++ static.
    EXPECT_EQ(ConsoleUtil::runCommand("Registry.count += 4"), lang::Dynamic(7));
    EXPECT_EQ(Registry::count, 7);
    EXPECT_EQ(ConsoleUtil::runCommand("Registry.reset()"), lang::Dynamic(0));

    // The frame rate is global to the process, so it is remembered here and put back at the end.
    // The checks in between do not stop the test when they fail, so the last line is still
    // reached.
    int rate = ArcG::get_updateFramerate();
    ConsoleUtil::registerObject("ArcG", lang::Dynamic::makeClass(lang::Class::of<ArcG>()));
    EXPECT_EQ(ConsoleUtil::runCommand("ArcG.updateFramerate = 30"), lang::Dynamic(30));
    EXPECT_EQ(ArcG::get_updateFramerate(), 30) << "written through the setter";
    EXPECT_EQ(failure("ArcG.width = 3"), "Cannot write field width");
    ArcG::set_updateFramerate(rate);
}

TEST_F(ConsoleUtilTest, FieldsOfAClassAnEnumAndAnObjectInCompletionOrder) {
    const lang::Enum& shape = lang::Enum::define("test.console.Shape", {"Square", "circle", "_Dot", "Arc"});
    // Both objects stay in locals for the whole test, because the cases below are built from their
    // raw pointers.
    auto              shown = std::make_shared<Shown>();
    auto              mixed = std::make_shared<Mixed>();
    struct Case {
        const char*   what;
        lang::Dynamic value;
        Names         fields;
    };
    // Names without a leading underscore come first, sorted without regard to case, and the
    // underscored ones follow: "Arc", "circle", "Square", "_Dot". Accessor names lose their get_
    // or set_ and merge with a field of the same name. A string offers only its length, and null,
    // numbers and functions offer nothing.
    const Case cases[] = {
        {"class", lang::Dynamic::makeClass(lang::Class::of<Registry>()), {"count", "reset", "total", "_hidden"}},
        {"enum", lang::Dynamic::makeEnumType(shape), {"Arc", "circle", "Square", "_Dot"}},
        {"accessors beside a field", lang::PropertyTable::ref(shown.get()), {"visible", "width"}},
        {"mixed fields", lang::PropertyTable::ref(mixed.get()), {"A", "b", "c", "_a", "_z"}},
        {"record", lang::Dynamic::makeRecord({{"y", 1}, {"x", 2}}), {"x", "y"}},
        {"string", lang::Dynamic("s"), {"length"}},
        {"null", lang::Dynamic(), {}},
        {"number", lang::Dynamic(2.5), {}},
        {"function", lang::Dynamic::makeFunction([](const lang::DynamicArray&) { return lang::Dynamic(); }), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleUtil::getFields(c.value), c.fields) << c.what;
}

TEST_F(ConsoleUtilTest, GlobalsListTheLocalsFirst) {
    ConsoleUtil::registerObject("ArcG", lang::Dynamic::makeClass(lang::Class::of<ArcG>()));
    // A name declared with var becomes a local, and a plain assignment to a new name makes a
    // global. Both last beyond their command, and the locals are listed first although "ArcG" was
    // registered before them.
    ConsoleUtil::runCommand("var first = 1; var second = 2");
    ConsoleUtil::runCommand("later = 3");
    EXPECT_EQ(ConsoleUtil::interp().lock()->getGlobals(), (Names{"first", "second", "ArcG", "later"}));

    session = ConsoleUtil::init();
    EXPECT_TRUE(ConsoleUtil::interp().lock()->getGlobals().empty()) << "a second init starts afresh";
}

TEST_F(ConsoleUtilTest, WhatTheVariablesOfASessionHoldTogetherHasABudget) {
    // Builds a command whose array holds the previous k and 16000 empty arrays. They contain no
    // data, so this case reaches the limit only if the arrays themselves are counted.
    std::string many = "k = [k";
    for (int i = 0; i < 16000; ++i) many += ", []";
    struct Case {
        const char* what;
        // As each new k contains the old one, what is held grows with every run and nothing is
        // released.
        std::string keep;  // run again and again, each time keeping what it built beside what the last one kept
        int         commands;
    };
    const Case cases[] = {
        {"40 bytes that keep fourteen copies of a mebibyte", "k = [k, s, s, s, s, s, s, s, s, s, s, s, s, s, s]", 8},
        {"many empty arrays", many + "]", 60},
    };
    for (const Case& c : cases) {
        // A new session for each case, so what the one before it kept does not count here.
        session = ConsoleUtil::init();
        // Doubles 8 characters 17 times, which gives 8 x 131072 = 1048576 characters, one
        // mebibyte. Each run of the first case then keeps fourteen more.
        ConsoleUtil::runCommand(
            "k = null; s = 'xxxxxxxx'; s = s + s; s = s + s; s = s + s; s = s + s; s = s + s; "
            "s = s + s; s = s + s; s = s + s; s = s + s; s = s + s; s = s + s; s = s + s; "
            "s = s + s; s = s + s; s = s + s; s = s + s; s = s + s");
        // Parsed once and run many times, so the long command of the second case is not read again
        // for each run.
        lang::ScriptExprPtr keep = ConsoleUtil::parseCommand(c.keep);
        int                 kept = 0;
        std::string         refused;
        // Ends at the first refusal or after the given number of runs. The refused run is counted
        // too, because the step still happens after the catch.
        for (; kept < c.commands && refused.empty(); ++kept) {
            try {
                ConsoleUtil::runExpr(keep);
            } catch (const lang::ScriptError& error) {
                refused = error.what();
            }
        }
        EXPECT_EQ(refused, "Session full: its variables would hold more than 64 MiB; set some to null") << c.what;
        // More than two, with the refused run included, means that at least two runs succeeded
        // before the limit was reached.
        EXPECT_GT(kept, 2) << c.what;
        // The refused command must not have left its result behind, so what the variables hold now
        // still fits the budget.
        auto interp = ConsoleUtil::interp().lock();
        EXPECT_LE(lang::ScriptSessionBudget::measure(interp->variables, interp->locals, SIZE_MAX),
                  lang::ScriptSessionBudget::MAX_HELD_BYTES)
            << c.what;

        // The session goes on: what it holds can be read, and once set to null it no longer counts.
        EXPECT_EQ(ConsoleUtil::runCommand("k[0] == k"), lang::Dynamic(false)) << c.what;
        ConsoleUtil::runCommand("k = null");
        // The same command that was refused now fits, since k starts again from null.
        EXPECT_NO_THROW(ConsoleUtil::runExpr(keep)) << c.what;
    }
}

TEST(ConsoleUtil, CommandsBeforeInitAreAnErrorNotACrash) {
    // This test does not use the fixture, so no session is opened for it, and one left from
    // earlier is dropped here.
    ConsoleUtilTestAccess::forgetSession();
    EXPECT_THROW(ConsoleUtil::runCommand("1"), lang::Error);
    EXPECT_THROW(ConsoleUtil::registerObject("a", lang::Dynamic()), lang::Error);
    EXPECT_THROW(ConsoleUtil::registerFunction("a", lang::Dynamic()), lang::Error);
    // Sorting works on the given names alone: letters without regard to case, then the underscored
    // names.
    EXPECT_EQ(ConsoleUtil::sortFields({"b", "_c", "A"}), (Names{"A", "b", "_c"})) << "needs no init";
}

}  // namespace
}  // namespace arc
