/*
 * Checks how selected sprites are deleted: with Delete, with Shift and Delete, and by activating
 * the eraser directly. A plain delete kills the sprites but leaves them in their groups; Shift
 * also empties their slots, except in sprite groups. Through the key the eraser acts in the second
 * update after the release, so the tests count frames after `pressDelete`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../OverlayScene.h"
#include "arc/addons/debug/interaction/tools/Eraser.h"
#include "arc/group/ArcTypedSpriteGroup.h"

namespace {

using namespace arc;

/// `a` in the state and in a nested group, `b` in the state, `c` in a sprite group; all three selected.
struct EraserTool : debugtest::OverlayScene {
    std::shared_ptr<ArcSprite>      c;
    std::shared_ptr<ArcGroup>       nested;
    std::shared_ptr<ArcSpriteGroup> spriteGroup;

    void SetUp() override {
        OverlayScene::SetUp();
        a = sprite(100, 100);
        b = sprite(140, 100);
        c = sprite(200, 100);
        nested = lang::make<ArcGroup>();
        nested->add(a);
        spriteGroup = lang::make<ArcSpriteGroup>();
        spriteGroup->add(c);
        // The order fixes the slots the tests look at: `a` 0, `nested` 1, `b` 2, `spriteGroup` 3.
        for (const auto& member : std::vector<std::shared_ptr<ArcBasic>>{a, nested, b, spriteGroup}) {
            state().add(member);
        }
        for (const auto& chosen : {a, b, c}) overlay->selectedItems->add(chosen);
    }
    // Returns right after the release, before any update has seen it. Shift stays down, and the
    // caller lets it go once the eraser has acted.
    void pressDelete(bool shift) {
        if (shift) key(true, SDLK_LSHIFT);
        key(true, SDLK_DELETE);
        frames(1);
        key(false, SDLK_DELETE);
    }
};

TEST_F(EraserTool, DeleteKillsTheSelectionOnceItIsLetGoWhateverToolIsActive) {
    pressDelete(false);
    frames(1);
    EXPECT_TRUE(a->get_exists()) << "acts in the second update after the release";
    frames(1);
    EXPECT_FALSE(a->get_exists());
    EXPECT_FALSE(b->get_alive());
    EXPECT_FALSE(c->get_exists());
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(state().members->at(0), a) << "without Shift the objects stay in their groups";
}

TEST_F(EraserTool, ShiftDeleteAlsoTakesThemOutOfEveryGroupButSpriteGroups) {
    chooseTool(0);
    pressDelete(true);
    frames(2);
    key(false, SDLK_LSHIFT);
    EXPECT_FALSE(a->get_exists());
    // Removal leaves a null in the slot instead of closing the gap, so `nested` and `b` keep their
    // indices 1 and 2.
    EXPECT_EQ(state().members->at(0), nullptr);
    EXPECT_EQ(nested->members->at(0), nullptr);
    EXPECT_EQ(state().members->at(2), nullptr);
    EXPECT_EQ(spriteGroup->group->members->at(0), c) << "killed but left in its sprite group";
    EXPECT_FALSE(c->get_exists());
    EXPECT_EQ(state().members->at(1), nested) << "a group itself is never erased";
}

TEST_F(EraserTool, NothingHappensWhileTheOverlayIsHidden) {
    overlay->toggleVisible();
    pressDelete(false);
    // One frame more than the eraser needs, so its usual delay cannot pass for doing nothing.
    frames(3);
    EXPECT_TRUE(a->get_exists());
    EXPECT_EQ(selection().size(), 3u);
}

TEST_F(EraserTool, ActivatedByHandItErasesAtOnceAndLeavesNoToolActive) {
    // Without a button the eraser is activated in code here, and it acts within the call: no frame
    // runs before the checks.
    overlay->setActiveTool(overlay->getTool<Eraser>());
    EXPECT_FALSE(b->get_exists());
    EXPECT_EQ(overlay->activeTool, nullptr);
}

}  // namespace
