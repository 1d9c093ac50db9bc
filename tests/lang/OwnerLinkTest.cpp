#include "lang/OwnerLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Owner : lang::Object {};

}  // namespace

TEST(OwnerLink, ReachesAHeldOwnerUntilItGoesAndIsEmptyForNone) {
    auto                 owner = lang::make<Owner>();
    std::weak_ptr<Owner> link = lang::ownerLink(owner.get(), "A test's owner");
    EXPECT_EQ(link.lock(), owner);
    owner.reset();
    EXPECT_TRUE(link.expired());
    EXPECT_TRUE(lang::ownerLink<Owner>(nullptr, "A test's owner").expired());
}

// Such a link would reach nothing for good, and the holder would go on as if it had no owner.
TEST(OwnerLink, RefusesAnOwnerThatNoSharedOwnerHolds) {
    Owner unheld;
    try {
        lang::ownerLink(&unheld, "A test's owner");
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "A test's owner must be held by a shared owner");
    }
}
