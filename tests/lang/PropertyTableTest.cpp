/*
 * Checks reading and writing object members by name through per-class property tables. Each test
 * class builds a static table of getters, setters and fields and returns it from a virtual method;
 * a derived table links to that of its base. Reads and writes take an object or a dynamic value
 * and a name, which may be a dotted path that passes through object-valued properties. Values
 * travel as Dynamic and are converted to the member's type, and an unknown name gives null or
 * false, not an exception.
 */
#include "lang/PropertyTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lang/Error.h"

namespace lang {
namespace {

/// A point-like child reached through a dotted path.
class Knob : public Object {
public:
    double get_x() const { return _x; }
    double set_x(double value) { return _x = value; }

    static const PropertyTable& properties() {
        // Built once, on the first call, and shared by every Knob; the entries hold member
        // pointers, so they are not tied to one object.
        static const PropertyTable table = PropertyTable().property<Knob>("x", &Knob::get_x, &Knob::set_x);
        return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }

private:
    double _x = 0;
};

class Base : public Object {
public:
    /// Clamped to 0..1 by its setter, as a sprite's alpha is.
    double get_alpha() const { return _alpha; }
    double set_alpha(double value) {
        // Counts calls, so a test can tell a write that ran the setter once from one that skipped
        // or repeated it.
        ++alphaWrites;
        return _alpha = std::clamp(value, 0.0, 1.0);
    }
    int  get_id() const { return 7; }
    bool visible = true;
    int  alphaWrites = 0;

    static const PropertyTable& properties() {
        // "id" is given a getter alone, which makes it read-only, while "visible" names the data
        // member directly and needs no accessors.
        static const PropertyTable table = PropertyTable()
                                               .property<Base>("alpha", &Base::get_alpha, &Base::set_alpha)
                                               .property<Base>("id", &Base::get_id)
                                               .field<Base>("visible", &Base::visible);
        return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }

private:
    double _alpha = 1;
};

class Derived : public Base {
public:
    Derived() : knob(std::make_shared<Knob>()) {}
    uint32_t              color = 0xFFFFFFFF;
    std::shared_ptr<Knob> knob;
    Knob                  inner;
    // Points into this same object, so it is a child reached without any shared owner, in contrast
    // to knob.
    Knob*                 rawKnob = &inner;

