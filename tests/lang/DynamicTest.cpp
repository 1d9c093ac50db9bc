/*
 * Exercises the dynamic value type: its kinds and conversions, its two notions of equality, its
 * containers and its text. Scalars compare by value, while containers are references, so the tests
 * keep apart == (equal content) and same (the same object). A key type with a counting hash
 * measures the cost of removal from the ordered map, and a weak pointer at the core of a very deep
 * value shows when the whole chain has been freed.
 */
#include "lang/Dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "lang/Enum.h"
#include "lang/Error.h"
#include "lang/Object.h"

using lang::Dynamic;
using Kind = Dynamic::Kind;

namespace {

/// A key that counts how often a map hashes one: what each look-up and each entry of its index costs.
struct CountedKey {
    int  id = 0;
    bool operator==(const CountedKey&) const = default;
};
// Shared by every hash call, so a test sets it to zero right before the operation it measures.
int hashes = 0;

}  // namespace

// The specialization has to stand before the first use of a map with this key, or that use would
// instantiate the primary template.
template <>
struct std::hash<CountedKey> {
    size_t operator()(const CountedKey& key) const noexcept {
        ++hashes;
        return std::hash<int>()(key.id);
    }
};

TEST(Dynamic, IntAndFloatStayDistinct) {
    EXPECT_EQ(Dynamic(1).kind(), Kind::Int);
    EXPECT_EQ(Dynamic(1.0).kind(), Kind::Float);
    EXPECT_FALSE(Dynamic(1) == Dynamic(1.0));
    EXPECT_EQ(Dynamic(1).asFloat(), 1.0);
    EXPECT_EQ(Dynamic(-2.7).asInt(), -2);  // truncated like every float-to-int conversion
    EXPECT_EQ(Dynamic(true).kind(), Kind::Bool);
    EXPECT_EQ(Dynamic("text").kind(), Kind::String);  // a literal is text, never a bool
}

TEST(Dynamic, ContainersAreSharedReferences) {
    Dynamic record = Dynamic::makeRecord();
    Dynamic alias = record;
    alias.set("a", 1);
    EXPECT_EQ(record.get("a"), Dynamic(1));
    EXPECT_TRUE(record.same(alias));
    EXPECT_FALSE(record.same(Dynamic::makeRecord({{"a", 1}})));
    EXPECT_TRUE(record == Dynamic::makeRecord({{"a", 1}}));  // equal content, another object
}

