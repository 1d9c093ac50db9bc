#include "lang/Step.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "lang/Object.h"

namespace {

/// Counts its own end, and may hold what its destructor lets go of.
struct Counted : lang::Object {
    int*                     ended = nullptr;
    std::shared_ptr<Counted> held;
    ~Counted() override {
        if (ended) ++*ended;
    }
};

std::shared_ptr<Counted> counted(int& ended) {
    auto object = lang::make<Counted>();
    object->ended = &ended;
    return object;
}

TEST(Step, OutsideAnyStepTheLastOwnerFreesAtOnce) {
    int  ended = 0;
    auto object = counted(ended);
    object = nullptr;
    EXPECT_EQ(ended, 1);
}

TEST(Step, InsideAStepTheLastOwnerFreesWhenTheOutermostStepCloses) {
    int                    ended = 0;
    auto                   object = counted(ended);
    std::weak_ptr<Counted> watched = object;
    {
        lang::Step outer;
        {
            lang::Step inner;
            object = nullptr;
            EXPECT_TRUE(watched.expired()) << "weak references expire at once";
        }
        EXPECT_EQ(ended, 0) << "an inner step's end is not the step's end";
        EXPECT_TRUE(lang::Step::open());
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(lang::Step::open());
}

TEST(Step, WhatAFreedObjectLetsGoOfIsFreedInTheSameEnd) {
    int ended = 0;
    {
        lang::Step step;
        // A chain, each holding the next: freeing the first lets go of the rest.
        auto first = counted(ended);
        auto link = first;
        for (int i = 0; i < 1000; ++i) {
            link->held = counted(ended);
            link = link->held;
        }
        link = nullptr;
        first = nullptr;
        EXPECT_EQ(ended, 0);
    }
    EXPECT_EQ(ended, 1001);
}

/// Opens a step of its own while it ends, and lets go of an object inside it.
struct EndsInAStep : lang::Object {
    std::shared_ptr<Counted> held;
    ~EndsInAStep() override {
        lang::Step step;
        held = nullptr;
    }
};

TEST(Step, ADestructorThatOpensAStepLeavesWhatItLetGoToTheRunningEnd) {
    int ended = 0;
    {
        lang::Step step;
        auto       object = lang::make<EndsInAStep>();
        object->held = counted(ended);
        object = nullptr;
    }
    EXPECT_EQ(ended, 1);
}

TEST(Step, AnotherThreadFreesAtOnceWhileTheEngineIsInAStep) {
    int         ended = 0;
    auto        object = counted(ended);
    lang::Step  step;
    std::thread loader([owned = std::move(object)]() mutable { owned = nullptr; });
    loader.join();
    EXPECT_EQ(ended, 1) << "a step is the engine thread's own";
}

TEST(Step, AtTheProcessEndWhatWaitsGoesAndLaterDropsFreeAtOnce) {
    int         ended = 0;
    std::thread ending([&ended] {  // the end is for good: a thread of its own stands for the process
        lang::Step frame;
        auto       waiting = counted(ended);
        auto       later = counted(ended);
        waiting = nullptr;
        lang::Step::endAll();
        EXPECT_EQ(ended, 1);
        later = nullptr;
        EXPECT_EQ(ended, 2);
    });
    ending.join();
    EXPECT_EQ(ended, 2);
}

TEST(Step, AWeakReferenceThatOutlivesAMadeObjectKeepsNoObject) {
    for (bool inAStep : {false, true}) {
        int                    ended = 0;
        std::weak_ptr<Counted> outliving;
        {
            std::optional<lang::Step> step;
            if (inAStep) step.emplace();
            auto object = counted(ended);
            outliving = object;
            object = nullptr;
            EXPECT_TRUE(outliving.expired()) << inAStep;
        }
        EXPECT_EQ(ended, 1) << inAStep;
        EXPECT_EQ(outliving.lock(), nullptr) << inAStep;
        outliving.reset();  // the block goes with it; the leak check would tell otherwise
    }
}

TEST(Step, OnlyMakeGivesTheStepRule) {
    EXPECT_TRUE(lang::madeByMake(lang::make<Counted>()));
    EXPECT_FALSE(lang::madeByMake(std::make_shared<Counted>()));
}

}  // namespace
