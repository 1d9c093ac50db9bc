/*
 * Exercises run-time access to C++ members through Dynamic values: statics through a class value,
 * instance members through an object reference, and the members that strings, arrays, records and
 * enum types offer. Settings and Counter supply the member tables. The tests obtain a Dynamic,
 * pass it to PropertyTable's readMember, writeMember or memberNames, and compare the outcome with
 * the C++ field behind it or with an expected value. Settings' statics belong to the whole process
 * and one test overwrites them, so a new test cannot count on their initial values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/Class.h"
#include "lang/ClassStatics.h"
#include "lang/Dynamic.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"

namespace lang {
namespace {

using Names = std::vector<std::string>;

/// A class with static members and, as a C++ subclass, one that declares none of its own.
struct Settings : Object {
    static constexpr const char* CLASS_NAME = "test.reflect.Settings";
    static inline int            volume = 5;
    static inline std::string    title = "t";
    // The table is built on the first call and then shared. It is given the addresses of the
    // statics, so a write through it lands in the C++ variable itself. The order of registration
    // is the order in which names() lists the members.
    static const ClassStatics&   staticMembers() {
          static const ClassStatics table =
              ClassStatics(CLASS_NAME)
                  .variable("volume", &volume)
                  .variable("title", &title)
                  .function("twice", [](const DynamicArray& arguments) { return Dynamic(2 * arguments.at(0).asInt()); });
          return table;
    }
};
// Inheritance makes MoreSettings::staticMembers() a valid call that returns the table of Settings,
// so the mere presence of that function does not show that a class has statics of its own.
struct MoreSettings : Settings {
    static constexpr const char* CLASS_NAME = "test.reflect.MoreSettings";
};

/// An object with a property, a plain field and a method.
struct Counter : Object {
    static constexpr const char* CLASS_NAME = "test.reflect.Counter";
    int                          count = 0;
    int                          get_step() const { return step_; }
    // Keeps step_ at 1 or more and returns the value stored, not the one passed: -4 stores and
    // returns 1.
    int                          set_step(int value) { return step_ = value < 1 ? 1 : value; }

    // "step" goes through its getter and setter, so a write from outside is clamped, while "count"
    // is reached directly through a member pointer. The names are listed in the order of
    // registration, which MemberNamesOfEachKindOfValue relies on.
    static const PropertyTable& properties() {
        static const PropertyTable table = PropertyTable()
                                               .property<Counter>("step", &Counter::get_step, &Counter::set_step)
                                               .field<Counter>("count", &Counter::count)
                                               .method<Counter>("advance", [](Counter& self, const DynamicArray&) {
                                                   self.count += self.step_;
                                                   return Dynamic(self.count);
                                               });
        return table;
    }
    // Lets code that holds a Counter as a plain Object find this table.
    const PropertyTable* propertyTable() const override { return &properties(); }

private:
    int step_ = 1;
};

TEST(Reflection, FunctionValuesAreCalledAndComparedByIdentity) {
    int     calls = 0;
    // The lambda refers to the local `calls`, so neither this value nor a copy of it may be called
    // after the test returns.
    Dynamic add = Dynamic::makeFunction(detached([&calls](const DynamicArray& arguments) {
        ++calls;
        return Dynamic(arguments.at(0).asInt() + arguments.at(1).asInt());
    }));
    EXPECT_TRUE(add.isFunction());
    EXPECT_EQ(add.call({Dynamic(2), Dynamic(3)}), Dynamic(5));
    EXPECT_EQ(calls, 1);

    // A copy stays the same function, whereas two functions made separately differ even under ==,
    // which has no contents to compare.
    Dynamic copy = add;
    EXPECT_TRUE(copy.same(add));
    Dynamic other = Dynamic::makeFunction([](const DynamicArray&) { return Dynamic(); });
    EXPECT_FALSE(other.same(add));
    EXPECT_FALSE(other == add);

    // A null callable gives the null value, not a function that could only fail when called.
    EXPECT_TRUE(Dynamic::makeFunction(nullptr).isNull());
    EXPECT_FALSE(PropertyTable::isObject(add)) << "a function is not an object to the console";
    EXPECT_EQ(add.toString(), "<function>");
    EXPECT_THROW(Dynamic(3).call({}), Error);
}

TEST(Reflection, ClassStaticsAreReadWrittenAndCalledThroughTheClassValue) {
    Dynamic settings = Dynamic::makeClass(Class::of<Settings>());
    EXPECT_EQ(Class::of<Settings>().statics()->names(), (Names{"volume", "title", "twice"}));

    // Expects the initializer's 5, so nothing may write Settings::volume earlier in the process.
    EXPECT_EQ(PropertyTable::readMember(settings, "volume"), Dynamic(5));
    EXPECT_TRUE(PropertyTable::writeMember(settings, "volume", Dynamic(9)));
    EXPECT_EQ(Settings::volume, 9);
    EXPECT_TRUE(PropertyTable::writeMember(settings, "title", Dynamic("new")));
    EXPECT_EQ(Settings::title, "new");
    EXPECT_EQ(PropertyTable::readMember(settings, "twice").call({Dynamic(21)}), Dynamic(42));

    // A missing name is no error: the read gives null and the write gives false. The read alone
    // therefore cannot tell a missing member from one that holds null.
    EXPECT_TRUE(PropertyTable::readMember(settings, "missing").isNull());
    EXPECT_FALSE(PropertyTable::writeMember(settings, "missing", Dynamic(1)));
    EXPECT_FALSE(PropertyTable::writeMember(settings, "twice", Dynamic(1))) << "a static function is read-only";
}

TEST(Reflection, ASubclassDoesNotListItsBasesStatics) {
    // The result is a null pointer, not an empty table, both for inherited statics and for a class
    // that has none, so a caller must check it before use.
    EXPECT_EQ(Class::of<MoreSettings>().statics(), nullptr);
    EXPECT_EQ(Class::of<Counter>().statics(), nullptr);
}

TEST(Reflection, MethodsAreReadAsFunctionsBoundToTheirObject) {
    auto    counter = std::make_shared<Counter>();
    Dynamic object = PropertyTable::ref(counter.get());
    // True means that the member took a write, not that it kept the value given: -4 goes in and 1
    // is read back.
    EXPECT_TRUE(PropertyTable::writeMember(object, "step", Dynamic(-4)));
    EXPECT_EQ(PropertyTable::readMember(object, "step"), Dynamic(1)) << "written through the clamping setter";

    // The function read here carries its object with it, so the calls pass no arguments. With the
    // step clamped to 1 above, count goes from 0 to 1 and then to 2.
    Dynamic advance = PropertyTable::readMember(object, "advance");
    ASSERT_TRUE(advance.isFunction());
    EXPECT_EQ(advance.call({}), Dynamic(1));
    EXPECT_EQ(advance.call({}), Dynamic(2));
    EXPECT_EQ(counter->count, 2);
    EXPECT_FALSE(PropertyTable::writeMember(object, "advance", Dynamic(1)));
}

TEST(Reflection, MemberNamesOfEachKindOfValue) {
    auto counter = std::make_shared<Counter>();
    struct Case {
        Dynamic value;
        Names   names;
    };
    // The record's keys are deliberately out of alphabetical order: they must come back as
    // inserted. Null and numbers have no members and give an empty list, not an error.
    const Case cases[] = {
        {PropertyTable::ref(counter.get()), {"step", "count", "advance"}},
        {Dynamic::makeRecord({{"b", 1}, {"a", 2}}), {"b", "a"}},
        {Dynamic("text"), {"length"}},
        {Dynamic::makeArray({1, 2}), {"length"}},
        {Dynamic(), {}},
        {Dynamic(3.5), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PropertyTable::memberNames(c.value), c.names) << c.value.toString();
}

TEST(Reflection, ReadsLengthsAndEnumConstructors) {
    EXPECT_EQ(PropertyTable::readMember(Dynamic("abc"), "length"), Dynamic(3));
    EXPECT_EQ(PropertyTable::readMember(Dynamic::makeArray({1, 2}), "length"), Dynamic(2));

    // The second list holds the number of arguments for each constructor: Dot takes none and
    // Circle takes one. That number decides whether reading the name gives a finished value or a
    // function that makes one.
    const Enum& shape = Enum::define("test.reflect.Shape", {"Dot", "Circle"}, {0, 1});
    Dynamic     type = Dynamic::makeEnumType(shape);
    EXPECT_EQ(PropertyTable::readMember(type, "Dot"), Dynamic::makeEnumValue(shape, 0));
    Dynamic circle = PropertyTable::readMember(type, "Circle");
    ASSERT_TRUE(circle.isFunction()) << "a constructor with arguments reads as its maker";
    EXPECT_EQ(circle.call({Dynamic(3)}), Dynamic::makeEnumValue(shape, 1, {Dynamic(3)}));
    // The maker checks its argument count, so a Circle without its one argument is never made.
    EXPECT_THROW(circle.call({}), Error);
    EXPECT_TRUE(PropertyTable::readMember(type, "Square").isNull());
}

}  // namespace
}  // namespace lang
