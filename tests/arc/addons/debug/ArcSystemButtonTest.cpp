/*
 * Sends mouse events to an ArcSystemButton in a running engine and checks its alpha, its toggled
 * flag and how often its handler ran. The scene tests call `add` first, which puts the button on
 * the debugger root; each later move, press or release then runs one frame before the next check.
 * The last two tests need no scene: they build buttons and text fields directly and read their
 * children, size and colours.
 */
#include <gtest/gtest.h>

#include <memory>

#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/DebuggerScene.h"
#include "arc/addons/debug/DebuggerUtil.h"
#include "dais/text/TextField.h"

namespace {

using namespace arc;

/// A button with an 11 x 11 icon at (300, 300), counting its clicks and the toggle state each click saw.
struct SystemButton : debugtest::DebuggerScene {
    int                              clicks = 0;
    bool                             toggledSeen = false;
    std::shared_ptr<ArcSystemButton> button;

    void add(bool toggleMode) {
        // The handler reaches `button` through the captured fixture, so it reads the member only
        // when a click comes, after this assignment is done.
        button = lang::make<ArcSystemButton>(lang::make<GraphicInteractive>(0, 0),
                                             ArcSystemButton::Handler(lang::detached([this] {
                                                 ++clicks;
                                                 toggledSeen = button->get_toggled();
                                             })),
                                             toggleMode);
        button->set_x(300);
        button->set_y(300);
        root->addChild(button);
    }
};

TEST_F(SystemButton, AToggleButtonShowsHoverPressAndToggleInItsAlpha) {
    add(true);
    EXPECT_NEAR(button->get_alpha(), 1, 1e-9);
    moveTo(305, 305);
    EXPECT_NEAR(button->get_alpha(), 0.8, 1e-9);
    click(305, 305);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggledSeen) << "the handler runs after the flip";
    EXPECT_NEAR(button->get_alpha(), 0.3, 1e-9);
    moveTo(400, 400);
    // Leaving gives back the 0.2 that entering took, so the toggled button goes from 0.3 to 0.5
    // and not to full alpha.
    EXPECT_NEAR(button->get_alpha(), 0.5, 1e-9);
    moveTo(305, 305);
    click(305, 305);
    moveTo(400, 400);
    EXPECT_NEAR(button->get_alpha(), 1, 1e-9) << "1.2 kept within 0..1";
    EXPECT_FALSE(button->get_toggled());
}

TEST_F(SystemButton, APlainButtonDimsOnlyWhileHovered) {
    add(false);
    moveTo(305, 305);
    EXPECT_NEAR(button->get_alpha(), 0.8, 1e-9);
    click(305, 305);
    EXPECT_NEAR(button->get_alpha(), 0.8, 1e-9);
    EXPECT_TRUE(button->get_toggled()) << "the flag flips outside toggle mode too";
    moveTo(400, 400);
    EXPECT_NEAR(button->get_alpha(), 1, 1e-9);
}

TEST_F(SystemButton, AReleaseElsewhereKeepsThePressForALaterReleaseOverTheButton) {
    add(false);
    press(305, 305);
    // The icon ends near 311, so this release misses the button. It does not clear the stored
    // press, which is why the next release counts as a click without a new press.
    release(500, 500);
    EXPECT_EQ(clicks, 0);
    release(305, 305);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SystemButton, ADisabledButtonRecordsThePressButNeitherDimsNorClicks) {
    add(true);
    button->enabled = false;
    moveTo(305, 305);
    EXPECT_NEAR(button->get_alpha(), 1, 1e-9);
    press(305, 305);
    release(305, 305);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->get_toggled());
    press(305, 305);
    // Enabling between press and release is enough for a click: the flag matters at the release,
    // while the press was stored regardless of it.
    button->enabled = true;
    release(305, 305);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SystemButton, ADestroyedButtonCallsNothing) {
    add(false);
    // The fixture still holds the object after this call, so the click below tests a destroyed
    // button and not a freed one.
    button->destroy();
    click(305, 305);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->get_numChildren(), 1) << "the icon stays";
}

TEST(SystemButtonParts, ChangeIconKeepsOneIconAndAButtonWithoutOneHasNoSize) {
    auto button = lang::make<ArcSystemButton>(nullptr);
    EXPECT_EQ(button->get_numChildren(), 0);
    EXPECT_DOUBLE_EQ(button->get_width(), 0);
    button->changeIcon(lang::make<GraphicInteractive>(0, 0));
    // The second icon is smaller than the first, 8 against 11, so a width of 8 shows that the old
    // icon was removed as well as the new one added.
    button->changeIcon(lang::make<GraphicCloseButton>(0, 0));
    EXPECT_EQ(button->get_numChildren(), 1);
    EXPECT_DOUBLE_EQ(button->get_width(), 8);
    button->set_toggled(true);
    EXPECT_NEAR(button->get_alpha(), 1, 1e-9) << "outside toggle mode only the flag changes";
}

TEST(DebuggerUtilFields, TextFieldsTakeTheColourAndItsAlphaApart) {
    auto plain = DebuggerUtil::createTextField();
    EXPECT_DOUBLE_EQ(plain->get_x(), 0);
    EXPECT_EQ(plain->get_textColor(), 0xFFFFFFu);
    EXPECT_EQ(*plain->get_defaultTextFormat().size, 12);
    EXPECT_EQ(*plain->get_defaultTextFormat().font, "Monsterrat");
    EXPECT_DOUBLE_EQ(plain->get_alpha(), 1);
    EXPECT_FALSE(plain->selectable);
    // The top byte 0x80 becomes the field's alpha, 128 / 255 or about 0.5, and the low 24 bits
    // become the text colour.
    auto red = DebuggerUtil::createTextField(3, 4, 0x80FF0000, 9);
    EXPECT_EQ(red->get_textColor(), 0xFF0000u);
    EXPECT_DOUBLE_EQ(red->get_alpha(), 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(red->get_y(), 4);
    auto icon = lang::make<GraphicInteractive>(0, 0);
    EXPECT_EQ(DebuggerUtil::fixSize(icon), icon);
}

}  // namespace
