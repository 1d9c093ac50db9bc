/*
 * Pins down what the reader makes of a text: the value, the failure message with its position, or
 * a refusal once the depth limit or the data budget is reached. Unserializer::run and runExact
 * read one value in a single call, while tests that need classes build a reader, give it a
 * resolver and then call unserialize. Enums have to be defined before a text naming them is read,
 * and classes come to life through a resolver that returns them. Many tests send the result back
 * through Serializer, so the two sides are held to one format.
 */
#include "tamsk/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "lang/Class.h"
#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"
#include "tamsk/ISerializable.h"
#include "tamsk/ReadBudget.h"
#include "tamsk/Resolver.h"
#include "tamsk/Serializer.h"

using lang::Dynamic;
using tamsk::Unserializer;

namespace {

// Called before texts that name this enum are read, so that a test also works when it runs alone.
// A name's place in the list is the index used by the "j" form: ERROR is 2.
const lang::Enum& defineSaveStatus() {
    return lang::Enum::define("arc.util.ArcSaveStatus", {"SUCCESS", "PENDING", "ERROR"});
}

// Reads one value and returns the failure's message. With no resolver given the reader keeps its
// default one; `useNull` is there to hand it a null resolver on purpose, which a null argument
// alone does not do. Text left over after the first value is not reported.
std::string failureOf(const std::string& text, const tamsk::Resolver* resolver = nullptr, bool useNull = false) {
    try {
        Unserializer reader(text);
        // Has to come before unserialize, since names are looked up while the text is read.
        if (resolver || useNull) reader.setResolver(resolver);
        reader.unserialize();
    } catch (const lang::Error& e) {
        return e.what();
    }
    return "no failure";
}

/// A class that keeps its own data, made from text only through a resolver that names it.
struct Tally : lang::Object, tamsk::ISerializable {
    static constexpr const char* CLASS_NAME = "test.Tally";
    int                          count = 0;
    std::string                  label;
    // The values go out without names, so wqUnserialize has to read the same number of them in the
    // same order: the count, then the label.
    void                         wqSerialize(tamsk::Serializer& writer) const override {
        writer.serialize(count);
        writer.serialize(label);
    }
    void wqUnserialize(Unserializer& reader) override {
        count = reader.unserialize().asInt();
        label = reader.unserialize().asString();
    }
};

// Answers for one name; for others it returns null, which the reader reports as "Class not found".
struct TallyResolver : tamsk::DefaultResolver {
    const lang::Class* resolveClass(const std::string& name) const override {
        return name == Tally::CLASS_NAME ? &lang::Class::of<Tally>() : nullptr;
    }
};

/// A class read back field by field (the "c" form); `size` is written through a setter that doubles it.
struct Patch : lang::Object {
    static constexpr const char* CLASS_NAME = "test.Patch";
    int                          size = 0;
    std::string                  name;
    int                          get_size() const { return size; }
    // The doubling makes the setter visible: a size of 3 in the text ends up as 6, where a direct
    // write to the field would leave 3. It also means that a Patch written and read back does not
    // keep its size.
    int                          set_size(int value) { return size = 2 * value; }

    static const lang::PropertyTable& properties() {
        // `size` goes through the accessor pair, while `name` has a getter and a setter of its own
        // that work on the string directly.
        static const lang::PropertyTable table =
            lang::PropertyTable()
                .property<Patch>("size", &Patch::get_size, &Patch::set_size)
                .add(
                    "name", [](lang::ObjectBase& o) { return lang::Dynamic(static_cast<Patch&>(o).name); },
                    [](lang::ObjectBase& o, const lang::Dynamic& v) { static_cast<Patch&>(o).name = v.asString(); });
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }
};

struct PatchResolver : tamsk::DefaultResolver {
    const lang::Class* resolveClass(const std::string& name) const override {
        return name == Patch::CLASS_NAME ? &lang::Class::of<Patch>() : nullptr;
    }
};

}  // namespace

