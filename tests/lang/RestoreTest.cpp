/*
 * Checks that lang::Restore sets a variable for the length of a scope and puts the earlier value
 * back when the scope is left, by return or by exception, nested scopes included.
 */
#include "lang/Restore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

/// A guarded piece of work that may throw from inside, as a call into user code may.
struct Guarded {
    bool busy = false;
    int  runs = 0;

    void run(bool throws) {
        if (busy) return;
        lang::Restore running(busy, true);
        ++runs;
        if (throws) throw std::runtime_error("from the call");
    }
};

TEST(Restore, GivesTheEarlierValueBackOnEveryWayOut) {
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "thrown" : "returned");
        Guarded guarded;
        if (throws) {
            EXPECT_THROW(guarded.run(true), std::runtime_error);
        } else {
            guarded.run(false);
        }
        EXPECT_FALSE(guarded.busy);
        // Had the flag stayed true, this call would return at once and runs would stay at 1
        // instead of reaching 2.
        guarded.run(false);
        EXPECT_EQ(guarded.runs, 2) << "the next run is not taken for the one under way";
    }
}

TEST(Restore, ANestedScopeLeavesTheOuterValueInPlace) {
    std::string phase = "idle";
    {
        lang::Restore outer(phase, std::string("closing"));
        EXPECT_EQ(phase, "closing");
        try {
            // Saves "closing", the value at its own construction, so unwinding brings back that
            // and not "idle".
            lang::Restore inner(phase, std::string("filtering"));
            EXPECT_EQ(phase, "filtering");
            throw std::runtime_error("from the inner call");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(phase, "closing") << "the outer scope's value, not the first one";
    }
    EXPECT_EQ(phase, "idle");
}

}  // namespace