TEST(Dynamic, RecordsKeepFieldOrderAndReplaceInPlace) {
    Dynamic record = Dynamic::makeRecord({{"b", 1}, {"a", 2}});
    record.set("c", 3);
    // Replacing "b" must not move it to the end: the order stays b, a, c.
    record.set("b", 4);
    std::vector<std::string> names;
    for (const auto& [name, value] : record.stringMap()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(record.get("b"), Dynamic(4));
    EXPECT_TRUE(record.stringMap().remove("a"));
    // Removing "a" shifts "c" from place 2 to place 1, so this look-up fails if the index still
    // holds the old place.
    EXPECT_EQ(record.get("c"), Dynamic(3));
    EXPECT_FALSE(record.has("a"));
    EXPECT_TRUE(record.get("missing").isNull());
    EXPECT_TRUE(Dynamic(5).get("a").isNull());
}

TEST(DynamicMap, RemovingAnEntryCostsWhatFollowsIt) {
    constexpr int size = 10000;
    // Finding the entry and unlinking it from the index take a few hashes, then one for each entry that moves.
    constexpr int removal = 3;
    struct Case {
        const char* what;
        int         at;
    };
    const Case cases[] = {
        {"the last entry, as a block that ends gives back its locals", size - 1},
        {"one a few places from the end", size - 4},
        {"the first, which moves every other", 0},
    };
    for (const Case& c : cases) {
        lang::DynamicMap<CountedKey> map;
        for (int i = 0; i < size; ++i) map.set({i}, i);
        hashes = 0;
        EXPECT_TRUE(map.remove({c.at})) << c.what;
        // With 10000 entries, removing the one at 9996 moves three others and may cost 3 + 3 = 6
        // hashes; removing the first may cost 3 + 9999. A full rebuild of the index would break
        // the limit for the rows near the end.
        EXPECT_LE(hashes, removal + (size - 1 - c.at)) << c.what;

        // The others keep their order, and each is found at its new place.
        ASSERT_EQ(map.size(), size - 1u) << c.what;
        int next = 0;
        for (const auto& [key, value] : map) {
            // Steps over the removed id, so that the expected ids run on without it.
            if (next == c.at) ++next;
            ASSERT_EQ(key.id, next) << c.what;
            ASSERT_EQ(value, Dynamic(next)) << c.what;
            ++next;
        }
        // Iteration alone would not notice a stale index, so each key is also looked up, the
        // removed one included.
        for (int i = 0; i < size; ++i) {
            const Dynamic* found = map.find({i});
            ASSERT_EQ(found == nullptr, i == c.at) << c.what << ", key " << i;
            if (found) {
                ASSERT_EQ(*found, Dynamic(i)) << c.what << ", key " << i;
            }
        }
        EXPECT_FALSE(map.remove({c.at})) << c.what;
    }
}

TEST(Dynamic, WrongKindAccessThrows) {
    EXPECT_THROW(Dynamic("x").asInt(), lang::Error);
    EXPECT_THROW(Dynamic().array(), lang::Error);
    EXPECT_THROW(Dynamic(1).set("a", 1), lang::Error);
    EXPECT_THROW(Dynamic::makeList().stringMap(), lang::Error);
    const lang::Enum& align = lang::Enum::define("test.Align", {"LEFT", "RIGHT"});
    // Two constructors have the indices 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(Dynamic::makeEnumValue(align, 2), lang::Error);
}

TEST(Dynamic, EnumValuesCarryTheArgumentsTheirConstructorTakes) {
    // The last list gives the number of arguments by constructor: none for Point, one for Circle,
    // two for Segment.
    const lang::Enum& shape = lang::Enum::define("test.Shape", {"Point", "Circle", "Segment"}, {0, 1, 2});
    Dynamic           circle = Dynamic::makeEnumValue(shape, 1, {0.5});
    EXPECT_EQ(circle.enumArguments(), lang::DynamicArray{0.5});
    EXPECT_TRUE(Dynamic::makeEnumValue(shape, 0).enumArguments().empty());
    // Equal arguments make equal values; only the same value is the same object.
    EXPECT_EQ(circle, Dynamic::makeEnumValue(shape, 1, {0.5}));
    EXPECT_FALSE(circle.same(Dynamic::makeEnumValue(shape, 1, {0.5})));
    EXPECT_TRUE(circle.same(Dynamic(circle)));
    EXPECT_NE(circle, Dynamic::makeEnumValue(shape, 1, {1}));
    EXPECT_EQ(Dynamic::makeEnumValue(shape, 2, {1, "a"}).toString(), "Shape.Segment(1,a)");
    // Circle takes one argument, so an array of none is too short and an array of two too long.
    for (size_t wrong : {0u, 2u}) {
        EXPECT_THROW(Dynamic::makeEnumValue(shape, 1, lang::DynamicArray(wrong)), lang::Error) << wrong;
    }
    EXPECT_THROW(Dynamic::makeEnumValue(shape, 0, {1}), lang::Error);
}

TEST(Dynamic, AValueNestedBeyondAnyStackIsFreed) {
    struct Probe : lang::Object {};
    auto                            probe = std::make_shared<Probe>();
    std::weak_ptr<lang::ObjectBase> watched = probe;
    const lang::Enum&               wrapper = lang::Enum::define("test.Wrapper", {"Wrap"}, {1});
    // The probe is moved in, which leaves the value as its sole owner; the weak pointer then tells
    // when the innermost level is freed.
    Dynamic                         value = Dynamic::makeInstance(std::move(probe));
    // Arrays, and every other kind of container now and then, each holding the one made before.
    for (int i = 0; i < 90000; ++i) {
        Dynamic outer;
        // Of every hundred levels, five use the other containers and 95 are arrays, so the release
        // has to pass through each kind 900 times.
        switch (i % 100) {
            case 1:
                outer = Dynamic::makeRecord();
                outer.set("inner", std::move(value));
                break;
            case 2:
                outer = Dynamic::makeIntMap();
                outer.intMap().set(i, std::move(value));
                break;
            case 3:
                outer = Dynamic::makeObjectMap();
                // The inner value is the key here, not the mapped value, so freeing has to follow
                // keys as well.
                outer.objectMap().set(std::move(value), i);
                break;
            case 4:
                outer = Dynamic::makeEnumValue(wrapper, 0, {std::move(value)});
                break;
            case 5:
                outer = Dynamic::makeList();
                outer.array().push_back(std::move(value));
                break;
            default:
                outer = Dynamic::makeArray();
                outer.array().push_back(std::move(value));
        }
        value = std::move(outer);
    }
    Dynamic alias = value;
    value = Dynamic();
    EXPECT_FALSE(watched.expired()) << "the alias still holds the whole value";
    // Drops the last reference to the chain. Destructors that called one another would nest 90000
    // levels deep here and could exhaust the stack.
    alias = 1;
    EXPECT_TRUE(watched.expired()) << "the innermost object went with the rest";
}

TEST(Dynamic, SameComparesScalarsByValueAndNaNWithItself) {
    // NaN is unequal to itself under the floating-point ==, so same needs a rule of its own for
    // it.
    EXPECT_TRUE(Dynamic(std::nan("")).same(Dynamic(std::nan(""))));
    EXPECT_TRUE(Dynamic("a").same(Dynamic("a")));
    EXPECT_FALSE(Dynamic(0).same(Dynamic(false)));
    Dynamic map = Dynamic::makeObjectMap();
    Dynamic key = Dynamic::makeArray();
    map.objectMap().set(key, 1);
    map.objectMap().set(Dynamic::makeArray(), 2);  // another object, another key
    map.objectMap().set("k", 3);
    map.objectMap().set("k", 4);
    // Three entries: the two empty arrays count as separate keys although their content is equal,
    // while the second "k" replaces the first, since strings match by value.
    EXPECT_EQ(map.objectMap().size(), 3u);
    EXPECT_EQ(map.objectMap().get(key), Dynamic(1));
    EXPECT_EQ(map.objectMap().get("k"), Dynamic(4));
}

TEST(Dynamic, TextForms) {
    const lang::Enum& status = lang::Enum::define("arc.util.ArcSaveStatus", {"SUCCESS", "PENDING", "ERROR"});
    const std::pair<Dynamic, const char*> cases[] = {
        {Dynamic(), "null"},
        {true, "true"},
        {-3, "-3"},
        {2.0, "2"},
        {0.1, "0.1"},
        {std::nan(""), "NaN"},
        {-INFINITY, "-Infinity"},
        {Dynamic::makeArray({1, "a", nullptr}), "[1,a,null]"},
        {Dynamic::makeRecord({{"a", 1}, {"b", false}}), "{a: 1, b: false}"},
        {Dynamic::makeEnumValue(status, 2), "ArcSaveStatus.ERROR"},
    };
    // The text does not keep the kind, as the Float 2.0 prints like the Int 2, and an enum drops
    // its package: "arc.util.ArcSaveStatus" prints as "ArcSaveStatus".
    for (const auto& [value, text] : cases) EXPECT_EQ(value.toString(), text);
}