// These texts are in the form the writer itself produces, which is why they must come back
// character for character. Looser spellings that the reader also accepts, such as a bare "i" for
// 0, would not, and are tested by value below.
TEST(Unserializer, EveryWorkedExampleRoundTripsExactly) {
    defineSaveStatus();
    const char* texts[] = {
        "oy1:ai1g",
        "ai1u3y1:aR0d0.5th",
        "wy22:arc.util.ArcSaveStatusy7:SUCCESS:0",
        "oy1:ai1y1:by5:x%20yg",
        "oy1:sR0g",
        "by1:ki-2h",
        "oy1:sy10:by1%3Aki1hg",
        "oy1:ay1:bR1R0g",
        "y15:%C3%A9%20%7E%2B",
        "y0:",
        "ah",
        "anh",
        "au2h",
        "ani1h",
        "ai1u2h",
        "lnni1h",
        "s6:AQIDBA",
        "s0:",
        "s2::w",
        "s3:AQI",
        "s4:AQID",
        "q:-5i1h",
        "v1565654400000",
        "v0",
        "z",
        "i-1",
        "i255",
        "d256",
        "d-2",
        "d0.1",
        "d1e+20",
        "d-1.5e-07",
        "k",
        "m",
        "p",
        "t",
        "f",
        "n",
        "By22:arc.util.ArcSaveStatus",
        "Mi1y1:ah",
    };
    for (std::string text : texts) {
        EXPECT_EQ(tamsk::Serializer::run(Unserializer::run(text)), text) << text;
    }
}

TEST(Unserializer, ReadsValuesAsTheFormatDefines) {
    // Number reading is lenient: it takes the longest start that makes sense and stops. No digits
    // give 0 for an int and NaN for a float, "i1-2" stops before the second sign and "d1,5" before
    // the comma.
    EXPECT_EQ(Unserializer::run("i"), Dynamic(0));
    EXPECT_EQ(Unserializer::run("i-12"), Dynamic(-12));
    EXPECT_EQ(Unserializer::run("i1-2"), Dynamic(1));
    EXPECT_EQ(Unserializer::run("i4294967297"), Dynamic(1));  // wraps in 32 bits
    EXPECT_TRUE(std::isnan(Unserializer::run("d").asFloat()));
    EXPECT_TRUE(std::isnan(Unserializer::run("d-").asFloat()));
    EXPECT_EQ(Unserializer::run("d1e3"), Dynamic(1000.0));
    EXPECT_EQ(Unserializer::run("d1,5"), Dynamic(1.0));
    EXPECT_EQ(Unserializer::run("d1e999"), Dynamic(INFINITY));
    EXPECT_EQ(Unserializer::run("d-1e999"), Dynamic(-INFINITY));
    // The number is 1 followed by 400 zeros, times 10^-5, so about 10^395. That is beyond the
    // largest double of about 1.8 * 10^308, although the exponent looks harmless.
    EXPECT_EQ(Unserializer::run("d1" + std::string(400, '0') + "e-5"), Dynamic(INFINITY)) << "digits count too";
    EXPECT_EQ(Unserializer::run("d1e-999"), Dynamic(0.0));
    // The mirror case: 10^-401 times 10^5 is 10^-396, far below the smallest double, so the result
    // is 0 in spite of the positive exponent.
    EXPECT_EQ(Unserializer::run("d0." + std::string(400, '0') + "1e5"), Dynamic(0.0));
    EXPECT_EQ(Unserializer::run("y2:a+"), Dynamic("a "));
    EXPECT_EQ(Unserializer::run("y4:%41b"), Dynamic("Ab"));
    // The three characters are %41, which decode to one letter; the b after them is left unread.
    EXPECT_EQ(Unserializer::run("y3:%41b"), Dynamic("A"));  // the length counts encoded characters
    EXPECT_EQ(Unserializer::run("y1:%"), Dynamic("%"));
    EXPECT_EQ(Unserializer::run("y3:%FF"), Dynamic("\xEF\xBF\xBD"));  // malformed UTF-8 is replaced
    EXPECT_EQ(Unserializer::run("ay1:aR0h"), Dynamic::makeArray({"a", "a"}));
    EXPECT_EQ(Unserializer::run("au3h"), Dynamic::makeArray({nullptr, nullptr, nullptr}));
    EXPECT_EQ(Unserializer::run("ai1nh"), Dynamic::makeArray({1, nullptr}));
    // A field name that occurs twice is no failure: the later value replaces the earlier one.
    EXPECT_EQ(Unserializer::run("oy1:ai1y1:ai2g"), Dynamic::makeRecord({{"a", 2}}));
    EXPECT_EQ(Unserializer::run("q:1i2h").intMap().get(1), Dynamic(2));
    EXPECT_EQ(Unserializer::run("s6:AQIDBA"), Dynamic::makeBytes({1, 2, 3, 4}));
    EXPECT_EQ(Unserializer::run("v0"), Dynamic::makeDate(0));

    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 119 and 7 mean August 2019. The -1 lets
    // mktime work out daylight saving. A date spelled out like this is read as local time, so the
    // expected value depends on the zone of the machine just as the result does.
    local.tm_year = 119, local.tm_mon = 7, local.tm_mday = 13, local.tm_hour = 10, local.tm_min = 20, local.tm_sec = 30,
    local.tm_isdst = -1;
    EXPECT_EQ(Unserializer::run("v2019-08-13 10:20:30"), Dynamic::makeDate(std::mktime(&local) * 1000.0));

    Unserializer rest("i12abc");
    EXPECT_EQ(rest.unserialize(), Dynamic(12));
    // Reading stops at the first character that cannot belong to the number, so the position is
    // just past "i12" and another value could be read from there.
    EXPECT_EQ(rest.position(), 3);
}

