#include "arc/addons/debug/console/ConsoleUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace arc {
namespace {

using Names = std::vector<std::string>;

/// A sprite-like object: a clamped property, a plain field, a method.
class Lamp : public Object {
public:
    static constexpr const char* CLASS_NAME = "test.console.Lamp";
    double                       get_alpha() const { return alpha_; }
    double                       set_alpha(double value) {
                              ++alphaWrites;
                              return alpha_ = std::clamp(value, 0.0, 1.0);
    }
    int alphaWrites = 0;
    int lit = 0;

    static const PropertyTable& properties() {
        static const PropertyTable table =
            PropertyTable()
                .property<Lamp>("alpha", &Lamp::get_alpha, &Lamp::set_alpha)
                .field<Lamp>("lit", &Lamp::lit)
                .method<Lamp>("toggle", [](Lamp& self, const DynamicArray&) { return Dynamic(self.lit ^= 1); });
        return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }

private:
    double alpha_ = 1;
};

/// A class whose reflection lists a plain field beside its accessor methods, as a display object's does.
class Shown : public Object {
public:
    static constexpr const char* CLASS_NAME = "test.console.Shown";
    bool                         visible = true;
    static const PropertyTable&  properties() {
         static const PropertyTable table =
             PropertyTable()
                 .field<Shown>("visible", &Shown::visible)
                 .method<Shown>("get_visible", [](Shown& self, const DynamicArray&) { return Dynamic(self.visible); })
                 .method<Shown>("set_visible", [](Shown&, const DynamicArray&) { return Dynamic(); })
                 .method<Shown>("get_width", [](Shown&, const DynamicArray&) { return Dynamic(1); })
                 .method<Shown>("set_width", [](Shown&, const DynamicArray&) { return Dynamic(); });
         return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }
};

/// Fields in no order, with and without a leading underscore.
class Mixed : public Object {
public:
    static constexpr const char* CLASS_NAME = "test.console.Mixed";
    int                          b = 0, A = 0, _z = 0, _a = 0, c = 0;
    static const PropertyTable&  properties() {
         static const PropertyTable table = PropertyTable()
                                                .field<Mixed>("b", &Mixed::b)
                                                .field<Mixed>("A", &Mixed::A)
                                                .field<Mixed>("_z", &Mixed::_z)
                                                .field<Mixed>("_a", &Mixed::_a)
                                                .field<Mixed>("c", &Mixed::c);
         return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }
};

/// A class with statics, among them the enum-style "__constructs__" list and a getter.
class Registry : public Object {
public:
    static constexpr const char* CLASS_NAME = "test.console.Registry";
    static inline int            count = 3;
    static const ClassStatics&   staticMembers() {
          static const ClassStatics table = ClassStatics(CLASS_NAME)
                                                .variable("count", &count)
                                                .add("__constructs__", [] { return Dynamic(); })
                                                .add("get_total", [] { return Dynamic(); })
                                                .function("reset", [](const DynamicArray&) { return Dynamic(count = 0); })
                                                .add("_hidden", [] { return Dynamic(); });
          return table;
    }
};

class ConsoleUtilTest : public ::testing::Test {
protected:
    void SetUp() override { session = ConsoleUtil::init(); }
    void TearDown() override { session = nullptr; }

    std::shared_ptr<ConsoleUtil::Session> session;

