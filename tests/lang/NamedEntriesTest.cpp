/*
 * Checks a list of entries keyed by their name member: adding a known name overwrites the entry in
 * place, a new name goes to the end, and look-up gives a pointer or null.
 */
#include "lang/NamedEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lang {
namespace {

struct Setting {
    std::string name;
    int         value;
};

// Copies the entries to pairs, which have an operator== that Setting lacks, so one comparison
// covers both order and values.
std::vector<std::pair<std::string, int>> listed(const NamedEntries<Setting>& entries) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& entry : entries) out.emplace_back(entry.name, entry.value);
    return out;
}

TEST(NamedEntries, ANewNameIsAppendedAndAKnownOneReplacedWhereItStands) {
    NamedEntries<Setting> entries;
    entries.add({"a", 1});
    entries.add({"b", 2});
    entries.add({"c", 3});
    entries.add({"a", 10});
    entries.add({"d", 4});
    EXPECT_EQ(listed(entries), (std::vector<std::pair<std::string, int>>{{"a", 10}, {"b", 2}, {"c", 3}, {"d", 4}}));
    EXPECT_EQ(entries.size(), 4u);
}

TEST(NamedEntries, FindsTheCurrentEntryOrNull) {
    NamedEntries<Setting> entries;
    EXPECT_EQ(entries.find("a"), nullptr);
    entries.add({"a", 1});
    entries.add({"b", 2});
    entries.add({"b", 20});
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(entries.find("b"), nullptr);
    EXPECT_EQ(entries.find("b")->value, 20);
    EXPECT_EQ(entries.find("a")->value, 1);
    EXPECT_EQ(entries.find("B"), nullptr);
}

}  // namespace
}  // namespace lang