TEST(Unserializer, ReadsKnownEnumsByNameAndIndex) {
    const lang::Enum& status = defineSaveStatus();  // only defined enums are known
    Dynamic           value = Unserializer::run("wy22:arc.util.ArcSaveStatusy7:PENDING:0");
    EXPECT_EQ(value, Dynamic::makeEnumValue(status, 1));
    EXPECT_EQ(value.toString(), "ArcSaveStatus.PENDING");
    EXPECT_EQ(Unserializer::run("jy22:arc.util.ArcSaveStatus:2:0"), Dynamic::makeEnumValue(defineSaveStatus(), 2));

    const lang::Enum& shape = lang::Enum::define("test.Shape", {"Point", "Circle", "Segment"}, {0, 1, 2});
    EXPECT_EQ(Unserializer::run("jy10:test.Shape:2:2i1y1:a"), Dynamic::makeEnumValue(shape, 2, {1, "a"}));
    // A reference inside the arguments counts the enum value's own entry after theirs: here the circle is 1.
    Dynamic pair = Unserializer::run("awy10:test.Shapey6:Circle:1ahr2r1h");
    ASSERT_EQ(pair.array().size(), 3u);
    // Entries are numbered as they are finished for enum values: the outer array is 0, the
    // circle's empty array 1 and the circle 2. So r2 names the circle and r1 its argument.
    EXPECT_TRUE(pair.array()[1].same(pair.array()[0]));
    EXPECT_TRUE(pair.array()[2].same(pair.array()[0].enumArguments()[0]));
}

