/*
 * Checks how events reach listeners and how a tree of sprites reports its changes. Many tests note
 * the calls in a list of strings and compare the whole list, so that order, missing calls and
 * extra calls count alike. Plain dispatchers cover priority, changes during a dispatch and
 * connections; the display-object tests add the path from the stage down to the target and back
 * up. Many listeners capture locals of their test by reference, so those locals must live as long
 * as a dispatch can reach the listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/TextEvent.h"
#include "lang/Error.h"

using namespace dais;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    // The listener keeps a pointer to this recorder and its own copy of the name, so the recorder
    // must stay in place and outlive the dispatches that reach the listener.
    EventListener            make(const std::string& name) {
                   return EventListener(lang::detached([this, name](Event&) { calls.push_back(name); }));
    }
};

}  // namespace

TEST(EventDispatch, HigherPriorityFirstThenOrderAdded) {
    auto     d = lang::make<EventDispatcher>();
    Recorder r;
    d->addEventListener("go", r.make("low"), false, -5);
    d->addEventListener("go", r.make("a"));
    d->addEventListener("go", r.make("high"), false, 10);
    d->addEventListener("go", r.make("b"));
    // Held in a variable because a repeated add is recognised by the listener being the same one.
    // As a new entry, priority 99 would have put it ahead of "high".
    auto twice = r.make("once");
    d->addEventListener("go", twice);
    d->addEventListener("go", twice, false, 99);  // already there: ignored, keeps its place
    d->dispatchEvent(Event("go"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"high", "a", "b", "once", "low"}));
}

TEST(EventDispatch, ChangesDuringDispatchAreSafe) {
    auto          d = lang::make<EventDispatcher>();
    Recorder      r;
    EventListener second = r.make("second");
    EventListener late = r.make("late");
    EventListener first(lang::detached([&](Event&) {
        r.calls.push_back("first");
        d->removeEventListener("go", second);  // not called any more in this dispatch
        d->addEventListener("go", late);       // not called before the next dispatch
    }));
    // With equal priorities the order of adding decides, so first runs before second and can still
    // take it out of the running dispatch.
    d->addEventListener("go", first);
    d->addEventListener("go", second);
    d->dispatchEvent(Event("go"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first"}));
    r.calls.clear();
    d->removeEventListener("go", first);
    d->dispatchEvent(Event("go"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"late"}));
    d->removeEventListener("go", late);
    EXPECT_FALSE(d->hasEventListener("go"));
}

TEST(EventDispatch, PreventDefaultOnlyForCancelableEvents) {
    auto d = lang::make<EventDispatcher>();
    d->addEventListener("complete", EventListener([](Event& e) { e.preventDefault(); }));
    // The third argument makes the event cancelable. dispatchEvent returns false once a listener
    // has prevented the default, and the caller's own event object carries the flag afterwards.
    Event cancelable("complete", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
    Event plain("complete");
    EXPECT_TRUE(d->dispatchEvent(plain));
    EXPECT_FALSE(plain.isDefaultPrevented());
}

TEST(EventDispatch, MethodListenersOfTheirOwnEventTypeCompareByIdentity) {
    struct Keys : lang::Object {
        int  last = 0;
        void onKey(KeyboardEvent& e) { last = e.keyCode; }
    };
    // A dispatch holds the object of a bound method for its call: one that a shared owner holds.
    auto  owner = lang::make<Keys>();
    Keys& keys = *owner;
    auto  d = lang::make<EventDispatcher>();
    d->addEventListener(KeyboardEvent::KEY_DOWN, listener(&keys, &Keys::onKey));
    // Each listener() call builds a new EventListener, yet two with the same object and method
    // count as equal. This second add is therefore ignored, and the single remove below, given a
    // third equal one, leaves nothing behind.
    d->addEventListener(KeyboardEvent::KEY_DOWN, listener(&keys, &Keys::onKey));
    // The character 'a' is 97 and the key code is 65, so the value 65 below shows that the handler
    // got the key code.
    KeyboardEvent down(KeyboardEvent::KEY_DOWN, true, false, 'a', 65);
    d->dispatchEvent(down);
    EXPECT_EQ(keys.last, 65);
    d->removeEventListener(KeyboardEvent::KEY_DOWN, listener(&keys, &Keys::onKey));
    EXPECT_FALSE(d->hasEventListener(KeyboardEvent::KEY_DOWN));
}

TEST(EventDispatch, DisplayEventsCaptureThenTargetThenBubble) {
    auto stage = lang::make<Stage>(100, 100);
    auto parent = lang::make<Sprite>();
    auto child = lang::make<Sprite>();
    stage->addChild(parent);
    parent->addChild(child);
    Recorder r;
    stage->addEventListener("poke", r.make("stage capture"), true);
    parent->addEventListener("poke", r.make("parent capture"), true);
    child->addEventListener("poke", r.make("child capture"), true);  // not called on the target itself
    child->addEventListener("poke", r.make("child"));
    // Stopping here keeps the event from the stage's bubble listener. The target is still the
    // child, while the current target is the object whose listener is running.
    parent->addEventListener("poke", EventListener(lang::detached([&](Event& e) {
                                 r.calls.push_back("parent bubble");
                                 EXPECT_EQ(e.get_target(), child.get());
                                 EXPECT_EQ(e.get_currentTarget(), parent.get());
                                 e.stopPropagation();
                             })));
    stage->addEventListener("poke", r.make("stage bubble"));
    child->dispatchEvent(Event("poke", true));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stage capture", "parent capture", "child", "parent bubble"}));
    r.calls.clear();
    child->dispatchEvent(Event("poke", false));  // no bubbling phase
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stage capture", "parent capture", "child"}));
}

TEST(DisplayList, ChildrenAndStageEvents) {
    auto stage = lang::make<Stage>(100, 100);
    EXPECT_EQ(stage->get_numChildren(), 1);  // the root container
    EXPECT_EQ(stage->getChildAt(0), stage->get_root());
    auto a = lang::make<Sprite>(), b = lang::make<Sprite>(), c = lang::make<Sprite>();
    a->addChild(c);
    Recorder r;
    c->addEventListener(Event::ADDED_TO_STAGE, r.make("c on stage"));
    c->addEventListener(Event::REMOVED_FROM_STAGE, r.make("c off stage"));
    // c entered a while a was off the stage. Attaching a puts the whole branch on the stage, so c
    // is told although it is not the object being added.
    stage->get_root()->addChild(a);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"c on stage"}));
    EXPECT_EQ(c->get_stage(), stage.get());
    a->addChild(b);
    a->setChildIndex(b, 0);
    EXPECT_EQ(a->getChildIndex(b), 0);
    EXPECT_EQ(a->getChildIndex(c), 1);
    // setChildIndex turned the order c, b into b, c, and this call turns it back. c stays on the
    // stage throughout, so neither stage event fires.
    a->addChildAt(c, 0);  // moving within the same parent
    EXPECT_EQ(a->getChildAt(0), c);
    EXPECT_TRUE(stage->contains(c));
    EXPECT_FALSE(b->contains(c));
    b->addChild(c);  // moves from a to b: it leaves the stage and comes back
    EXPECT_EQ(r.calls, (std::vector<std::string>{"c on stage", "c off stage", "c on stage"}));
    EXPECT_EQ(a->get_numChildren(), 1);
    EXPECT_EQ(c->get_parent(), b.get());
    // Takes the whole branch a > b > c off the stage, which gives c its fourth call.
    stage->get_root()->removeChild(a);
    EXPECT_EQ(r.calls.size(), 4u);
    EXPECT_EQ(r.calls.back(), "c off stage");
    EXPECT_EQ(c->get_stage(), nullptr);
    EXPECT_EQ(a->getChildAt(5), nullptr);

    // A child inside itself or its own descendant would make a loop in the tree, so both adds are
    // refused. Removing c from a fails too, since c is now a child of b and not directly of a.
    EXPECT_THROW(a->addChild(a), lang::Error);
    EXPECT_THROW(c->addChild(a), lang::Error);  // a is c's ancestor
    EXPECT_THROW(a->removeChild(c), lang::Error);
    EXPECT_THROW(a->removeChildAt(3), lang::Error);
    EXPECT_THROW(a->addChildAt(c, 5), lang::Error);
    EXPECT_THROW(a->addChild(nullptr), lang::Error);
}

TEST(DisplayList, PropertiesKeepTheirLimitsAndScrollRectIsACopy) {
    auto s = lang::make<Sprite>();
    struct Case {
        double set, alpha;
    };
    // NaN compares false with both limits, so it needs a rule of its own: it ends as 0, as a
    // negative alpha does.
    for (const Case& c : {Case{0.5, 0.5}, Case{1.5, 1}, Case{-0.2, 0}, Case{std::nan(""), 0}}) {
        s->set_alpha(c.set);
        EXPECT_EQ(s->get_alpha(), c.alpha) << c.set;
    }
    // The angle is brought into the range around zero: 270 - 360 = -90.
    s->set_rotation(270);
    EXPECT_EQ(s->get_rotation(), -90);
    s->set_scrollRect(Rectangle(0, 0, 10, 10));
    auto copy = s->get_scrollRect();
    copy->width = 99;
    EXPECT_EQ(s->get_scrollRect()->width, 10);
    s->set_scrollRect(copy);
    EXPECT_EQ(s->get_scrollRect()->width, 99);
}

TEST(DisplayList, AnyObjectListeningToEnterFrameGetsIt) {
    auto stage = lang::make<Stage>(10, 10);
    auto loose = lang::make<Sprite>();  // not on the stage
    int  stageFrames = 0, looseFrames = 0;
    stage->addEventListener(Event::ENTER_FRAME, EventListener(lang::detached([&](Event&) { ++stageFrames; })));
    auto count = EventListener(lang::detached([&](Event&) { ++looseFrames; }));
    loose->addEventListener(Event::ENTER_FRAME, count);
    stage->onFrame();
    stage->onFrame();
    loose->removeEventListener(Event::ENTER_FRAME, count);
    stage->onFrame();
    EXPECT_EQ(stageFrames, 3);
    EXPECT_EQ(looseFrames, 2);
}

TEST(EventDispatch, TypedTextGoesToTheFocusAndBubblesOnlyWhileTextInputIsOn) {
    auto stage = lang::make<Stage>(100, 100);
    auto field = lang::make<Sprite>();
    stage->addChild(field);
    stage->set_focus(field);
    std::vector<std::string> seen;
    auto                     note = [&seen](const std::string& where) {
        // The cast needs a TextEvent, so these listeners may be added just for events of that
        // class.
        return EventListener(lang::detached(
            [&seen, where](Event& e) { seen.push_back(where + ":" + static_cast<TextEvent&>(e).text); }));
    };
    field->addEventListener(TextEvent::TEXT_INPUT, note("field"));
    stage->addEventListener(TextEvent::TEXT_INPUT, note("stage"));
    stage->onText("a");  // queued before text input went off: for nobody
    stage->set_textInput(true);
    stage->onText("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"field:b", "stage:b"}));
}

TEST(EventDispatch, AConnectionHoldsItsListenerUntilItIsCutOrDestroyed) {
    auto     d = lang::make<EventDispatcher>();
    Recorder r;
    auto     kept = d->connect("go", r.make("kept"));
    {
        // The connection ends with its block. Priority 5 puts scoped first in the first dispatch,
        // the second reaches kept alone and the third reaches nobody.
        auto scoped = d->connect("go", r.make("scoped"), false, 5);
        d->dispatchEvent(Event("go"));
    }
    d->dispatchEvent(Event("go"));
    kept.disconnect();
    EXPECT_FALSE(d->hasEventListener("go"));
    d->dispatchEvent(Event("go"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"scoped", "kept", "kept"}));
}

TEST(EventDispatch, AConnectionCutDuringADispatchStopsItsListenerThere) {
    auto             d = lang::make<EventDispatcher>();
    Recorder         r;
    // Declared ahead of the listener that captures it by reference, and filled in before the
    // dispatch. Priority 1 lets first run before the listener it cuts. The connection first must
    // be kept as well, since a destroyed connection cuts its listener.
    lang::Connection second;
    auto first = d->connect("go", EventListener(lang::detached([&](Event&) { second.disconnect(); })), false, 1);
    second = d->connect("go", r.make("second"));
    d->dispatchEvent(Event("go"));
    EXPECT_TRUE(r.calls.empty());
    d->addEventListener("go", r.make("readded"));
    EXPECT_TRUE(d->hasEventListener("go"));
}

TEST(EventDispatch, AConnectionOutlivingItsDispatcherCutsNothing) {
    lang::Connection connection;
    {
        auto d = lang::make<EventDispatcher>();
        connection = d->connect("go", EventListener([](Event&) {}));
    }
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
}

TEST(EventDispatch, AListenerOfAnObjectDroppedWithoutDestroyIsNeverCalledAgain) {
    struct Owner : lang::Object {
        int  calls = 0;
        void onGo(Event&) { ++calls; }
    };
    auto d = lang::make<EventDispatcher>();
    auto owner = lang::make<Owner>();
    // Points into the owner, so it may be read only until owner.reset() frees the object.
    int* calls = &owner->calls;
    d->addEventListener("go", listener(owner.get(), &Owner::onGo));
    d->dispatchEvent(Event("go"));
    EXPECT_EQ(*calls, 1);
    // This was the one shared owner. The listener does not keep the object alive, so it is freed
    // here without the test having removed the listener.
    owner.reset();
    d->dispatchEvent(Event("go"));  // the sanitizers would report a call into the freed owner
}
