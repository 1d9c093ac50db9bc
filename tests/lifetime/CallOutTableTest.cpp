#include <string>
#include <vector>

#include "lifetime/CallOutTable.h"

using lifetime::CallOutNotApplicable;
using lifetime::CallOutTable;

// Every row of every table file runs here, one test per row.
TEST_P(CallOutTable, EndsNoLifeItStandsOn) {
    GetParam().run();
}

// A table file without such lines leaves the suite empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CallOutNotApplicable);

namespace {

/// The instantiated rows of the table, as the test listing shows each: "ArcTimer::onComplete DestroysItsObject".
std::vector<std::string> tableRows() {
    std::vector<std::string> rows;
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    const std::string        suffix = "/CallOutTable";
    for (int s = 0; s < program.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *program.GetTestSuite(s);
        const std::string         name = suite.name();
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        for (int t = 0; t < suite.total_test_count(); ++t) rows.emplace_back(suite.GetTestInfo(t)->value_param());
    }
    return rows;
}

}  // namespace

// A line says why a callee cannot happen to a member: it has a reason, and no row runs that very case.
TEST_P(CallOutNotApplicable, GivesAReasonAndHasNoRow) {
    const lifetime::NotApplicable& line = GetParam();
    EXPECT_FALSE(line.reason.empty());
    const std::string pair = line.member + " " + lifetime::calleeName(line.callee);
    for (const std::string& row : tableRows()) EXPECT_NE(row, pair) << "a row runs what the line says cannot happen";
}
