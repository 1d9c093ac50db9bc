/*
 * Feeds mouse input to a Stage and checks which object becomes the target and which listeners hear
 * of it, in what order. Most tests build small scenes from named squares, attach logging listeners
 * with watch, send input with mouse and compare the log in seen with the exact expected sequence.
 * The table of pointer takers instead asks the stage's targeting object directly, without events.
 * Coordinates passed in are stage coordinates; where squares overlap, the one added last lies on
 * top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "keel/WindowHandler.h"
#include "lang/Object.h"

using namespace dais;

namespace {

/// A sprite at (x, y) showing a size x size bitmap.
std::shared_ptr<Sprite> square(double x, double y, int size, const std::string& name) {
    auto sprite = lang::make<Sprite>();
    sprite->name = name;
    sprite->set_x(x);
    sprite->set_y(y);
    sprite->addChild(lang::make<Bitmap>(lang::make<BitmapData>(size, size, true, 0xFFFF0000)));
    return sprite;
}

// Gives a name that can be compared in the log. A null pointer and an object that is not a
// DisplayObject both end as "null", because the cast yields null for either; a display object with
// an empty name shows as "?".
std::string nameOf(EventDispatcher* object) {
    auto* display = dynamic_cast<DisplayObject*>(object);
    return display ? (display->name.empty() ? "?" : display->name) : "null";
}

// Fixture holding one stage and the shared log. Listeners added by watch append to seen through
// the fixture pointer, so the order of entries is the order of dispatch across objects.
struct Targeting : testing::Test {
    std::shared_ptr<Stage>   stage = lang::make<Stage>(100, 100);
    std::vector<std::string> seen;

    void SetUp() override { stage->name = "stage"; }

    /// Records "type@current(target)" for each listed type on the object, with or without capture.
    void watch(const std::shared_ptr<DisplayObject>& object, std::vector<std::string> types, bool capture = false) {
        for (const auto& type : types) {
            object->addEventListener(type, EventListener(lang::detached([this, capture](Event& e) {
                                         seen.push_back((capture ? "capture " : "") + e.type + "@" +
                                                        nameOf(e.get_currentTarget()) + "(" + nameOf(e.get_target()) +
                                                        ")");
                                     })),
                                     capture);
        }
    }
    // The button is left at its default, which the tests see reported as mouseDown and mouseUp; a
    // test that needs another button or a wheel delta fills in its own MouseInput.
    void mouse(keel::MouseAction action, double x, double y) {
        keel::MouseInput input;
        input.action = action;
        input.x = x;
        input.y = y;
        stage->onMouse(input);
    }
};

TEST_F(Targeting, AMouseDownTravelsDownToTheTopmostSpriteAndBubblesBack) {
    auto lower = square(0, 0, 20, "lower");
    auto upper = square(10, 10, 20, "upper");
    stage->get_root()->name = "root";
    stage->get_root()->addChild(lower);
    stage->get_root()->addChild(upper);
    // The stage is watched twice, once for each direction, so its entries frame the target's own.
    // The lower square is watched to show that it hears nothing while the upper one covers it.
    watch(stage, {"mouseDown"}, true);
    watch(stage, {"mouseDown"});
    watch(upper, {"mouseDown"});
    watch(lower, {"mouseDown"});
    // The squares cover 0 to 20 and 10 to 30 on both axes, so (15, 15) lies in both.
    mouse(keel::MouseAction::Down, 15, 15);
    EXPECT_EQ(seen, (std::vector<std::string>{"capture mouseDown@stage(upper)", "mouseDown@upper(upper)",
                                              "mouseDown@stage(upper)"}));
    seen.clear();
    mouse(keel::MouseAction::Down, 5, 5);  // only the lower one is there
    EXPECT_EQ(seen, (std::vector<std::string>{"capture mouseDown@stage(lower)", "mouseDown@lower(lower)",
                                              "mouseDown@stage(lower)"}));
}

// Runs a table of scene changes against the same probe point. Each row alters two overlapping
// squares and names the object that should then be found at (15, 15), which lies inside both as
// long as the row leaves them in place.
TEST_F(Targeting, WhoTakesThePointer) {
    struct Case {
        const char*                                       what;
        std::function<void(Sprite& upper, Sprite& lower)> change;
        const char*                                       target;
    };
    const std::vector<Case> cases = {
        {"the topmost sprite", [](Sprite&, Sprite&) {}, "upper"},
        {"an invisible sprite is passed over", [](Sprite& upper, Sprite&) { upper.set_visible(false); }, "lower"},
        {"a sprite that takes no pointer lets it through", [](Sprite& upper, Sprite&) { upper.mouseEnabled = false; },
         "lower"},
        {"children that take no pointer leave it to their container",
         [](Sprite& upper, Sprite&) {
             // The inner square sits at the origin of upper and so covers the probe point too.
             // With mouseChildren off, the hit on it is credited to upper.
             auto inner = square(0, 0, 20, "inner");
             upper.addChild(inner);
             upper.mouseChildren = false;
         },
         "upper"},
        {"an enabled child of a disabled container still takes it",
         [](Sprite& upper, Sprite&) {
             upper.addChild(square(0, 0, 20, "inner"));
             // Switching off mouseEnabled affects upper itself, not its children, so the inner
             // square is still found.
             upper.mouseEnabled = false;
         },
         "inner"},
        {"a clip hides what lies outside it",
         [](Sprite& upper, Sprite&) { upper.set_scrollRect(Rectangle(0, 0, 2, 2)); }, "lower"},
        {"nothing under the pointer leaves it to the stage",
         [](Sprite& upper, Sprite& lower) {
             // Both squares now span x = 50 to 70, clear of the probe at x = 15, and the stage is
             // the fallback target.
             upper.set_x(50);
             lower.set_x(50);
         },
         "stage"},
        {"a drawing scaled to nothing takes nothing",
         [](Sprite& upper, Sprite&) {
             // Child 0 is the bitmap added by square. Removing it leaves the drawn rectangle as
             // the only thing that could be hit.
             upper.removeChildAt(0);
             upper.get_graphics()->beginFill(0xFFFFFF);
             upper.get_graphics()->drawRect(0, 0, 20, 20);
             upper.get_graphics()->endFill();
             upper.set_scaleX(0);
         },
         "lower"},
        {"a sprite flattened to nothing takes nothing", [](Sprite& upper, Sprite&) { upper.set_scaleY(0); }, "lower"},
        {"nor does a child of a parent scaled to nothing",
         [](Sprite& upper, Sprite&) {
             // The child keeps its own scale of 1; it is the parent's zero scale that takes it out
             // of the search.
             upper.addChild(square(0, 0, 20, "inner"));
             upper.set_scaleX(0);
             upper.set_scaleY(0);
         },
         "lower"},
        {"a container's own drawing counts",
         [](Sprite& upper, Sprite&) {
             // The bitmap goes first, so the hit can only come from the sprite's own graphics,
             // drawn over the same 20 x 20 area.
             upper.removeChildAt(0);
             upper.get_graphics()->beginFill(0xFFFFFF);
             upper.get_graphics()->drawRect(0, 0, 20, 20);
             upper.get_graphics()->endFill();
         },
         "upper"},
    };
    for (const auto& c : cases) {
        // A new scene for each row keeps one row's changes, such as removed children or moved
        // squares, from leaking into the next.
        auto fresh = lang::make<Stage>(100, 100);
        fresh->name = "stage";
        auto lower = square(0, 0, 20, "lower");
        auto upper = square(10, 10, 20, "upper");
        fresh->get_root()->addChild(lower);
        fresh->get_root()->addChild(upper);
        c.change(*upper, *lower);
        // The search is called directly, so the rows need no listeners; through onMouse a scene
        // without them would report the stage instead.
        EXPECT_EQ(nameOf(fresh->get_pointerTargeting().targetAt(Point(15, 15))), c.target) << c.what;
    }
}

TEST_F(Targeting, ABitmapOrShapeMakesItsContainerTheTargetWithLocalCoordinates) {
    auto sprite = square(10, 20, 20, "sprite");
    sprite->set_scaleX(2);
    auto shape = lang::make<Shape>();
    shape->get_graphics()->beginFill(0xFFFFFF);
    // In the sprite's space the shape spans x = 60 to 65, well past the 20-pixel bitmap. With the
    // scale of 2 and the offset of 10 that is 130 to 140 on the stage.
    shape->get_graphics()->drawRect(60, 0, 5, 5);
    sprite->addChild(shape);
    stage->get_root()->addChild(sprite);
    double localX = -1, localY = -1;
    sprite->addEventListener("mouseUp", EventListener(lang::detached([&](Event& e) {
                                 auto& m = static_cast<MouseEvent&>(e);
                                 seen.push_back(nameOf(m.get_target()));
                                 // Each event overwrites these, so the values checked at the end
                                 // belong to the second click.
                                 localX = m.localX, localY = m.localY;
                             })));
    mouse(keel::MouseAction::Up, 14, 22);           // over the bitmap
    // This x is 132, beyond the stage width of 100, and the shape is still hit. Going back, (132 -
    // 10) / 2 = 61 and 21 - 20 = 1.
    mouse(keel::MouseAction::Up, 10 + 61 * 2, 21);  // over the shape, beyond the bitmap
    EXPECT_EQ(seen, (std::vector<std::string>{"sprite", "sprite"}));
    EXPECT_DOUBLE_EQ(localX, 61);
    EXPECT_DOUBLE_EQ(localY, 1);
}

TEST_F(Targeting, OverAndOutFollowTheObjectUnderThePointer) {
    auto a = square(0, 0, 10, "a");
    auto b = square(20, 0, 10, "b");
    stage->get_root()->addChild(a);
    stage->get_root()->addChild(b);
    for (const auto& s : {a, b}) watch(s, {"mouseOver", "mouseOut"});
    mouse(keel::MouseAction::Move, 5, 5);
    mouse(keel::MouseAction::Move, 6, 5);  // still over a: nothing new
    // The pointer jumps from a to b without crossing the gap between them. One move must yield
    // both events, mouseOut of a before mouseOver of b.
    mouse(keel::MouseAction::Move, 25, 5);
    mouse(keel::MouseAction::Move, 50, 50);
    mouse(keel::MouseAction::Move, 25, 5);
    // Leaving the window counts as leaving b, although the coordinates sent, (0, 0), lie inside a.
    mouse(keel::MouseAction::Leave, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseOver@a(a)", "mouseOut@a(a)", "mouseOver@b(b)", "mouseOut@b(b)",
                                              "mouseOver@b(b)", "mouseOut@b(b)"}));
}

TEST_F(Targeting, OverAndOutBubbleToTheContainer) {
    auto box = lang::make<Sprite>();
    box->name = "box";
    auto a = square(0, 0, 10, "a");
    auto b = square(10, 0, 10, "b");
    box->addChild(a);
    box->addChild(b);
    stage->get_root()->addChild(box);
    // Only the container listens. It hears an out and an over when the pointer crosses from one
    // child to the other, even though it never leaves the container.
    watch(box, {"mouseOver", "mouseOut"});
    mouse(keel::MouseAction::Move, 5, 5);
    mouse(keel::MouseAction::Move, 15, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseOver@box(a)", "mouseOut@box(a)", "mouseOver@box(b)"}));
}

TEST_F(Targeting, StageListenersSeeEveryEventWhateverIsUnderThePointer) {
    watch(stage, {"mouseDown", "mouseMove", "mouseUp", "mouseWheel", "rightMouseDown", "mouseLeave"});
    auto sprite = square(0, 0, 10, "sprite");
    stage->get_root()->addChild(sprite);
    mouse(keel::MouseAction::Down, 5, 5);  // nobody but the stage listens: nothing is searched
    // One listener on an object on the stage is enough to turn the search on, for other event
    // types too: the wheel and right button events below report the sprite as target although it
    // listens only for mouseMove.
    watch(sprite, {"mouseMove"});
    mouse(keel::MouseAction::Move, 5, 5);
    mouse(keel::MouseAction::Up, 50, 50);
    keel::MouseInput wheel;
    wheel.action = keel::MouseAction::Wheel;
    wheel.x = 5, wheel.y = 5, wheel.delta = 1;
    stage->onMouse(wheel);
    keel::MouseInput right;
    right.action = keel::MouseAction::Down;
    right.button = keel::MouseButton::Right;
    right.x = 5, right.y = 5;
    stage->onMouse(right);
    mouse(keel::MouseAction::Leave, 0, 0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"mouseDown@stage(stage)", "mouseMove@sprite(sprite)", "mouseMove@stage(sprite)",
                                        "mouseUp@stage(stage)", "mouseWheel@stage(sprite)",
                                        "rightMouseDown@stage(sprite)", "mouseLeave@stage(stage)"}));
}

// Checks that the route of an event is fixed before hover listeners run. A listener takes the
// target off the stage during the same input that presses on it, and the mouseDown must still pass
// through the stage, the target and the stage again.
TEST_F(Targeting, AnEventKeepsThePathItWasHitOnWhenAHoverListenerMovesItsTarget) {
    struct Case {
        const char* what;
        bool        byTheObjectLeft;  // else by the target's own mouseOver listener
    };
    for (const Case& c : {Case{"the target's mouseOver listener", false}, Case{"the mouseOut listener", true}}) {
        SCOPED_TRACE(c.what);
        stage = lang::make<Stage>(100, 100);
        stage->name = "stage";
        seen.clear();
        auto left = square(30, 0, 10, "left");
        auto target = square(0, 0, 10, "target");
        stage->get_root()->addChild(left);
        stage->get_root()->addChild(target);
        // Holds the target by reference, so the listener must not run after this round of the
        // loop. If the target has no parent any more, it does nothing.
        auto takeOff = EventListener(lang::detached([&target](Event&) {
            if (auto* parent = target->get_parent()) parent->removeChild(target);
        }));
        (c.byTheObjectLeft ? left : target)->addEventListener(c.byTheObjectLeft ? "mouseOut" : "mouseOver", takeOff);
        watch(stage, {"mouseDown"}, true);
        watch(stage, {"mouseDown"});
        watch(target, {"mouseDown"});
        mouse(keel::MouseAction::Move, 35, 5);
        // The round only makes sense if the pointer starts over left; otherwise the press would
        // send no mouseOut and the second case would never take the target off.
        ASSERT_EQ(stage->get_pointerTargeting().get_over(), left);
        mouse(keel::MouseAction::Down, 5, 5);  // the pointer jumps: out, over and down in one event
        EXPECT_EQ(target->get_stage(), nullptr) << "taken off by the listener";
        EXPECT_EQ(seen, (std::vector<std::string>{"capture mouseDown@stage(target)", "mouseDown@target(target)",
                                                  "mouseDown@stage(target)"}));
    }
}

TEST_F(Targeting, AListenerOffTheStageCostsNoSearch) {
    auto away = square(0, 0, 10, "away");
    // This listener sits on an object that is never added to the stage. If it counted, the search
    // would run and the stage would report "sprite" as the target.
    watch(away, {"mouseDown"});
    auto sprite = square(0, 0, 10, "sprite");
    stage->get_root()->addChild(sprite);
    watch(stage, {"mouseDown"});
    mouse(keel::MouseAction::Down, 5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@stage(stage)"}));
}

}  // namespace
