/*
 * Checks the debugger's window in four steps: its size and layout without a stage, what a derived
 * class can read of it, its answers to the pointer on a stage, and the shown state it keeps in the
 * save. Windows on a stage need one frame after addChild before they listen to the pointer.
 * Windows without a close button take their id from a static counter and use the entry with that
 * index in the "windowSettings" list of ArcG::save. Closable windows touch neither, which is why
 * the layout and pointer tests use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DebuggerScene.h"
#include "arc/addons/debug/ArcSystemButton.h"
#include "arc/addons/debug/DebuggerGraphics.h"
#include "arc/addons/debug/Window.h"
#include "arc/addons/debug/WindowTestAccess.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/util/ArcSave.h"
#include "dais/display/Bitmap.h"
#include "dais/geom/Rectangle.h"
#include "dais/text/TextField.h"

namespace {

using namespace arc;

// The seventh argument makes the window closable, so building one takes no id and writes nothing
// to the save.
std::shared_ptr<Window> closableWindow(double width, double height,
                                       const std::optional<dais::Rectangle>& bounds = std::nullopt) {
    return lang::make<Window>("w", nullptr, width, height, true, bounds, true);
}

TEST(WindowLayout, SizeKeepsWithinItsLimits) {
    struct Case {
        const char*                    what;
        double                         width, height;
        std::optional<dais::Rectangle> bounds;
        int                            expectedWidth, expectedHeight;
    };
    // A size loses its sign and its fraction, is raised to at least 50 x 30 and may not exceed the
    // bounds. Where the two limits clash the bounds win: a width of 500 in bounds 40 wide ends at
    // 40, not at the minimum of 50.
    const std::vector<Case> cases = {
        {"below the minimum", 10, 10, std::nullopt, 50, 30},
        {"negative sizes count by their size", -120, 80, std::nullopt, 120, 80},
        {"fractions are cut", 99.9, 40.5, std::nullopt, 99, 40},
        {"the bounds are the maximum", 500, 500, dais::Rectangle(0, 0, 200, 100), 200, 100},
        {"narrow bounds win over the minimum", 500, 500, dais::Rectangle(0, 0, 40, 100), 40, 100},
    };
    for (const auto& c : cases) {
        // Starts at 0 x 0, so the size checked below comes from resize alone.
        auto window = closableWindow(0, 0, c.bounds);
        window->resize(c.width, c.height);
        EXPECT_EQ(window->get_windowWidth(), c.expectedWidth) << c.what;
        EXPECT_EQ(window->get_windowHeight(), c.expectedHeight) << c.what;
    }
}

TEST(WindowLayout, PartsFollowTheSize) {
    auto window = lang::make<Window>("Title", lang::make<GraphicInteractive>(0, 0), 0, 0, true, std::nullopt, true);
    ASSERT_EQ(window->get_numChildren(), 7) << "shadow, body, header, title, icon, handle, close button";
    EXPECT_EQ(window->get_windowWidth(), 0) << "0 x 0 is not laid out";
    window->resize(120, 80);
    // The parts are addressed by child index, so a part added or moved in the window's child list
    // shifts these numbers.
    auto body = window->getChildAt(1), header = window->getChildAt(2), title = window->getChildAt(3);
    auto handle = window->getChildAt(5), close = window->getChildAt(6);
    EXPECT_DOUBLE_EQ(header->get_width(), 120);
    EXPECT_DOUBLE_EQ(body->get_y(), 15);
    // The header takes the top 15 pixels, which leaves 80 - 15 = 65 for the body.
    EXPECT_DOUBLE_EQ(body->get_height(), 65);
    EXPECT_DOUBLE_EQ(window->getChildAt(0)->get_y(), 80) << "the shadow lies under the window";
    EXPECT_DOUBLE_EQ(title->get_x(), 18) << "right of an 11-pixel icon";
    // The handle starts 10 pixels inside the right and lower edges: 120 - 10 = 110 and 80 - 10 =
    // 70.
    EXPECT_DOUBLE_EQ(handle->get_x(), 110);
    EXPECT_DOUBLE_EQ(handle->get_y(), 70);
    // The button is 8 pixels wide and keeps 3 pixels from the right and upper edges, so x is 109.
    EXPECT_DOUBLE_EQ(close->get_x(), 120 - 8 - 3);
    EXPECT_DOUBLE_EQ(close->get_y(), 3);
}

TEST(WindowLayout, RepositionKeepsTheWindowInsideItsBounds) {
    auto window = closableWindow(100, 50, dais::Rectangle(0, 0, 300, 200));
    // The right edge may reach 300 at most, so x stops at 300 - 100 = 200, and y is raised from
    // -10 to 0.
    window->reposition(250, -10);
    EXPECT_DOUBLE_EQ(window->get_x(), 200);
    EXPECT_DOUBLE_EQ(window->get_y(), 0);
    // These bounds also limit the width, from 100 to 40. The window then spans them fully, and x
    // comes out at 50 - 40 = 10 although 0 was asked for.
    auto wide = closableWindow(100, 50, dais::Rectangle(10, 10, 40, 300));
    wide->reposition(0, 0);
    EXPECT_DOUBLE_EQ(wide->get_x(), 50 - 40) << "wider than its bounds: right edge on the bounds' right edge";
}

TEST(WindowLayout, AWindowDestroyedBeforeReachingAStageStopsWaitingForOne) {
    auto window = closableWindow(100, 50);
    // A window that is not on a stage yet looks for one on every frame. Destroying it has to drop
    // that listener, or a dead window would go on being called.
    EXPECT_TRUE(window->hasEventListener("enterFrame"));
    window->destroy();
    EXPECT_FALSE(window->hasEventListener("enterFrame"));
    EXPECT_EQ(window->get_numChildren(), 1) << "only the close button's entry is left";
}

/// A derived window that shows what it reads of its frame.
class FramedWindow : public Window {
public:
    static constexpr const char* CLASS_NAME = "test.FramedWindow";
    using Window::get_background;
    using Window::get_bounds;
    using Window::get_closeButton;
    using Window::get_drag;
    using Window::get_handle;
    using Window::get_header;
    using Window::get_icon;
    using Window::get_shadow;
    using Window::get_title;
    using Window::isAlwaysOnTop;
    using Window::isClosable;
    using Window::isOverHandle;
    using Window::isOverHeader;
    using Window::isResizable;
};

TEST(WindowFrame, ADerivedWindowReadsItsPartsAndSettings) {
    auto full = lang::make<FramedWindow>("Tools", lang::make<GraphicInteractive>(0, 0), 120, 80, true,
                                         dais::Rectangle(0, 0, 300, 200), true, false);
    EXPECT_EQ(full->get_windowWidth(), 120);
    EXPECT_EQ(full->get_windowHeight(), 80);
    ASSERT_TRUE(full->get_bounds().has_value());
    EXPECT_DOUBLE_EQ(full->get_bounds()->width, 300);
    ASSERT_TRUE(full->get_title() && full->get_header() && full->get_background() && full->get_shadow());
    EXPECT_EQ(full->get_title()->get_text(), "Tools");
    // Compared with the child list, so the accessors must return the very parts that are on
    // display and not copies or stale ones.
    EXPECT_EQ(full->get_header(), full->getChildAt(2));
    EXPECT_DOUBLE_EQ(full->get_header()->get_width(), 120);
    EXPECT_EQ(full->get_icon(), full->getChildAt(4));
    EXPECT_EQ(full->get_handle(), full->getChildAt(5));
    EXPECT_EQ(full->get_closeButton(), full->getChildAt(6));
    EXPECT_TRUE(full->isResizable());
    EXPECT_TRUE(full->isClosable());
    EXPECT_FALSE(full->isAlwaysOnTop());
    // No pointer has moved over this window, so both flags still have their starting value.
    EXPECT_FALSE(full->isOverHeader() || full->isOverHandle());

    // Without an icon and without resizing, the window makes neither of those two parts, and their
    // accessors give null.
    auto bare = lang::make<FramedWindow>("Bare", nullptr, 60, 40, false, std::nullopt, true, true);
    EXPECT_FALSE(bare->get_bounds().has_value());
    EXPECT_EQ(bare->get_icon(), nullptr);
    EXPECT_EQ(bare->get_handle(), nullptr);
    EXPECT_FALSE(bare->isResizable());
    EXPECT_TRUE(bare->isAlwaysOnTop());
    // Neither window reached a stage, so destroy is what ends their wait for one.
    full->destroy();
    bare->destroy();
}

struct WindowOnStage : debugtest::DebuggerScene {
    /// A resizable window at (100, 100) of 200 x 100 inside the window area.
    std::shared_ptr<Window> add(bool alwaysOnTop = true) {
        auto window =
            lang::make<Window>("Drag me", nullptr, 200, 100, true, dais::Rectangle(0, 0, 832, 480), true, alwaysOnTop);
        // The pointer tests count from this corner: the header covers y 100 to 115, and the handle
        // starts at (290, 190).
        window->reposition(100, 100);
        root->addChild(window);
        frames(1);  // reaches the stage and starts listening
        return window;
    }
};

TEST_F(WindowOnStage, DraggedByItsHeaderWithinItsBounds) {
    auto window = add();
    // The window learns from a pointer move that the pointer is over its header, so the move has
    // to come before the press.
    moveTo(120, 105);
    press(120, 105);
    EXPECT_TRUE(window->isDragging());
    moveTo(150, 145);
    // The grab point lies 20 pixels right of and 5 below the window's corner. With the pointer at
    // (150, 145) the corner goes to (130, 140).
    EXPECT_DOUBLE_EQ(window->get_x(), 130);
    EXPECT_DOUBLE_EQ(window->get_y(), 140);
    // Less the grab offset this asks for (-15, 0), and the bounds raise x to 0.
    moveTo(5, 5);
    EXPECT_DOUBLE_EQ(window->get_x(), 0) << "kept inside the bounds";
    EXPECT_DOUBLE_EQ(window->get_y(), 0);
    release(5, 5);
    moveTo(300, 300);
    EXPECT_DOUBLE_EQ(window->get_x(), 0) << "the release ends the drag";
}

TEST_F(WindowOnStage, ADerivedWindowReadsThePointerOverItsHeaderAndTheDragOffset) {
    auto window = lang::make<FramedWindow>("Drag me", nullptr, 200, 100, true, dais::Rectangle(0, 0, 832, 480), true);
    window->reposition(100, 100);
    root->addChild(window);
    frames(1);
    moveTo(120, 105);
    EXPECT_TRUE(window->isOverHeader());
    EXPECT_FALSE(window->isOverHandle());
    press(120, 105);
    // The drag offset is the pointer minus the window's position: 120 - 100 = 20 and 105 - 100 =
    // 5.
    EXPECT_DOUBLE_EQ(window->get_drag().x, 20);
    EXPECT_DOUBLE_EQ(window->get_drag().y, 5);
    release(120, 105);
    // The 10-pixel handle starts at (290, 190), so this point lies on it.
    moveTo(296, 196);
    EXPECT_TRUE(window->isOverHandle());
}

// The window listens to the same presses as the game, and its own handling must not keep them from
// ArcG::mouse.
TEST_F(WindowOnStage, TheGamesMouseStillSeesPressesOnAWindow) {
    add();
    moveTo(120, 105);
    press(120, 105);
    EXPECT_TRUE(ArcG::mouse->get_pressed());
    release(120, 105);
    EXPECT_FALSE(ArcG::mouse->get_pressed());
}

TEST_F(WindowOnStage, APressOnTheBodyNeitherDragsNorResizes) {
    auto window = add();
    // This point is below the 15-pixel header and well short of the handle at (290, 190), so a
    // press here has nothing to grab.
    moveTo(150, 150);
    press(150, 150);
    moveTo(200, 200);
    EXPECT_DOUBLE_EQ(window->get_x(), 100);
    EXPECT_EQ(window->get_windowWidth(), 200);
}

TEST_F(WindowOnStage, ResizedByItsHandleWithinItsLimits) {
    auto window = add();
    moveTo(296, 196);  // 4 pixels inside the lower right corner
    press(296, 196);
    EXPECT_TRUE(window->isResizing());
    // A move over no distance must leave the size alone. If the corner jumped to the pointer, the
    // width would become 196.
    moveTo(296, 196);
    EXPECT_EQ(window->get_windowWidth(), 200) << "the corner keeps its offset from the pointer";
    // The pointer goes 10 right and 20 down from the grab point, so 200 x 100 becomes 210 x 120.
    moveTo(306, 216);
    EXPECT_EQ(window->get_windowWidth(), 210);
    EXPECT_EQ(window->get_windowHeight(), 120);
    // With its 4-pixel offset the corner would land at (4, 4), 96 pixels left of and above the
    // window's own corner. The size stops at the minimum and does not take the 96 by magnitude, as
    // a direct resize to a negative size would.
    moveTo(0, 0);
    EXPECT_EQ(window->get_windowWidth(), 50) << "the minimum size";
    EXPECT_EQ(window->get_windowHeight(), 30);
    release(0, 0);
    EXPECT_FALSE(window->isResizing());
}

TEST_F(WindowOnStage, APressRaisesAnAlwaysOnTopWindowOnly) {
    // Lies exactly over the first window, because both are placed at (100, 100) and this one was
    // added later.
    auto raised = add(true);
    auto kept = add(false);
    auto cover = add(true);
    // Moved out of the way of the presses. It stays the topmost child, so a raised window has
    // something to overtake.
    cover->reposition(500, 300);
    moveTo(120, 105);
    press(120, 105);  // the header of `kept` lies over `raised`
    release(120, 105);
    EXPECT_EQ(root->getChildIndex(kept), root->getChildIndex(cover) - 1) << "not raised";
    // Uncovers the first window, so the same press now reaches its header.
    kept->reposition(400, 0);
    moveTo(120, 105);
    press(120, 105);
    release(120, 105);
    EXPECT_EQ(root->getChildIndex(raised), root->get_numChildren() - 1);
}

TEST_F(WindowOnStage, TheCloseButtonDestroysTheWindow) {
    auto window = add();
    // The middle of the close button: from the right edge at 300 go back the 3-pixel margin and
    // half of the 8-pixel button to 293. Downwards it is 100 + 3 + 4 = 107.
    moveTo(100 + 200 - 3 - 4, 107);
    click(100 + 200 - 3 - 4, 107);
    EXPECT_EQ(window->get_numChildren(), 1) << "only the close button's entry is left";
    // The next press falls where the header used to be. A listener left behind by the destroyed
    // window would start a drag there.
    moveTo(300, 300);
    press(120, 105);
    moveTo(200, 200);
    EXPECT_DOUBLE_EQ(window->get_x(), 100) << "no longer dragged";
}

// Covers windows without a close button, whose shown state is saved as a list of booleans indexed
// by window id.
struct WindowSettings : debugtest::DebuggerScene {
    // A missing setting gives an empty list, so a test can tell that nothing was written from a
    // list full of shown entries.
    static std::vector<bool> saved() {
        std::vector<bool> list;
        lang::Dynamic     settings = ArcG::save->data.get("windowSettings");
        if (settings.isNull()) return list;
        for (const auto& entry : settings.array()) list.push_back(entry.asBool());
        return list;
    }
    // The counter is set just before the window is made, so the window takes exactly this id.
    // Passing false for closable is what makes it take an id and read its saved entry.
    static std::shared_ptr<Window> fixedWindow(int id) {
        WindowTestAccess::setWindowAmount(id);
        return lang::make<Window>("fixed", nullptr, 100, 50, true, std::nullopt, false);
    }
};

TEST_F(WindowSettings, AFirstWindowWritesTenShownEntriesAndStartsShown) {
    ASSERT_TRUE(saved().empty());
    auto window = fixedWindow(0);
    EXPECT_EQ(window->get_id(), 0);
    EXPECT_EQ(Window::windowAmount(), 1);
    EXPECT_TRUE(window->get_visible());
    EXPECT_EQ(saved(), std::vector<bool>(10, true));
}

TEST_F(WindowSettings, TheShownStateIsKeptAndRestored) {
    auto window = fixedWindow(3);
    auto button = lang::make<ArcSystemButton>(nullptr, ArcSystemButton::Handler(), true);
    // Assigned after the window was made, so only later changes of the shown state reach this
    // button.
    window->toggleButton = button;
    window->setVisible(false);
    EXPECT_FALSE(saved()[3]);
    // The button shows the opposite of the window's state: a hidden window leaves it toggled and
    // faded to 0.3.
    EXPECT_TRUE(button->get_toggled());
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
    EXPECT_FALSE(fixedWindow(3)->get_visible()) << "a window made with that id again starts hidden";
    // Flips the window from hidden to shown and writes that too, so the next window with id 3
    // reads true.
    window->toggleVisible();
    EXPECT_TRUE(fixedWindow(3)->get_visible());
}

TEST_F(WindowSettings, WindowsBeyondTheFirstTenStartShown) {
    // Has the first ten entries written, so id 12 lies past the end of the stored list.
    fixedWindow(0);
    auto late = fixedWindow(12);
    EXPECT_TRUE(late->get_visible());
    late->setVisible(false);
    // Hiding window 12 grows the list from 10 to 13 entries. Entries 10 and 11 belong to no window
    // yet and are filled in as shown.
    std::vector<bool> expected(13, true);
    expected[12] = false;
    EXPECT_EQ(saved(), expected) << "the entries in between stay shown";
}

TEST_F(WindowSettings, StoredSettingsOfTheWrongKindReadAsShownAndAreMendedForTheNextSave) {
    struct Case {
        const char*       what;
        lang::Dynamic     stored;
        bool              shown;  // window 1
        std::vector<bool> mended;
    };
    const std::vector<bool> fresh(10, true);
    // A stored value that is not an array is replaced by ten shown entries. In an array only the
    // entries that are not booleans become true, and the length stays: {false, "false", false}
    // turns into {false, true, false}, so window 1 is shown. No text or number is converted, which
    // is why "false" and 0 both read as shown.
    const Case              cases[] = {
                     {"a string", lang::Dynamic("true,false"), true, fresh},
                     {"a number", lang::Dynamic(0), true, fresh},
                     {"NaN", lang::Dynamic(std::nan("")), true, fresh},
                     {"a boolean", lang::Dynamic(false), true, fresh},
                     {"a record", lang::Dynamic::makeRecord({{"1", false}}), true, fresh},
                     {"a string entry", lang::Dynamic::makeArray({false, "false", false}), true, {false, true, false}},
                     {"a number entry", lang::Dynamic::makeArray({false, 0}), true, {false, true}},
                     {"NaN and record entries",
                      lang::Dynamic::makeArray({std::nan(""), lang::Dynamic::makeRecord(), false}),
                      true,
                      {true, true, false}},
                     {"a usable entry beside a bad one", lang::Dynamic::makeArray({"x", false}), false, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcG::save->data.set("windowSettings", c.stored);
        std::shared_ptr<Window> window;
        ASSERT_NO_THROW(window = fixedWindow(1));
        EXPECT_EQ(window->get_visible(), c.shown);
        EXPECT_EQ(saved(), c.mended) << "what the next flush writes";
        // Only entry 1 may change here, which proves that the mended list can be written to and
        // that the other entries survive.
        window->setVisible(!c.shown);
        std::vector<bool> written = c.mended;
        written[1] = !c.shown;
        EXPECT_EQ(saved(), written);
    }
}

TEST_F(WindowSettings, AClosableWindowLeavesTheSaveAndTheCountAlone) {
    // A count other than 0, so that both an increase and a reset would be noticed.
    WindowTestAccess::setWindowAmount(5);
    auto window = lang::make<Window>("closable", nullptr, 100, 50, true, std::nullopt, true);
    window->setVisible(false);
    EXPECT_EQ(Window::windowAmount(), 5);
    EXPECT_TRUE(saved().empty());
}

}  // namespace