// Positions count from 0, and at the end of the text the character is missing from the message,
// which leaves two spaces in a row: the circle without its argument ends after 26 characters,
// hence "Invalid char  at position 26". A wrong argument count is refused by the enum's
// definition, with nothing filled in or dropped. An "x" raises the value after it as the failure,
// so its text becomes the message.
TEST(Unserializer, FailsWithTheFormatsMessages) {
    defineSaveStatus();
    lang::Enum::define("test.Shape", {"Point", "Circle", "Segment"}, {0, 1, 2});
    const std::pair<const char*, const char*> cases[] = {
        {"", "Invalid char  at position 0"},
        {"Z", "Invalid char Z at position 0"},
        {"h", "Invalid char h at position 0"},
        {"ai1g", "Invalid char g at position 3"},
        {"y3:ab", "Invalid string length"},
        {"y3-ab", "Invalid string length"},
        {"R0", "Invalid string reference"},
        {"r0", "Invalid reference"},
        {"oi1i2g", "Invalid object key"},
        {"oy1:ai1", "Invalid object"},
        {"q:1i2", "Invalid IntMap format"},
        {"s3:AQ", "Invalid bytes length"},
        {"jy22:arc.util.ArcSaveStatus:7:0", "Unknown enum index arc.util.ArcSaveStatus@7"},
        {"wy22:arc.util.ArcSaveStatusy7:SUCCESS_0", "Invalid enum format"},
        {"wy22:arc.util.ArcSaveStatusy4:LOST:0", "Unknown enum constructor arc.util.ArcSaveStatus.LOST"},
        {"wy22:arc.util.ArcSaveStatusy7:SUCCESS:1z",
         "Enum constructor arc.util.ArcSaveStatus.SUCCESS takes no arguments"},
        {"wy10:test.Shapey6:Circle:0", "Enum constructor test.Shape.Circle takes 1 argument"},
        {"wy10:test.Shapey7:Segment:1z", "Enum constructor test.Shape.Segment takes 2 arguments"},
        {"wy10:test.Shapey6:Circle:2zz", "Enum constructor test.Shape.Circle takes 1 argument"},
        {"wy10:test.Shapey6:Circle:1", "Invalid char  at position 26"},
        {"xy3:bad", "bad"},
        {"cy8:sys.Evily1:ai1g", "Class not found sys.Evil"},
        {"Cy8:sys.Evilg", "Class not found sys.Evil"},
        {"Ay8:sys.Evil", "Class not found sys.Evil"},
        {"By8:sys.Evil", "Enum not found sys.Evil"},
        {"wy8:sys.Evily1:A:0", "Enum not found sys.Evil"},
        {"jy8:sys.Evil:0:0", "Enum not found sys.Evil"},
        {"v2019-08", "Invalid date"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf(text), message) << text;
    // A length that does not match the name takes the wrong characters as the name.
    EXPECT_EQ(failureOf("wy25:arc.util.ArcSaveStatusy7:SUCCESS:0"), "Enum not found arc.util.ArcSaveStatusy7:");
}

TEST(Unserializer, AnInvalidCharThatCannotBeSeenIsNamedByItsCode) {
    // The texts are std::string because one of them contains a zero character, which would end a C
    // string early; its length of 6 is given explicitly so that the zero at position 5 is part of
    // it.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("oy1:a\0", 6), "Invalid char \\x00 at position 5"},
        {"ai1\n", "Invalid char \\x0A at position 3"},
        {"a ", "Invalid char \\x20 at position 1"},
        {"a\x7F", "Invalid char \\x7F at position 1"},
        {"a\xC3\xA9", "Invalid char \\xC3 at position 1"},  // the first byte of a character of two
        {"a~", "Invalid char ~ at position 1"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf(text), message) << text;
}

// The enum is defined first on purpose: the failure then comes from the null resolver and not from
// an unknown name.
TEST(Unserializer, NullResolverKnowsNoEnum) {
    defineSaveStatus();
    EXPECT_EQ(failureOf("wy22:arc.util.ArcSaveStatusy7:SUCCESS:0", nullptr, true),
              "Enum not found arc.util.ArcSaveStatus");
    EXPECT_EQ(failureOf("Ay10:test.Tally", nullptr, true), "Class not found test.Tally");
}

TEST(Unserializer, RejectsDamagedLengthsCountsAndNesting) {
    // A reference may not name a container that is still open: in "aar1hh" the inner array is
    // entry 1 and r1 stands inside it, so accepting it would make the array contain itself. In the
    // nesting rows 200 containers open at positions 0 to 199 and the next one is refused at 200.
    const std::pair<std::string, const char*> cases[] = {
        {"y-1:", "Invalid string length"},
        {"y-3:abc", "Invalid string length"},
        {"s-4:", "Invalid bytes length"},
        {"au-1h", "Invalid array length"},
        {"vk", "Invalid date"},
        {"aar1hh", "Invalid reference"},
        {"ar0h", "Invalid reference"},
        {"oy1:ar0g", "Invalid reference"},
        {"v1e999", "Invalid date"},
        {std::string(10000, 'a'), "Nesting too deep at position 200"},
        {std::string(10000, 'l'), "Nesting too deep at position 200"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(failureOf(text), message) << text.substr(0, 20);
    // Nesting up to the limit is fine.
    std::string deep =
        std::string(Unserializer::MAX_DEPTH - 1, 'a') + "z" + std::string(Unserializer::MAX_DEPTH - 1, 'h');
    // A plain value counts as a level too: 199 arrays around one zero make exactly the 200 levels
    // allowed.
    EXPECT_NO_THROW(Unserializer::run(deep));
}

TEST(Unserializer, MakesClassesOnlyThroughAResolverThatNamesThem) {
    // Registration gives the class the name the writer needs. It does not by itself let the reader
    // make one, as the refusal by the default resolver shows.
    lang::Class::of<Tally>();
    auto tally = lang::make<Tally>();
    tally->count = 3;
    tally->label = "three";
    std::string text = tamsk::Serializer::run(Dynamic::makeArray({Dynamic::makeInstance(tally)}));
    // The custom data ends with g, and the h closes the array around it. With an h in the g's
    // place the reader answers "Invalid custom data".
    EXPECT_EQ(text, "aCy10:test.Tallyi3y5:threegh");

    EXPECT_EQ(failureOf(text), "Class not found test.Tally");
    TallyResolver resolver;
    Unserializer  reader(text);
    reader.setResolver(&resolver);
    auto back = std::dynamic_pointer_cast<Tally>(reader.unserialize().array()[0].instance());
    // The cast gives null if the instance is of another class, so the test stops here before the
    // pointer is used.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(back->label, "three");
    EXPECT_EQ(failureOf("Cy10:test.Tallyi3y5:threeh", &resolver), "Invalid custom data");
}

namespace {

/// A list whose every level is an array naming the level below twice: `levels` short lines of text stand for
/// 2^levels values once expanded. `key` puts the top level in a string map's key instead.
std::string referenceBomb(int levels, bool key = false) {
    // The list is entry 0 and the array holding a zero is entry 1, so level n becomes entry n + 1
    // and names entry n twice. Two levels give "lazhar1r1har2r2hh", where the last array expands
    // to four zeros.
    std::string text = "lazh";
    for (int level = 1; level <= levels; ++level) {
        std::string below = "r" + std::to_string(level);
        text += "a" + below + below + "h";
    }
    if (key) text += "b" + ("r" + std::to_string(levels + 1)) + "zh";
    return text + "h";
}

}  // namespace

TEST(Unserializer, BoundsWhatItBuildsAndWhatReferencesStandFor) {
    // Nulls of a run, copies of a string and what a reference names count each time they are met: a text of a few
    // bytes that stands for gigabytes is refused as soon as its budget is spent.
    std::string copies = "ay1000000:" + std::string(1000000, 'x'), reached = "lay1000000:" + std::string(1000000, 'x');
    // Closes the inner array, entry 1, before the r1 references are added, as an open container
    // cannot be referred to.
    reached += "h";
    for (int i = 0; i < 70; ++i) copies += "R0", reached += "r1";
    const std::string cases[] = {
        "au2000000000h", "aau1048576hau1hh", copies + "h", reached + "h", referenceBomb(40), referenceBomb(40, true),
    };
    for (const std::string& text : cases) {
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // result of 0 means that the message begins with these words. The position itself is left
        // open, because it depends on what the budget charges for each item.
        EXPECT_EQ(failureOf(text).rfind("Too much data at position", 0), 0u) << text.substr(0, 20);
    }

    // Shared containers within the bound read as one container named many times, and write back as small.
    std::string shared = referenceBomb(12);
    Dynamic     value = Unserializer::run(shared);
    // Index 2 of the list is the array of level 2, whose two entries both name level 1. They must
    // be one object and not equal copies, or writing the value back would not give the short text
    // again.
    EXPECT_TRUE(value.array()[2].array()[0].same(value.array()[2].array()[1]));
    EXPECT_EQ(tamsk::Serializer::run(value), shared);
}

TEST(Unserializer, WhatAShortTextMayStandForIsBoundedWhateverItsLength) {
    // The sharing a text of some 150 bytes is read with is read beside a megabyte of text of its own too, and one
    // level more is refused either way: as a value, as a map key (which makes its text form) or as a raised value
    // (whose message is its text form).
    const std::string pad = "y1000000:" + std::string(1000000, 'x');
    // Drops the closing h, appends the long string as one more list item and closes the list
    // again.
    auto              padded = [&](const std::string& text) { return text.substr(0, text.size() - 1) + pad + "h"; };
    // Searches for the deepest sharing the reader accepts instead of fixing a number: it ends at
    // the level whose successor is refused, so the test follows the budget if that changes.
    int               levels = 1;
    while (failureOf(referenceBomb(levels + 1)) == "no failure") ++levels;
    ASSERT_LT(referenceBomb(levels).size(), 200u);
    for (const std::string& text : {referenceBomb(levels), padded(referenceBomb(levels))}) {
        Dynamic value = Unserializer::run(text);
        // Expands the shared containers in full, so the size reflects what the text stands for and
        // not the few bytes it is written in.
        EXPECT_LE(value.toString().size(), tamsk::ReadBudget::LIMIT) << "its text form stays within the budget";
    }
    for (const std::string& text : {referenceBomb(levels + 1), referenceBomb(levels + 1, true),
                                    "x" + referenceBomb(levels + 1), padded(referenceBomb(levels + 1))}) {
        EXPECT_EQ(failureOf(text).rfind("Too much data at position", 0), 0u) << text.substr(0, 40);
    }
}

TEST(Unserializer, ObjectMapKeysKeepTheirKindThroughARoundTrip) {
    Dynamic       map = Dynamic::makeObjectMap();
    // Pairs such as 1 and 1.0, or 0 and the string "0", are different keys. As plain values 1 and
    // 1.0 are both written i1; if keys were written that way too, they would merge and the size
    // check would fail.
    const Dynamic keys[] = {0, 0.0, 1, 1.0, -1, -1.0, 255.0, 2.5, "0"};
    // Stores a key's own index as its value, so two keys that swapped places would show up as well
    // as a lost one.
    for (size_t i = 0; i < std::size(keys); ++i) map.objectMap().set(keys[i], static_cast<int>(i));
    std::string text = tamsk::Serializer::run(map);
    Dynamic     back = Unserializer::run(text);
    ASSERT_EQ(back.objectMap().size(), std::size(keys)) << text;
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(back.objectMap().get(keys[i]), Dynamic(static_cast<int>(i))) << keys[i].toString();
    }
    EXPECT_EQ(tamsk::Serializer::run(back), text);
}

TEST(Unserializer, ReadsFieldsOfAClassTheResolverNamesThroughItsSetters) {
    lang::Class::of<Patch>();
    // The field "extra" is not in the property table; the reader reads its value and goes on
    // without a failure. The list is entry 0, so r1 is the Patch.
    const std::string text = "acy10:test.Patchy4:sizei3y4:namey2:p1y5:extrai9gr1h";
    EXPECT_EQ(failureOf(text), "Class not found test.Patch") << "the default reader makes no class";
    PatchResolver resolver;
    Unserializer  reader(text);
    reader.setResolver(&resolver);
    Dynamic list = reader.unserialize();
    auto    patch = std::dynamic_pointer_cast<Patch>(list.array()[0].instance());
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->size, 6);
    EXPECT_EQ(patch->name, "p1");
    EXPECT_TRUE(list.array()[1].same(list.array()[0])) << "the instance enters the object cache";
    EXPECT_EQ(failureOf("cy10:test.Patchy4:sizei3", &resolver), "Invalid object");
}

namespace {

/// `piece` `count` times.
std::string repeated(const std::string& piece, size_t count) {
    std::string text = count ? piece : "";
    // Doubled, then the rest: a few appends however many pieces.
    while (text.size() * 2 <= piece.size() * count) text += text;
    // Doubling stops when one more step would pass the target, and the remainder comes from the
    // front, which fits since the text repeats. For "n" five times it grows 1, 2, 4 and then takes
    // one character more.
    return text + text.substr(0, piece.size() * count - text.size());
}

/// `head`, then entries of distinct seven-digit numbers (each `before`, the number, `after`) up to 16 MiB less a few
/// bytes, then "hg".
std::string numberedEntries(const std::string& head, const std::string& before, const std::string& after) {
    std::string  entry = before + "1000000" + after;
    const size_t lastDigit = before.size() + 6;
    // Leaves 64 bytes spare for the closing "hg", then rounds down to whole entries. The shortest
    // entry used has nine bytes, so there are fewer than 1.9 million and the numbers keep their
    // seven digits.
    const size_t count = ((size_t(1) << 24) - 64 - head.size()) / entry.size();
    std::string  text = head;
    // Sized once up front, so that the loop copies entries into place without growing the string.
    text.resize(head.size() + count * entry.size());
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(text.data() + head.size() + i * entry.size(), entry.data(), entry.size());
        // Adds one to the number in its text form, carrying to the left: in 1000009 the last digit
        // passes 9, becomes 0 and the next goes up, giving 1000010. Distinct numbers matter
        // because a repeated key would replace an entry instead of adding one.
        for (size_t digit = lastDigit; ++entry[digit] > '9'; --digit) entry[digit] = '0';
    }
    return text + "hg";
}

}  // namespace

