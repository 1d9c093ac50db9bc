#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lifetime {

/// What a callee does to what it stands on, the four ways user code ends a life from inside a call.
enum class Callee {
    /// The callback destroys its own object (the sprite, the timer, the bar it belongs to).
    DestroysItsObject,
    /// The callback makes the owner drop the last reference to its object, without destroy().
    DropsItsObject,
    /// The callback destroys or drops what is calling it (its group, manager, map, emitter, machine, stack).
    EndsItsCaller,
    /// The callback's own object was dropped without destroy() before the call was due.
    ObjectDroppedBefore,
};

inline const char* calleeName(Callee callee) {
    switch (callee) {
        case Callee::DestroysItsObject:
            return "DestroysItsObject";
        case Callee::DropsItsObject:
            return "DropsItsObject";
        case Callee::EndsItsCaller:
            return "EndsItsCaller";
        case Callee::ObjectDroppedBefore:
            return "ObjectDroppedBefore";
    }
    return "?";
}

/// One row: the callback member it exercises ("ArcTimer::onComplete", as the call-out check lists members), what
/// the callee does, and the case itself. A case sets up what the program sets up, runs the step, and checks the two
/// outcomes that the sanitizers cannot: the rest of the step ran (the other members, timers, plugins or pairs got
/// their turn) and nothing was called after its owner had gone. The sanitizer build checks the third: no report.
struct CallOutRow {
    std::string           member;
    Callee                callee;
    std::function<void()> run;
};

/// A callee that cannot happen to a member, and why, in one line instead of a row: {"Class::member",
/// Callee::EndsItsCaller, "why it cannot happen"}. The call-out check counts the line as it counts a row.
struct NotApplicable {
    std::string member;
    Callee      callee;
    std::string reason;
};

/// "ArcTimer::onComplete DestroysItsObject": how a test's listing shows a row or a line.
inline void PrintTo(const CallOutRow& row, std::ostream* out) {
    *out << row.member << " " << calleeName(row.callee);
}
inline void PrintTo(const NotApplicable& line, std::ostream* out) {
    *out << line.member << " " << calleeName(line.callee);
}

/// Test names of the rows and lines: "ArcTimer_onComplete_DestroysItsObject".
inline std::string caseName(const std::string& member, Callee callee) {
    std::string name = member + "_" + calleeName(callee);
    for (char& c : name) {
        if (c == ':') c = '_';
    }
    std::string squeezed;
    for (char c : name) {
        if (c != '_' || squeezed.empty() || squeezed.back() != '_') squeezed += c;
    }
    return squeezed;
}

/// Each table file instantiates the suite with its rows: INSTANTIATE_TEST_SUITE_P(Area, CallOutTable, ...).
inline std::string rowName(const testing::TestParamInfo<CallOutRow>& info) {
    return caseName(info.param.member, info.param.callee);
}

/// A table file with callees that do not apply instantiates this suite with its lines:
/// INSTANTIATE_TEST_SUITE_P(Area, CallOutNotApplicable, testing::ValuesIn(...), lifetime::lineName).
inline std::string lineName(const testing::TestParamInfo<NotApplicable>& info) {
    return caseName(info.param.member, info.param.callee);
}

class CallOutTable : public testing::TestWithParam<CallOutRow> {};
class CallOutNotApplicable : public testing::TestWithParam<NotApplicable> {};

/// Counts what ran, for the outcomes a row checks.
struct Journal {
    int calls = 0;      ///< calls of the callback under test
    int others = 0;     ///< turns of the other members of the same step
    int afterGone = 0;  ///< calls that reached an object after its owner had let it go
};

}  // namespace lifetime