    /// The error text of a command that must fail.
    static std::string failure(const std::string& command) {
        try {
            ConsoleUtil::runCommand(command);
        } catch (const Error& error) {
            return error.what();
        }
        return "(no error)";
    }
};

TEST_F(ConsoleUtilTest, AtMostOneSemicolonIsDroppedAndOnlyAtTheVeryEnd) {
    EXPECT_EQ(failure("1 +;"), "Unexpected end of command at 3");
    EXPECT_EQ(failure("1 +;;"), "Unexpected ';' at 3") << "the second semicolon stays";
    EXPECT_EQ(failure("1 +; "), "Unexpected ';' at 3") << "a blank after the semicolon keeps it";
    EXPECT_EQ(ConsoleUtil::runCommand("2 * 3;"), Dynamic(6));
}

TEST_F(ConsoleUtilTest, CommandsReadAndWriteRegisteredObjectsThroughTheirProperties) {
    auto lamp = std::make_shared<Lamp>();
    ConsoleUtil::registerObject("lamp", PropertyTable::ref(lamp.get()));

    Dynamic read = ConsoleUtil::runCommand("lamp");
    ASSERT_EQ(read.kind(), Dynamic::Kind::Instance);
    EXPECT_EQ(read.instance().get(), lamp.get());

    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha"), Dynamic(1.0));
    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha = 5"), Dynamic(5)) << "the written value, not the clamped one";
    EXPECT_EQ(lamp->get_alpha(), 1.0);
    EXPECT_EQ(ConsoleUtil::runCommand("lamp.alpha = 0.25; lamp.alpha"), Dynamic(0.25));
    EXPECT_EQ(lamp->alphaWrites, 2);

    EXPECT_EQ(ConsoleUtil::runCommand("lamp.toggle()"), Dynamic(1)) << "a method handed out as a function";
    EXPECT_EQ(lamp->lit, 1);
    EXPECT_EQ(failure("lamp.brightness = 2"), "Cannot write field brightness");
    EXPECT_EQ(failure("lamp.toggle = 2"), "Cannot write field toggle");
    EXPECT_TRUE(ConsoleUtil::runCommand("lamp.brightness").isNull());
}

TEST_F(ConsoleUtilTest, RegisteredFunctionsAreCalled) {
    DynamicArray received;
    ConsoleUtil::registerFunction("spawn", Dynamic::makeFunction([&received](const DynamicArray& arguments) {
                                      received = arguments;
                                      return Dynamic("spawned");
                                  }));
    EXPECT_EQ(ConsoleUtil::runCommand("spawn('robot', 3 * 4)"), Dynamic("spawned"));
    EXPECT_EQ(received, (DynamicArray{"robot", 12}));
}

TEST_F(ConsoleUtilTest, OnlyObjectsNullAndFunctionsAreBound) {
    ConsoleUtil::registerObject("number", Dynamic(4));
    ConsoleUtil::registerObject("flag", Dynamic(true));
    ConsoleUtil::registerObject("function", Dynamic::makeFunction([](const DynamicArray&) { return Dynamic(); }));
    ConsoleUtil::registerFunction("notFunction", Dynamic(4));
    ConsoleUtil::registerFunction("record", Dynamic::makeRecord({{"a", 1}}));
    ConsoleUtil::registerObject("nothing", Dynamic());
    ConsoleUtil::registerObject("text", Dynamic("abc"));
    ConsoleUtil::registerObject("list", Dynamic::makeArray({1}));
    EXPECT_EQ(ConsoleUtil::interp().lock()->getGlobals(), (Names{"nothing", "text", "list"}));

    EXPECT_TRUE(ConsoleUtil::runCommand("nothing").isNull());
    EXPECT_EQ(ConsoleUtil::runCommand("text.length"), Dynamic(3));

    ConsoleUtil::registerObject("text", Dynamic("replaced"));
    EXPECT_EQ(ConsoleUtil::runCommand("text"), Dynamic("replaced")) << "a new binding replaces the old";
}

TEST_F(ConsoleUtilTest, UnknownNamesAndFieldsOfNothingGiveClearErrors) {
    ConsoleUtil::registerObject("nothing", Dynamic());
    EXPECT_EQ(failure("player.x"), "Unknown variable player");
    EXPECT_EQ(failure("nothing.width"), "Invalid access to field width");
    EXPECT_EQ(failure("nothing.width = 2"), "Invalid access to field width");
    try {
        ConsoleUtil::runCommand("nothing.height");
        ADD_FAILURE();
    } catch (const ScriptInvalidAccess& error) {
        EXPECT_EQ(error.field, "height");
    }
}

TEST_F(ConsoleUtilTest, RegisteredClassesReachTheirStatics) {
    Registry::count = 3;
    ConsoleUtil::registerObject("Registry", Dynamic::makeClass(Class::of<Registry>()));
    EXPECT_EQ(ConsoleUtil::runCommand("Registry.count += 4"), Dynamic(7));
    EXPECT_EQ(Registry::count, 7);
    EXPECT_EQ(ConsoleUtil::runCommand("Registry.reset()"), Dynamic(0));

    int rate = ArcG::get_updateFramerate();
    ConsoleUtil::registerObject("ArcG", Dynamic::makeClass(Class::of<ArcG>()));
    EXPECT_EQ(ConsoleUtil::runCommand("ArcG.updateFramerate = 30"), Dynamic(30));
    EXPECT_EQ(ArcG::get_updateFramerate(), 30) << "written through the setter";
    EXPECT_EQ(failure("ArcG.width = 3"), "Cannot write field width");
    ArcG::set_updateFramerate(rate);
}

TEST_F(ConsoleUtilTest, FieldsOfAClassAnEnumAndAnObjectInCompletionOrder) {
    const Enum& shape = Enum::define("test.console.Shape", {"Square", "circle", "_Dot", "Arc"});
    auto        shown = std::make_shared<Shown>();
    auto        mixed = std::make_shared<Mixed>();
    struct Case {
        const char* what;
        Dynamic     value;
        Names       fields;
    };
    const Case cases[] = {
        {"class", Dynamic::makeClass(Class::of<Registry>()), {"count", "reset", "total", "_hidden"}},
        {"enum", Dynamic::makeEnumType(shape), {"Arc", "circle", "Square", "_Dot"}},
        {"accessors beside a field", PropertyTable::ref(shown.get()), {"visible", "width"}},
        {"mixed fields", PropertyTable::ref(mixed.get()), {"A", "b", "c", "_a", "_z"}},
        {"record", Dynamic::makeRecord({{"y", 1}, {"x", 2}}), {"x", "y"}},
        {"string", Dynamic("s"), {"length"}},
        {"null", Dynamic(), {}},
        {"number", Dynamic(2.5), {}},
        {"function", Dynamic::makeFunction([](const DynamicArray&) { return Dynamic(); }), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleUtil::getFields(c.value), c.fields) << c.what;
}

TEST_F(ConsoleUtilTest, GlobalsListTheLocalsFirst) {
    ConsoleUtil::registerObject("ArcG", Dynamic::makeClass(Class::of<ArcG>()));
    ConsoleUtil::runCommand("var first = 1; var second = 2");
    ConsoleUtil::runCommand("later = 3");
    EXPECT_EQ(ConsoleUtil::interp().lock()->getGlobals(), (Names{"first", "second", "ArcG", "later"}));

    session = ConsoleUtil::init();
    EXPECT_TRUE(ConsoleUtil::interp().lock()->getGlobals().empty()) << "a second init starts afresh";
}

TEST(ConsoleUtil, CommandsBeforeInitAreAnErrorNotACrash) {
    ConsoleUtilTestAccess::forgetSession();
    EXPECT_THROW(ConsoleUtil::runCommand("1"), Error);
    EXPECT_THROW(ConsoleUtil::registerObject("a", Dynamic()), Error);
    EXPECT_THROW(ConsoleUtil::registerFunction("a", Dynamic()), Error);
    EXPECT_EQ(ConsoleUtil::sortFields({"b", "_c", "A"}), (Names{"A", "b", "_c"})) << "needs no init";
}

}  // namespace
}  // namespace arc