    static const PropertyTable& properties() {
        // Calling the base's function here makes sure its table is built before this one keeps a
        // pointer to it.
        static const PropertyTable table = PropertyTable(&Base::properties())
                                               .field<Derived>("color", &Derived::color)
                                               .field<Derived>("knob", &Derived::knob)
                                               .field<Derived>("rawKnob", &Derived::rawKnob);
        return table;
    }
    const PropertyTable* propertyTable() const override { return &properties(); }
};

TEST(PropertyTable, NamesListTheClassFirstThenItsBases) {
    EXPECT_EQ(Derived::properties().names(),
              (std::vector<std::string>{"color", "knob", "rawKnob", "alpha", "id", "visible"}));
}

TEST(PropertyTable, WritesRunTheSetterAndReadsTheGetter) {
    auto object = std::make_shared<Derived>();
    // 1.7 goes in and 1.0 is stored, which a write straight to the field would not give.
    EXPECT_TRUE(PropertyTable::write(object.get(), "alpha", Dynamic(1.7)));
    EXPECT_EQ(object->get_alpha(), 1.0) << "the setter clamps";
    EXPECT_EQ(object->alphaWrites, 1);
    EXPECT_EQ(PropertyTable::read(object.get(), "alpha"), Dynamic(1.0));
    EXPECT_TRUE(PropertyTable::write(object.get(), "alpha", Dynamic(0)));
    EXPECT_EQ(object->get_alpha(), 0.0) << "an Int converts";
}

TEST(PropertyTable, NamesTheObjectDoesNotHaveReadNullAndWriteNothing) {
    auto object = std::make_shared<Derived>();
    EXPECT_TRUE(PropertyTable::read(object.get(), "beta").isNull());
    EXPECT_FALSE(PropertyTable::write(object.get(), "beta", Dynamic(1)));
    // The path may fail at its last step, as here, or at its first, as in the next line; both read
    // as null.
    EXPECT_TRUE(PropertyTable::read(object.get(), "knob.beta").isNull());
    EXPECT_TRUE(PropertyTable::read(object.get(), "beta.x").isNull());
    EXPECT_TRUE(PropertyTable::read(static_cast<Object*>(nullptr), "x").isNull());
    EXPECT_FALSE(PropertyTable::write(static_cast<Object*>(nullptr), "x", Dynamic(1)));
    // The temporary shared_ptr lives to the end of the full expression, so the raw pointer stays
    // valid during the read.
    EXPECT_TRUE(PropertyTable::read(std::make_shared<Knob>().get(), "alpha").isNull()) << "another class's table";
}

TEST(PropertyTable, ReadOnlyPropertiesRefuseWrites) {
    auto object = std::make_shared<Derived>();
    EXPECT_EQ(PropertyTable::read(object.get(), "id"), Dynamic(7));
    EXPECT_FALSE(PropertyTable::write(object.get(), "id", Dynamic(3)));
}

TEST(PropertyTable, DottedPathsGoThroughObjectValuedProperties) {
    auto object = std::make_shared<Derived>();
    // The first part is read as an object, then "x" is written through that object's own table, so
    // Knob's setter runs.
    EXPECT_TRUE(PropertyTable::write(object.get(), "knob.x", Dynamic(12.5)));
    EXPECT_EQ(object->knob->get_x(), 12.5);
    EXPECT_EQ(PropertyTable::read(object.get(), "knob.x"), Dynamic(12.5));
    // A member no shared_ptr owns is named without ownership.
    EXPECT_TRUE(PropertyTable::write(object.get(), "rawKnob.x", Dynamic(-3.0)));
    EXPECT_EQ(object->inner.get_x(), -3.0);
    object->rawKnob = nullptr;
    EXPECT_TRUE(PropertyTable::read(object.get(), "rawKnob").isNull());
    // With the pointer null the path ends early, and the write reports false instead of following
    // it.
    EXPECT_FALSE(PropertyTable::write(object.get(), "rawKnob.x", Dynamic(1.0)));
}

TEST(PropertyTable, ConvertsBoolsAndColours) {
    auto object = std::make_shared<Derived>();
    // 0xFFFFFFFF does not fit a signed 32-bit Int; the same bits read as -1.
    EXPECT_EQ(PropertyTable::read(object.get(), "color"), Dynamic(-1)) << "colours read signed";
    PropertyTable::write(object.get(), "color", Dynamic(255.9));
    EXPECT_EQ(object->color, 255u) << "a Float is truncated";
    PropertyTable::write(object.get(), "visible", Dynamic(false));
    EXPECT_FALSE(object->visible);
    PropertyTable::write(object.get(), "visible", Dynamic(1));
    EXPECT_TRUE(object->visible);
    // Text is not converted to a number. This throws, whereas an unknown or read-only name only
    // returns false.
    EXPECT_THROW(PropertyTable::write(object.get(), "alpha", Dynamic("high")), Error);
}

TEST(PropertyTable, RecordsAnswerTheirEntries) {
    Dynamic record = Dynamic::makeRecord({{"a", 1}, {"inner", Dynamic::makeRecord({{"b", 2.5}})}});
    EXPECT_EQ(PropertyTable::read(record, "inner.b"), Dynamic(2.5));
    // "c" is not in the record yet: unlike a class's fixed table, a record takes a new name and
    // adds it. The inner record is a shared reference, so the change shows through the outer one.
    EXPECT_TRUE(PropertyTable::write(record, "inner.c", Dynamic(3)));
    EXPECT_EQ(record.get("inner").get("c"), Dynamic(3));
    EXPECT_TRUE(PropertyTable::read(record, "a.b").isNull()) << "a number has no properties";
}

TEST(PropertyTable, IsObjectSeparatesObjectsFromPlainValues) {
    struct Case {
        Dynamic value;
        bool    object;
    };
    // Null, bools and numbers are plain; strings count as objects, as do the containers. The
    // Knob's shared_ptr is a temporary, and the Dynamic made from it keeps the object alive for
    // the loop.
    for (const Case& c :
         {Case{Dynamic(), false}, Case{Dynamic(true), false}, Case{Dynamic(1), false}, Case{Dynamic(1.5), false},
          Case{Dynamic("text"), true}, Case{Dynamic::makeArray(), true}, Case{Dynamic::makeRecord(), true},
          Case{Dynamic::makeStringMap(), true}, Case{PropertyTable::ref(std::make_shared<Knob>().get()), true}}) {
        EXPECT_EQ(PropertyTable::isObject(c.value), c.object) << c.value.toString();
    }
}

TEST(PropertyTable, RefSharesOwnershipWhenAnOwnerExists) {
    auto                knob = std::make_shared<Knob>();
    Dynamic             value = PropertyTable::ref(knob.get());
    std::weak_ptr<Knob> weak = knob;
    // Drops the test's own reference, which leaves the Dynamic as the last owner.
    knob = nullptr;
    EXPECT_FALSE(weak.expired()) << "the value keeps the object alive";
    EXPECT_TRUE(PropertyTable::ref(nullptr).isNull());
}

TEST(PropertyTable, ALaterEntryReplacesOneOfTheSameName) {
    PropertyTable table;
    // The getters ignore their object and return different constants, so the result shows which of
    // the two entries was kept.
    table.add("x", [](ObjectBase&) { return Dynamic(1); });
    table.add("x", [](ObjectBase&) { return Dynamic(2); });
    Knob knob;
    EXPECT_EQ(table.names(), std::vector<std::string>{"x"});
    EXPECT_EQ(table.find("x")->get(knob), Dynamic(2));
    EXPECT_EQ(table.find("y"), nullptr);
}

}  // namespace
}  // namespace lang
