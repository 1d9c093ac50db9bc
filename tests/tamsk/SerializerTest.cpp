/*
 * Holds the writer to its exact text: tables pair a value with the characters it must become, and
 * several tests feed that text to Unserializer to prove that the value survives. Serializer::run
 * writes one value with the class-wide settings, while a Serializer object can be adjusted first
 * and keeps its numbering across serialize calls. Two numberings recur in the expected texts, R
 * for strings and r for containers and other cached values, both counted from 0.
 */
#include "tamsk/Serializer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "tamsk/LimitError.h"
#include "tamsk/Unserializer.h"

using lang::Dynamic;
using tamsk::Serializer;

namespace {

// Has no property table, so its text is just the class name between "c" and "g".
struct Plain : lang::Object {
    static constexpr const char* CLASS_NAME = "test.Plain";
};

/// A class whose instances answer their fields by name, written in the "c" form; `next` may hold another one.
struct Spot : lang::Object {
    static constexpr const char* CLASS_NAME = "test.Spot";
    int                          x = 0;
    std::string                  label;
    lang::Dynamic                next;

    static const lang::PropertyTable& properties() {
        // Built once, on the first call, and shared by all instances. Fields appear in the
        // expected texts in the order they are added here: x, label, next.
        static const lang::PropertyTable table =
            lang::PropertyTable()
                .field<Spot>("x", &Spot::x)
                .add(
                    "label", [](lang::ObjectBase& o) { return lang::Dynamic(static_cast<Spot&>(o).label); },
                    [](lang::ObjectBase& o, const lang::Dynamic& v) { static_cast<Spot&>(o).label = v.asString(); })
                .field<Spot>("next", &Spot::next);
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }
};

// Has to stay unregistered in the whole process: a Class::of call for it would give it a name and
// undo the refusal that RefusesWhatItCannotWrite expects.
struct Unregistered : lang::Object {
    static constexpr const char* CLASS_NAME = "test.Unregistered";
};

const lang::Enum& saveStatus() {
    return lang::Enum::define("arc.util.ArcSaveStatus", {"SUCCESS", "PENDING", "ERROR"});
}

/// Point takes no arguments, Circle one, Segment two.
const lang::Enum& shape() {
    return lang::Enum::define("test.Shape", {"Point", "Circle", "Segment"}, {0, 1, 2});
}

// One row of a table. `name` is printed when a comparison fails, to tell the failing row from the
// others in its loop.
struct Case {
    const char* name;
    Dynamic     value;
    const char* text;
};

}  // namespace