TEST(Unserializer, WhatItReadsTheWriterWritesSoThatItReadsBack) {
    // Each text spells out what the writer packs: nulls one by one where it writes a run, a string again and again
    // where it refers back to it.
    const std::pair<const char*, std::string> cases[] = {
        {"70,000 nulls", "oy5:holesa" + repeated("n", 70000) + "hg"},
        {"a string a thousand times", "oy5:wordsa" + repeated("y1000:" + std::string(1000, 'w'), 1000) + "hg"},
    };
    for (const auto& [name, text] : cases) {
        Dynamic     value = Unserializer::run(text);
        std::string written = tamsk::Serializer::run(value);
        // Confirms that the writer really packed the value, for otherwise the second reading would
        // test nothing new.
        EXPECT_LT(written.size(), text.size()) << name;
        Dynamic back;
        // Reading the packed text must not cost more than the budget allows when the spelled-out
        // text was accepted. A failure is caught here so that it is reported with the case's name
        // and the next case still runs.
        try {
            back = Unserializer::run(written);
        } catch (const lang::Error& error) {
            ADD_FAILURE() << name << ": " << error.what();
            continue;
        }
        EXPECT_EQ(back, value) << name;
        EXPECT_EQ(tamsk::Serializer::run(back), written) << name;
    }
}

