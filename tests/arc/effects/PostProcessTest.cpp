/*
 * Runs the calls of a post-process effect without an engine fixture and checks that `set_to` gives
 * null, while ArcG::addPostProcess hands back the pointer it was given, null included.
 */
#include "arc/effects/postprocess/PostProcess.h"

#include <gtest/gtest.h>

#include "arc/ArcG.h"
#include "dais/geom/Rectangle.h"

namespace arc {
namespace {

TEST(PostProcessTest, EffectIsInertAndRegistersNothing) {
    auto effect = lang::make<PostProcess>("void main() {}");
    auto next = lang::make<PostProcess>("");
    effect->enable(next);
    effect->capture();
    effect->rebuild();
    effect->update(0.016);
    effect->render(dais::Rectangle(0, 0, 10, 10));
    effect->setUniform("time", 1);
    EXPECT_EQ(effect->set_to(next), nullptr);
    EXPECT_EQ(ArcG::addPostProcess(effect), effect);
    EXPECT_EQ(ArcG::addPostProcess(nullptr), nullptr);
    ArcG::removePostProcess(effect);
}

}  // namespace
}  // namespace arc
