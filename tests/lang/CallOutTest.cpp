#include "lang/CallOut.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Caller : lang::Object {};

TEST(CallOut, NestedGuardsOnOneObjectEachSeeItsLastOwnerLetGo) {
    auto                  owner = lang::make<Caller>();
    std::weak_ptr<Caller> watched = owner;
    lang::CallOut         outer(*owner);
    {
        lang::CallOut inner(*owner);
        lang::CallOut other(*lang::make<Caller>());  // a guard on another object counts for that one only
        EXPECT_FALSE(inner.gone());
        EXPECT_FALSE(outer.gone());
        owner = nullptr;
        EXPECT_TRUE(inner.gone()) << "only guards hold it";
        EXPECT_TRUE(other.gone());
    }
    EXPECT_TRUE(outer.gone());
    EXPECT_FALSE(watched.expired()) << "held until the outer guard ends";
}

TEST(CallOut, AnObjectThatNoSharedOwnerHoldsIsNeverGone) {
    Caller        inPlace;
    lang::CallOut guard(inPlace);
    lang::CallOut nested(inPlace);
    EXPECT_FALSE(guard.gone());
    EXPECT_FALSE(nested.gone());
}

}  // namespace
