/*
 * Checks that the Steam controller layer answers as if no controller were there. Queries give
 * zero, -1, null or empty data, and an action bound to a Steam input then sees that input as
 * released in each frame.
 */
#include "arc/input/actions/ArcSteamController.h"

#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInputDigitalSteam.h"
#include "arc/input/actions/ArcSteamControllerMetadata.h"
#include "arc/input/actions/DigitalActionData.h"

namespace {

using arc::ArcSteamController;

TEST(ArcSteamController, EveryQueryGivesAnEmptyAnswer) {
    EXPECT_EQ(ArcSteamController::get_MAX_CONTROLLERS(), 0);
    EXPECT_EQ(ArcSteamController::get_MAX_ORIGINS(), 0);
    EXPECT_EQ(ArcSteamController::getFirstActiveHandle(), -1);
    EXPECT_EQ(ArcSteamController::getDigitalActionHandle("jump"), -1);
    EXPECT_TRUE(ArcSteamController::getConnectedControllers().empty());
    EXPECT_EQ(ArcSteamController::getAnalogActionData(0, 0), nullptr);
    auto first = ArcSteamController::getDigitalActionData(0, 0);
    auto second = ArcSteamController::getDigitalActionData(0, 0);
    // Each call makes a new object, so a caller that writes to one answer cannot change the next.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->bActive || first->bState);
    auto metadata = lang::make<arc::ArcSteamControllerMetadata>();
    EXPECT_EQ(metadata->handle, -1);
    EXPECT_EQ(metadata->connected->ID, 0);
}

using SteamSteps = ActionFixture;

TEST_F(SteamSteps, ADigitalSteamInputIsReleasedInEveryStep) {
    // The hook is static and outlives single tests, so this also relies on earlier managers having
    // cleared it.
    EXPECT_FALSE(ArcSteamController::onControllerConnect) << "no manager yet";
    // Trigger 0 matches a released input and so fires in all three steps, while 2 needs a fresh
    // press and never fires.
    for (int trigger : {0, 2}) {
        auto action = lang::make<arc::ArcActionDigital>("fire");
        action->add(lang::make<arc::ArcActionInputDigitalSteam>(5, trigger));
        int matched = 0;
        for (int i = 0; i < 3; ++i) {
            step();
            matched += action->check() ? 1 : 0;
        }
        EXPECT_EQ(matched, trigger == 0 ? 3 : 0) << trigger;
    }
    EXPECT_FALSE(lang::make<arc::ArcActionInputDigitalSteam>(5, 0)->getSteamControllerData(2));
}

}  // namespace
