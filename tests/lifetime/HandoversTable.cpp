// The call-out table of hand-overs: a call-out that ends one thing and asks for the next in its place, which the
// step must carry out as asked, and no later step undo.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSubState.h"
#include "arc/system/LoopFixture.h"
#include "lang/Callback.h"
#include "lifetime/CallOutTable.h"

namespace handovers {

using lifetime::Callee;
using lifetime::CallOutRow;

/// The engine loop on a headless window, for one row.
struct Loop : looptest::LoopFixture {
    Loop() { SetUp(); }
    ~Loop() override { TearDown(); }
    void TestBody() override {}
    using looptest::LoopFixture::frame;
};

/// A substate that counts its steps.
class Counted : public arc::ArcSubState {
public:
    static constexpr const char* CLASS_NAME = "lifetime.handovers.Counted";
    int                          updates = 0;

    void update(double elapsed) override {
        ++updates;
        arc::ArcSubState::update(elapsed);
    }
};

std::vector<CallOutRow> rows() {
    return {
        {"ArcSubState::closeCallback", Callee::DropsItsObject,
         [] {
             // The close callback of the open substate opens the next one, which takes its place.
             Loop                   loop;
             auto                   state = std::dynamic_pointer_cast<looptest::JournalState>(arc::ArcG::get_state());
             auto                   first = lang::make<Counted>();
             auto                   next = lang::make<Counted>();
             std::weak_ptr<Counted> closed = first;
             first->closeCallback =
                 lang::Callback<void()>::of(first.get(), [&state, &next] { state->openSubState(next); });
             state->openSubState(first);
             loop.frame(17);
             state->closeSubState();
             first = nullptr;
             loop.frame(17);
             ASSERT_EQ(state->subState, next);
             EXPECT_TRUE(closed.expired()) << "the closed substate was let go";
             loop.frame(17);
             loop.frame(17);
             EXPECT_EQ(state->subState, next) << "the next substate stays open";
             EXPECT_FALSE(next->isDestroyed());
             EXPECT_EQ(next->updates, 3) << "stepped from the step that opened it on";
         }},
    };
}

}  // namespace handovers

using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Handovers, CallOutTable, testing::ValuesIn(handovers::rows()), lifetime::rowName);