TEST(Unserializer, AFileWithinTheSizeCapCannotMakeItBuildMoreThanItsBudget) {
    // Files of 16 MiB whose values would take gigabytes: each is refused as soon as its budget is spent.
    constexpr size_t CAP = size_t(1) << 24;
    // Fills the space between head and tail with whole pieces; the division rounds down, so the
    // text does not exceed CAP. In the string references case the field name "words" is string 0,
    // which makes the long string R1.
    auto             filled = [&](const std::string& head, const std::string& piece, const std::string& tail) {
        return head + repeated(piece, (CAP - head.size() - tail.size()) / piece.size()) + tail;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty records", filled("oy5:statsa", "og", "hg")},
        {"booleans", filled("oy5:flagsa", "t", "hg")},
        {"window settings", filled("oy14:windowSettingsa", "tf", "hg")},
        {"null runs", filled("oy5:holesa", "u99999t", "hg")},
        {"string references", filled("oy5:wordsay1000:" + std::string(1000, 'w'), "R1", "hg")},
        {"map entries", numberedEntries("oy3:mapb", "y7:", "z")},
        {"integer map entries", numberedEntries("oy3:mapq", ":", "z")},
        {"object map entries", numberedEntries("oy3:mapM", "i", "z")},
    };
    for (const auto& [name, text] : cases) {
        ASSERT_LE(text.size(), CAP) << name;
        EXPECT_EQ(failureOf(text).rfind("Too much data at position", 0), 0u) << name;
    }
}

