/*
 * Compares trackers and watches with plain windows built from the same arguments, through size,
 * limits, visibility, number of children and id. The ids make the order of creation matter: each
 * window must be made directly after the one it is compared with.
 */
#include "arc/addons/debug/watch/Tracker.h"

#include <gtest/gtest.h>

#include <memory>

#include "arc/addons/debug/Window.h"
#include "lang/Class.h"

namespace arc {
namespace {

// `made` has to be the very next window numbered after `plain`, since its id is expected to be one
// higher.
void expectSameWindow(Window& made, Window& plain) {
    EXPECT_EQ(made.get_windowWidth(), plain.get_windowWidth());
    EXPECT_EQ(made.get_windowHeight(), plain.get_windowHeight());
    EXPECT_EQ(made.get_numChildren(), plain.get_numChildren()) << "the same parts: no close button, a handle";
    EXPECT_EQ(made.minSize.x, plain.minSize.x);
    EXPECT_EQ(made.minSize.y, plain.minSize.y);
    EXPECT_EQ(made.maxSize.x, plain.maxSize.x);
    EXPECT_EQ(made.maxSize.y, plain.maxSize.y);
    EXPECT_EQ(made.get_visible(), plain.get_visible());
    EXPECT_EQ(made.get_id(), plain.get_id() + 1) << "a window without a close button, numbered like the others";
}

TEST(Tracker, MadeWithOnlyATitleIsTheWindowMadeWithThatTitle) {
    auto plain = lang::make<Window>("Tracked");
    auto tracker = lang::make<Tracker>("Tracked");
    expectSameWindow(*tracker, *plain);
    auto watch = lang::make<Watch>("Tracked");
    // Compared with the tracker and not with `plain`: if plain has id n, the tracker has n + 1 and
    // the watch n + 2.
    expectSameWindow(*watch, *tracker);

    // A tracker counts as a watch, and a watch as a window.
    EXPECT_TRUE(lang::Class::of<Watch>().isInstance(tracker.get()));
    EXPECT_TRUE(lang::Class::of<Window>().isInstance(watch.get()));
    EXPECT_EQ(lang::Class::of<Tracker>().name(), "arc.system.debug.watch.Tracker");
    for (const auto& window :
         {plain, std::static_pointer_cast<Window>(tracker), std::static_pointer_cast<Window>(watch)}) {
        window->destroy();
    }
}

TEST(Tracker, PassesEveryArgumentToTheWindow) {
    auto tracker = lang::make<Tracker>("Sized", nullptr, 120, 90, false, std::nullopt, true, false);
    EXPECT_EQ(tracker->get_windowWidth(), 120);
    EXPECT_EQ(tracker->get_windowHeight(), 90);
    auto window = lang::make<Window>("Sized", nullptr, 120, 90, false, std::nullopt, true, false);
    // An equal number of children shows that the flags arrived, as they decide which parts the
    // window builds.
    EXPECT_EQ(tracker->get_numChildren(), window->get_numChildren()) << "a close button, no handle";
    tracker->destroy();
    window->destroy();
}

}  // namespace
}  // namespace arc