TEST(Serializer, NumbersFollowTheIntegerRuleAndReadBackExactly) {
    const Case cases[] = {
        {"int zero", 0, "z"},
        {"float zero", 0.0, "z"},
        {"negative zero", -0.0, "z"},
        {"int", -5, "i-5"},
        {"whole float 1", 1.0, "i1"},
        {"whole float 255", 255.0, "i255"},
        {"whole float 256", 256.0, "d256"},
        {"whole float -1", -1.0, "i-1"},
        {"whole float -2", -2.0, "d-2"},
        {"tenth", 0.1, "d0.1"},
        {"half", 0.5, "d0.5"},
        {"large", 1e20, "d1e+20"},
        {"small", -0.00000015, "d-1.5e-07"},
        {"sixteen digits", 1.0 / 3.0, "d0.3333333333333333"},
        {"seventeen digits", 0.1 + 0.2, "d0.30000000000000004"},
        {"largest", 1.7976931348623157e308, "d1.7976931348623157e+308"},
        {"smallest", 4.9406564584124654e-324, "d4.94065645841247e-324"},
        {"nan", std::nan(""), "k"},
        {"minus infinity", -INFINITY, "m"},
        {"plus infinity", INFINITY, "p"},
        {"true", true, "t"},
        {"false", false, "f"},
        {"null", nullptr, "n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serializer::run(c.value), c.text) << c.name;
        Dynamic back = tamsk::Unserializer::run(c.text);
        // NaN is left out since it is unequal to itself, and booleans and null since they are not
        // numbers. The rest are compared as floats because 1.0 is written in the integer form.
        if (c.value.isNumber() && !std::isnan(c.value.asFloat())) {
            EXPECT_EQ(back.asFloat(), c.value.asFloat()) << c.name;
        }
    }
    // Dates and float map keys use the same exact text.
    Dynamic date = Dynamic::makeDate(1234567890123456.7);
    // The date has sixteen digits before the point, so a text cut to fifteen would already lose
    // whole milliseconds.
    EXPECT_EQ(tamsk::Unserializer::run(Serializer::run(date)).dateMs(), date.dateMs());
    Dynamic keys = Dynamic::makeObjectMap();
    keys.objectMap().set(1.0 / 3.0, 1);
    // Agrees with 1/3 in its first fifteen digits. Were keys written with that many, both would
    // become the same text and the map would read back with one entry.
    keys.objectMap().set(0.333333333333333, 2);
    EXPECT_EQ(tamsk::Unserializer::run(Serializer::run(keys)).objectMap().size(), 2u);
}

// A string's length counts its escaped characters: "x y" becomes x%20y, hence y5. Names and values
// share one string numbering, so in {a: "b", b: "a"} a is 0, b is 1 and the second pair is written
// R1R0. In arrays a single null is n and a longer run is u with its count, whereas lists write n
// for each null. Bytes go six bits to a character without padding: 255 splits into 63 and 48,
// giving ":w".
TEST(Serializer, WritesEveryKindByTheWorkedExamples) {
    lang::DynamicBytes four = {1, 2, 3, 4};
    Dynamic            intMap = Dynamic::makeIntMap();
    intMap.intMap().set(-5, 1);
    const Case cases[] = {
        {"empty string", "", "y0:"},
        {"space escaped", "x y", "y5:x%20y"},
        {"utf-8 and punctuation", "\xC3\xA9 ~+", "y15:%C3%A9%20%7E%2B"},
        {"kept characters", "aZ09!'()*-._", "y12:aZ09!'()*-._"},
        {"record", Dynamic::makeRecord({{"a", 1}, {"b", "x y"}}), "oy1:ai1y1:by5:x%20yg"},
        {"value repeats field name", Dynamic::makeRecord({{"s", "s"}}), "oy1:sR0g"},
        {"shared numbering", Dynamic::makeRecord({{"a", "b"}, {"b", "a"}}), "oy1:ay1:bR1R0g"},
        {"string map", Dynamic::makeStringMap({{"k", -2}}), "by1:ki-2h"},
        {"nested save slot", Dynamic::makeRecord({{"s", Serializer::run(Dynamic::makeStringMap({{"k", 1}}))}}),
         "oy1:sy10:by1%3Aki1hg"},
        {"enum value", Dynamic::makeEnumValue(saveStatus(), 0), "wy22:arc.util.ArcSaveStatusy7:SUCCESS:0"},
        {"enum type", Dynamic::makeEnumType(saveStatus()), "By22:arc.util.ArcSaveStatus"},
        {"array runs", Dynamic::makeArray({1, nullptr, nullptr, nullptr, "a", "a", 0.5, true}), "ai1u3y1:aR0d0.5th"},
        {"empty array", Dynamic::makeArray(), "ah"},
        {"one null", Dynamic::makeArray({nullptr}), "anh"},
        {"two nulls", Dynamic::makeArray({nullptr, nullptr}), "au2h"},
        {"null then value", Dynamic::makeArray({nullptr, 1}), "ani1h"},
        {"trailing nulls", Dynamic::makeArray({1, nullptr, nullptr}), "ai1u2h"},
        {"list nulls", Dynamic::makeList({nullptr, nullptr, 1}), "lnni1h"},
        {"bytes", Dynamic::makeBytes(four), "s6:AQIDBA"},
        {"no bytes", Dynamic::makeBytes(), "s0:"},
        {"one byte", Dynamic::makeBytes({255}), "s2::w"},
        {"two bytes", Dynamic::makeBytes({1, 2}), "s3:AQI"},
        {"three bytes", Dynamic::makeBytes({1, 2, 3}), "s4:AQID"},
        {"int map", intMap, "q:-5i1h"},
        {"date", Dynamic::makeDate(1565654400000.0), "v1565654400000"},
        {"epoch", Dynamic::makeDate(0), "v0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Serializer::run(c.value), c.text) << c.name;
}

TEST(Serializer, EnumIndexAndObjectCacheSettings) {
    Serializer byIndex;
    byIndex.useEnumIndex = true;
    byIndex.serialize(Dynamic::makeEnumValue(saveStatus(), 0));
    EXPECT_EQ(byIndex.toString(), "jy22:arc.util.ArcSaveStatus:0:0");

    Dynamic    inner = Dynamic::makeArray({1});
    Serializer cached;
    cached.useCache = true;
    cached.serialize(Dynamic::makeArray({inner, inner}));
    // The outer array is entry 0 and `inner` entry 1, so its second appearance is r1.
    EXPECT_EQ(cached.toString(), "aai1hr1h");
    Dynamic back = tamsk::Unserializer::run(cached.toString());
    EXPECT_TRUE(back.array()[0].same(back.array()[1]));

    // Without the cache a shared container is still written once; dates and enum values are written out.
    EXPECT_EQ(Serializer::run(Dynamic::makeArray({inner, inner})), "aai1hr1h");
    Dynamic date = Dynamic::makeDate(0), status = Dynamic::makeEnumValue(saveStatus(), 1);
    EXPECT_EQ(Serializer::run(Dynamic::makeArray({date, date, status, status, inner})),
              "av0v0wy22:arc.util.ArcSaveStatusy7:PENDING:0wR0R1:0ai1hh");
    // Dates and enum values take a number even when they are written out in full: the array is 0,
    // the date 1, the status 2 and `inner` 3, hence r3.
    EXPECT_EQ(Serializer::run(Dynamic::makeArray({date, status, inner, inner})),
              "av0wy22:arc.util.ArcSaveStatusy7:PENDING:0ai1hr3h");
}

TEST(Serializer, TheClassWideSettingsAreTheStartSettingsOfEveryNewWriter) {
    Dynamic date = Dynamic::makeDate(0), status = Dynamic::makeEnumValue(saveStatus(), 1);
    Dynamic both = Dynamic::makeArray({date, date, status});
    Serializer::USE_CACHE = true;
    Serializer::USE_ENUM_INDEX = true;
    // Made while both settings are on and checked after they are off again, which shows that a
    // writer takes its settings when it is constructed.
    Serializer  changed;
    std::string text = Serializer::run(both);
    // The class-wide settings outlive this test, so they go back to false before the checks; left
    // on, they would change the text other tests expect from Serializer::run.
    Serializer::USE_CACHE = false;
    Serializer::USE_ENUM_INDEX = false;
    EXPECT_TRUE(changed.useCache);
    EXPECT_TRUE(changed.useEnumIndex);
    EXPECT_EQ(text, "av0r1jy22:arc.util.ArcSaveStatus:1:0h") << "the repeated date a reference, the enum by index";
    EXPECT_FALSE(Serializer().useCache) << "a writer made later takes the settings as they are then";
    EXPECT_EQ(Serializer::run(both), "av0v0wy22:arc.util.ArcSaveStatusy7:PENDING:0h");
}

// Arguments follow their count with no closing mark, so the count alone tells a reader where the
// value ends: Segment's :2 is followed by y1:a and ai1h.
TEST(Serializer, EnumValuesWriteTheirArgumentsAndEnterTheCacheAfterThem) {
    const Case cases[] = {
        {"no arguments", Dynamic::makeEnumValue(shape(), 0), "wy10:test.Shapey5:Point:0"},
        {"one argument", Dynamic::makeEnumValue(shape(), 1, {0.5}), "wy10:test.Shapey6:Circle:1d0.5"},
        {"two arguments", Dynamic::makeEnumValue(shape(), 2, {"a", Dynamic::makeArray({1})}),
         "wy10:test.Shapey7:Segment:2y1:aai1h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serializer::run(c.value), c.text) << c.name;
        EXPECT_EQ(tamsk::Unserializer::run(c.text), c.value) << c.name;
    }

    Serializer byIndex;
    byIndex.useEnumIndex = true;
    byIndex.serialize(Dynamic::makeEnumValue(shape(), 2, {1, 2}));
    EXPECT_EQ(byIndex.toString(), "jy10:test.Shape:2:2i1i2");

    // The circle's argument is cached before the circle itself: the array is entry 1, the circle entry 2.
    Dynamic    inner = Dynamic::makeArray();
    Dynamic    circle = Dynamic::makeEnumValue(shape(), 1, {inner});
    Serializer cached;
    cached.useCache = true;
    cached.serialize(Dynamic::makeArray({circle, inner, circle}));
    EXPECT_EQ(cached.toString(), "awy10:test.Shapey6:Circle:1ahr1r2h");
    Dynamic back = tamsk::Unserializer::run(cached.toString());
    ASSERT_EQ(back.array().size(), 3u);
    EXPECT_TRUE(back.array()[0].enumArguments()[0].same(back.array()[1]));
    EXPECT_TRUE(back.array()[2].same(back.array()[0]));
}

// The second call appends to the same text and keeps the string numbering, so the map's key and
// value are both R0, the "ab" of the first call. The map's part of the text therefore cannot be
// read on its own.
TEST(Serializer, StringCacheSpansValuesOfOneWriter) {
    Serializer writer;
    writer.serialize("ab");
    writer.serialize(Dynamic::makeStringMap({{"ab", "ab"}}));
    EXPECT_EQ(writer.toString(), "y2:abbR0R0h");
}

TEST(Serializer, RefusesWhatItCannotWrite) {
    lang::Class::of<Spot>();
    // Turns a lang::Error into its message for comparison; an exception of another type leaves the
    // lambda and fails the test.
    auto failure = [](const Dynamic& value) {
        try {
            Serializer::run(value);
        } catch (const lang::Error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // C0 80 is an overlong form of the zero character and so not valid UTF-8; such a string is
    // refused, not repaired.
    EXPECT_EQ(failure("bad \xC0\x80 text"), "Invalid UTF16");
    EXPECT_EQ(failure("\xED\xA0\x80"), "Invalid UTF16");  // an encoded lone surrogate
    // A class the program never registered has no name to write.
    EXPECT_EQ(failure(Dynamic::makeRecord({{"o", Dynamic::makeInstance(lang::make<Unregistered>())}})),
              "Cannot serialize [object]");
    auto loop = lang::make<Spot>();
    loop->next = Dynamic::makeInstance(loop);
    EXPECT_EQ(failure(Dynamic::makeInstance(loop)), "Cannot serialize test.Spot") << "an instance inside itself";
    // Breaks the cycle: while the instance holds itself, its count of owners cannot fall to zero.
    loop->next = nullptr;
}

TEST(Serializer, WritesOtherClassInstancesWithTheirFieldsByName) {
    lang::Class::of<Plain>();
    lang::Class::of<Spot>();
    auto spot = lang::make<Spot>();
    spot->x = 3;
    spot->label = "tag";
    // Fields are name and value pairs, null ones included, so an unset `next` still gives y4:nextn
    // before the closing g.
    EXPECT_EQ(Serializer::run(Dynamic::makeInstance(spot)), "cy9:test.Spoty1:xi3y5:labely3:tagy4:nextng");
    spot->next = Dynamic::makeInstance(lang::make<Plain>());
    EXPECT_EQ(Serializer::run(Dynamic::makeInstance(spot)),
              "cy9:test.Spoty1:xi3y5:labely3:tagy4:nextcy10:test.Plaingg");
}

namespace {

/// An array holding `inner` below `depth - 1` more levels of arrays.
Dynamic nestedAround(const Dynamic& inner, int depth) {
    Dynamic value = inner;
    // Counts from 1 because `inner` is itself the first level: a depth of 200 adds 199 arrays
    // around it.
    for (int i = 1; i < depth; ++i) value = Dynamic::makeArray({value});
    return value;
}

// Catches LimitError alone, so a refusal for another reason cannot pass for a limit being met.
std::string limitFailure(const Dynamic& value, size_t maxLength = Serializer::ANY_LENGTH) {
    try {
        Serializer::run(value, maxLength);
    } catch (const tamsk::LimitError& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

TEST(Serializer, RefusesWhatTheReaderWouldRefuseForItsDepthAsTheReaderCountsIt) {
    // An empty array at the deepest level is accepted, but the same array holding "x" is refused,
    // because a value inside a container counts as one level more.
    const int deepest = tamsk::Unserializer::MAX_DEPTH;
    // A lone null is a value of its own one level down; a run of nulls is not, as the reader reads them.
    const std::pair<Dynamic, bool> cases[] = {
        {nestedAround(Dynamic::makeArray(), deepest), true},
        {nestedAround(Dynamic::makeArray(), deepest + 1), false},
        {nestedAround(Dynamic::makeArray({nullptr, nullptr}), deepest), true},
        {nestedAround(Dynamic::makeArray({nullptr}), deepest), false},
        {nestedAround(Dynamic::makeArray({"x"}), deepest), false},
        {nestedAround(Dynamic::makeRecord({{"a", 1}}), deepest), false},
    };
    for (const auto& [value, written] : cases) {
        std::string failure = limitFailure(value);
        if (!written) {
            EXPECT_EQ(failure, "Nesting too deep to read back: more than 200 levels");
            continue;
        }
        ASSERT_EQ(failure, "no failure");
        std::string text = Serializer::run(value);
        // Reading throws on text nested too deeply, so this shows both that an accepted value
        // reads back and that writing it again gives the same text.
        EXPECT_EQ(Serializer::run(tamsk::Unserializer::run(text)), text);
    }
}

TEST(Serializer, RefusesTextLongerThanItIsAskedForBeforeWritingItAll) {
    // The limit is inclusive: ay3:abch has exactly eight bytes and passes at 8, while abcd makes
    // nine and fails.
    EXPECT_EQ(Serializer::run(Dynamic::makeArray({"abc"}), 8), "ay3:abch");
    EXPECT_EQ(limitFailure(Dynamic::makeArray({"abc"}), 7), "Text longer than 7 bytes");
    EXPECT_EQ(limitFailure(Dynamic::makeArray({"abcd"}), 8), "Text longer than 8 bytes");
    // Escapes count as written: a space is three characters.
    EXPECT_EQ(limitFailure(std::string(6, ' '), 20), "Text longer than 20 bytes");
    // Thirty bytes become forty characters, which alone would fit in 40; the s40: in front counts
    // too and makes 44.
    EXPECT_EQ(limitFailure(Dynamic::makeBytes(lang::DynamicBytes(30)), 40), "Text longer than 40 bytes");
    EXPECT_EQ(Serializer::run(Dynamic::makeBytes(lang::DynamicBytes(30)), 44), "s40:" + std::string(40, 'A'));
}