TEST(Unserializer, ReadExactlyAStringIsTheBytesItsTextSpellsOrAFailure) {
    // How saves are read: a string that the format's reading would change could never be written back as it was.
    const struct {
        const char* what;
        std::string text;
        const char* exact;      ///< the string read exactly; null: the reading fails
        std::string asDefined;  ///< the string the format's reading makes of it
    } cases[] = {
        {"bytes above 127 that are UTF-8 text, not escaped", "y2:\xC3\xA9", "\xC3\xA9", "??"},
        {"escaped UTF-8 text", "y6:%C3%A9", "\xC3\xA9", "\xC3\xA9"},
        {"escapes in either case, a plus and a lone percent sign", "y8:%c3%A9+%", "\xC3\xA9 %", "\xC3\xA9 %"},
        {"bytes above 127 that are not UTF-8 text", "y2:\xFF\xFE", nullptr, "??"},
        {"an escaped byte that begins no UTF-8 text", "y3:%FF", nullptr, "\xEF\xBF\xBD"},
        {"a UTF-8 text cut short", "y5:a%C3b", nullptr,
         "a\xEF\xBF\xBD"
         "b"},
        {"an overlong form", "y6:%C0%AF", nullptr, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lone surrogate", "y9:%ED%A0%80", nullptr, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an escape whose digits are not hexadecimal", "y4:%ZZa", nullptr, std::string("\0a", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked for the rows that fail exactly as well, since the strict reading must not alter
        // the lenient one.
        EXPECT_EQ(Unserializer::run(c.text), Dynamic(c.asDefined)) << "the format's reading is unchanged";
        if (!c.exact) {
            try {
                Unserializer::runExact(c.text);
                ADD_FAILURE() << "read as a string";
            } catch (const lang::Error& error) {
                // The lengths in these rows have one digit, so the string's characters start after
                // "y", the digit and the colon, at position 3.
                EXPECT_STREQ(error.what(), "Invalid string at position 3") << "where its text begins";
            }
            continue;
        }
        const Dynamic read = Unserializer::runExact(c.text);
        EXPECT_EQ(read, Dynamic(c.exact));
        // The writer escapes the raw bytes, so the text may differ from the row's, but the string
        // read from it must be the same.
        EXPECT_EQ(Unserializer::runExact(tamsk::Serializer::run(read)), read) << "written back as it was";
    }
    // Wherever a string stands: a record's field name, a map's key, an array's entry, a string referred back to.
    for (const std::string& text :
         {std::string("oy2:\xFF\xFEi1g"), std::string("by3:%FFi1h"), std::string("ay1:ay3:%FFh")}) {
        EXPECT_THROW(Unserializer::runExact(text), lang::Error) << text;
    }
    EXPECT_EQ(Unserializer::runExact("ay2:\xC3\xA9R0h"), Dynamic::makeArray({"\xC3\xA9", "\xC3\xA9"}));
}
