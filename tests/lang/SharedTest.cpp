/*
 * Checks when an object goes after a lang::Shared field lets go of it. Inside a lang::Step the
 * object keeps its owner, so self() and weak pointers still work, until the outermost step closes;
 * with no step open it is freed at once. The table of ways places an object in a Holder and then
 * drops it by assignment, destruction or removal from a container, and two tests run each row
 * under the two conditions. Further tests cover chains of objects and self-assignment.
 */
#include "lang/Shared.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "lang/Callback.h"
#include "lang/Object.h"

namespace sharedTest {

/// An engine object that counts the calls its bound callbacks get.
struct Held : lang::Object {
    int calls = 0;
};

/// What holds a field of the engine: a field, a list and a table of them.
struct Holder {
    lang::Shared<Held>                  field;
    std::vector<lang::Shared<Held>>     list;
    std::map<int, lang::Shared<Held>>   table;
    std::unique_ptr<lang::Shared<Held>> boxed;
    static std::shared_ptr<Held>        made() { return lang::make<Held>(); }
};

// One row of the table. `place` must leave the holder as the only lasting owner, or the object
// would outlive letGo and the tests would measure the wrong reference.
struct LetGo {
    const char* how;
    /// Puts the object where the way lets go of it.
    void (*place)(Holder&, const std::shared_ptr<Held>&);
    void (*letGo)(Holder&);
};

const LetGo ways[] = {
    {"set to null", [](Holder& h, const std::shared_ptr<Held>& o) { h.field = o; },
     [](Holder& h) { h.field = nullptr; }},
    {"reset", [](Holder& h, const std::shared_ptr<Held>& o) { h.field = o; }, [](Holder& h) { h.field.reset(); }},
    {"assigned another", [](Holder& h, const std::shared_ptr<Held>& o) { h.field = o; },
     [](Holder& h) { h.field = Holder::made(); }},
    {"assigned from another field", [](Holder& h, const std::shared_ptr<Held>& o) { h.field = o; },
     [](Holder& h) {
         // The copy in `other` goes at the end of this lambda, but it holds a different object;
         // the watched one is dropped by the assignment that follows.
         lang::Shared<Held> other = Holder::made();
         h.field = other;
     }},
    {"exchanged and dropped", [](Holder& h, const std::shared_ptr<Held>& o) { h.field = o; },
     [](Holder& h) { std::exchange(h.field, nullptr); }},
    {"destroyed with its holder",
     [](Holder& h, const std::shared_ptr<Held>& o) { h.boxed = std::make_unique<lang::Shared<Held>>(o); },
     [](Holder& h) { h.boxed = nullptr; }},
    {"erased from a vector",
     [](Holder& h, const std::shared_ptr<Held>& o) {
         // The object sits between two others, so erasing it moves the last one over it: it is let
         // go of by an assignment inside the vector, not by the destruction of its own slot.
         h.list = {Holder::made(), o, Holder::made()};
     },
     [](Holder& h) { h.list.erase(h.list.begin() + 1); }},
    {"a vector cleared", [](Holder& h, const std::shared_ptr<Held>& o) { h.list = {o}; },
     [](Holder& h) { h.list.clear(); }},
    {"erased from a map", [](Holder& h, const std::shared_ptr<Held>& o) { h.table[1] = o; },
     [](Holder& h) { h.table.erase(1); }},
};

TEST(Shared, WhatAFieldLetsGoOfInAStepIsItselfToTheOutermostStepsEndAndFreedAfter) {
    for (const LetGo& way : ways) {
        Holder              holder;
        Held*               object = nullptr;
        std::weak_ptr<Held> watched;
        {
            auto made = lang::make<Held>();
            object = made.get();
            watched = made;
            way.place(holder, made);
        }
        // The local owner has gone by now, so the holder alone keeps the object alive. The raw
        // pointer used below depends on that.
        ASSERT_FALSE(watched.expired()) << way.how;
        {
            lang::Step outer;
            {
                // Closing this inner step must free nothing, since the outer one is still open.
                lang::Step inner;
                way.letGo(holder);
            }
            EXPECT_NO_THROW(object->self<Held>()) << way.how << ": its owner is kept past the inner step";
            EXPECT_FALSE(watched.expired()) << way.how << ": its weak links hold";
            // The callback captures a raw pointer, so it has to be called before the outer step
            // closes and the object goes.
            lang::Callback<void()> bound = lang::Callback<void()>::of(object, [object] { ++object->calls; });
            bound();
            EXPECT_EQ(object->calls, 1) << way.how << ": a callback bound to it is called";
        }
        EXPECT_TRUE(watched.expired()) << way.how << ": freed once the outermost step ended";
    }
}

TEST(Shared, OutsideAStepWhatAFieldLetsGoOfGoesAtOnce) {
    for (const LetGo& way : ways) {
        Holder              holder;
        std::weak_ptr<Held> watched;
        {
            auto made = lang::make<Held>();
            watched = made;
            way.place(holder, made);
        }
        way.letGo(holder);
        EXPECT_TRUE(watched.expired()) << way.how;
    }
}

/// Holds the next object of a chain in its field, as a tween holds the next of its chain.
struct Link : lang::Object {
    lang::Shared<Link> next;
};

TEST(Shared, AChainLetGoOfInAStepGoesWholeAtItsEnd) {
    auto first = lang::make<Link>();
    first->next = lang::make<Link>();
    first->next->next = lang::make<Link>();
    std::weak_ptr<Link> last = first->next->next;
    // A plain pointer adds no owner, so it stays usable after the field is cleared only because
    // the step is open.
    Link*               middle = first->next.get();
    {
        lang::Step step;
        first->next = nullptr;
        EXPECT_NO_THROW(middle->self<Link>());
        EXPECT_FALSE(last.expired()) << "what the let-go object holds stays";
    }
    // Freeing the middle link destroys its `next` while the step is already closing. What that
    // lets go of must go in the same close and not wait for another step.
    EXPECT_TRUE(last.expired()) << "its own fields let go of theirs as it is freed";
    EXPECT_EQ(first->next, nullptr);
}

TEST(Shared, AssigningTheObjectItHoldsKeepsIt) {
    Holder              holder;
    auto                made = lang::make<Held>();
    std::weak_ptr<Held> watched = made;
    holder.field = made;
    // Leaves the field as the sole owner, so a self-assignment that lost the object would show up
    // as an expired weak pointer after the step.
    made = nullptr;
    {
        lang::Step                step;
        // Refers to the field itself, which makes the next line a self-assignment.
        const lang::Shared<Held>& same = holder.field;
        holder.field = same;
        EXPECT_EQ(holder.field.get(), watched.lock().get());
    }
    EXPECT_FALSE(watched.expired()) << "the field holds it still";
}

}  // namespace sharedTest
