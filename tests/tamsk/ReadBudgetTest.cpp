#include "tamsk/ReadBudget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lang/Enum.h"
#include "lang/Error.h"
#include "tamsk/LimitError.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

using lang::Dynamic;
using tamsk::LimitError;
using tamsk::ReadBudget;
using tamsk::Serializer;
using tamsk::Unserializer;

namespace {

/// A kind of value that grows with a count, and the text the writer writes of it. The writer writes it for `least`,
/// which a budget grown from the text's length would refuse.
struct Family {
    const char*                        name;
    std::function<Dynamic(size_t)>     value;
    std::function<std::string(size_t)> text;
    size_t                             least;
};

std::string times(const std::string& piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

bool writes(const Family& family, size_t count) {
    try {
        Serializer::run(family.value(count));
        return true;
    } catch (const LimitError&) {
        return false;
    }
}

/// The largest count the writer writes: doubled from `least` until it is refused, then found by halving.
size_t largestWritten(const Family& family) {
    size_t low = family.least, high = 2 * low;
    EXPECT_TRUE(writes(family, low)) << family.name;
    while (writes(family, high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        size_t middle = low + (high - low) / 2;
        (writes(family, middle) ? low : high) = middle;
    }
    return low;
}

/// Whether the reader refuses the text for its size or depth.
bool refusedForLimits(const std::string& text) {
    try {
        Unserializer::run(text);
    } catch (const LimitError&) {
        return true;
    } catch (const lang::Error&) {
        return false;
    }
    return false;
}

/// `count` of `item` in `container`, which keeps them from call to call: making the container afresh for each count
/// tried would be most of the time the search takes.
Dynamic resized(const Dynamic& container, size_t count, const Dynamic& item) {
    container.array().resize(count, item);
    return container;
}

const std::string WORD(1000, 'w');
/// A list of a hundred numbers: each reference to it stands for all of them.
const std::string LIST = "l" + times("i7", 100) + "h";

/// One value of every kind the reader counts apart, and a run of `nulls` beside them: where the run stops being
/// written shows whether writer and reader count all the others alike.
Dynamic everyKind(size_t nulls) {
    Dynamic fields = Dynamic::makeRecord(), names = Dynamic::makeStringMap(), numbers = Dynamic::makeIntMap(),
            keys = Dynamic::makeObjectMap();
    for (int i = 0; i < 500; ++i) {
        fields.set("f" + std::to_string(i), i);
        names.set("m" + std::to_string(i), "v" + std::to_string(i));
        numbers.intMap().set(i, true);
        keys.objectMap().set(1000 + i, 0.5);
    }
    static const Dynamic run = Dynamic::makeArray();
    Dynamic              inner = Dynamic::makeArray({1, 2});
    const lang::Enum&    status = lang::Enum::define("arc.util.ArcSaveStatus", {"SUCCESS", "PENDING", "ERROR"});
    return Dynamic::makeRecord({
        {"fields", fields},
        {"names", names},
        {"numbers", numbers},
        {"keys", keys},
        {"bytes", Dynamic::makeBytes(lang::DynamicBytes(3000, 7))},
        {"when", Dynamic::makeDate(1565654400000.0)},
        {"list", Dynamic::makeList({1.5, "x", nullptr, false})},
        {"status", Dynamic::makeEnumValue(status, 1)},
        {"shared", Dynamic::makeArray({inner, inner})},
        {"nulls", resized(run, nulls, nullptr)},
    });
}

/// The writer's text of everyKind(2) with the run's count put in.
std::string everyKindText(size_t nulls) {
    static const std::string text = Serializer::run(everyKind(2));
    size_t                   run = text.rfind("au2h");
    return text.substr(0, run) + "au" + std::to_string(nulls) + "h" + text.substr(run + 4);
}

Dynamic nested(size_t depth) {
    Dynamic value = Dynamic::makeArray();
    for (size_t i = 1; i < depth; ++i) value = Dynamic::makeArray({value});
    return value;
}

const Family FAMILIES[] = {
    {"a run of nulls",
     [](size_t n) {
         static const Dynamic run = Dynamic::makeArray();
         return resized(run, n, nullptr);
     },
     [](size_t n) { return "au" + std::to_string(n) + "h"; }, 300000},
    {"one string many times",
     [](size_t n) {
         static const Dynamic copies = Dynamic::makeArray();
         return resized(copies, n, WORD);
     },
     [](size_t n) { return "ay1000:" + WORD + times("R0", n - 1) + "h"; }, 30000},
    {"one list many times",
     [](size_t n) {
         static const Dynamic shared = Unserializer::run(LIST);
         static const Dynamic references = Dynamic::makeList();
         return resized(references, n, shared);
     },
     [](size_t n) { return "l" + LIST + times("r1", n - 1) + "h"; }, 3000},
    {"every kind beside a run of nulls", everyKind, everyKindText, 2},
    {"nesting", nested, [](size_t n) { return times("a", n) + times("h", n); }, Unserializer::MAX_DEPTH},
};

}  // namespace

TEST(ReadBudget, TheWriterWritesExactlyWhatTheReaderReadsBackAtTheLimit) {
    for (const Family& family : FAMILIES) {
        size_t count = largestWritten(family);
        EXPECT_GE(count, family.least) << family.name;
        // The largest value written reads back as itself and writes as the same text again.
        std::string text = Serializer::run(family.value(count));
        ASSERT_EQ(text, family.text(count)) << family.name;
        Dynamic back = Unserializer::run(text);
        EXPECT_EQ(back, family.value(count)) << family.name;
        EXPECT_EQ(Serializer::run(back), text) << family.name;
        // One more is refused by both: the writer before it has written the value whole, the reader as it reads.
        EXPECT_TRUE(refusedForLimits(family.text(count + 1))) << family.name << " " << count;
    }
}
