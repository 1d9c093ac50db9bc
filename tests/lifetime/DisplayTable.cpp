// The call-out table of the display list: the events of a branch joining and leaving the stage, the drawing of a
// frame and the pointer's search, each with a probe among its siblings that changes the list from inside its call.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "dais/HeadlessStage.h"
#include "dais/display/DisplayObjectContainer.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/Event.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Object.h"
#include "lifetime/CallOutTable.h"

namespace displaytable {

using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;

/// What the acting probe does in its call.
enum class Act {
    /// Nothing: the others' turns are counted.
    None,
    /// Its container lets go of it, the last owner.
    DropsItself,
    /// The stage lets go of the branch, the container whose walk calls it, its last owner.
    DropsTheBranch,
    /// Its container lets go of the probe after it, before that one's turn.
    DropsTheNext,
};

/// A sprite that counts its calls (drawn, searched, told of an event) and, when it is the actor, acts in its first.
/// A call that reaches it outside the display list reached it after its owner let it go.
class Probe : public dais::Sprite {
public:
    Journal*                   journal = nullptr;
    Act                        act = Act::None;
    std::weak_ptr<dais::Stage> stage;
    std::weak_ptr<Probe>       next;
    const char*                listened = nullptr;

    void renderContent(dais::Renderer& renderer, const dais::RenderState& state) override {
        called();
        Sprite::renderContent(renderer, state);
    }
    dais::Rectangle contentBounds() override {
        called();
        return {};
    }
    void listen(const char* type) {
        listened = type;
        addEventListener(type, dais::listener(this, &Probe::onEvent));
    }

private:
    void onEvent(dais::Event& event) {
        if (event.get_target() == this) called();
    }
    void called() {
        if (!journal) return;
        if (!get_parent()) ++journal->afterGone;
        if (act == Act::None) {
            ++journal->others;
            return;
        }
        ++journal->calls;
        const Act now = act;
        act = Act::None;
        journal = nullptr;  // the actor's later calls (a nested event) count no more
        perform(now);
    }
    void perform(Act now) {
        dais::DisplayObjectContainer* parent = get_parent();
        if (!parent) return;
        switch (now) {
            case Act::None:
                break;
            case Act::DropsItself:
                parent->removeChild(self<DisplayObject>());
                break;
            case Act::DropsTheBranch:
                if (auto owner = stage.lock()) owner->removeChild(parent->self<DisplayObject>());
                break;
            case Act::DropsTheNext:
                if (auto later = next.lock()) parent->removeChild(later);
                break;
        }
    }
};

/// A branch of three probes, the first of which acts; the row holds the branch and the probes only weakly, so the
/// display list owns them as the program's does.
struct Branch {
    Journal                           journal;
    std::shared_ptr<dais::Sprite>     branch = lang::make<dais::Sprite>();
    std::vector<std::weak_ptr<Probe>> probes;
    std::weak_ptr<dais::Sprite>       weakBranch = branch;

    Branch(const std::shared_ptr<dais::Stage>& stage, Act act, const char* listened = nullptr) {
        std::vector<std::shared_ptr<Probe>> made;
        for (int i = 0; i < 3; ++i) made.push_back(lang::make<Probe>());
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i]->journal = &journal;
            made[i]->stage = stage;
            if (i + 1 < made.size()) made[i]->next = made[i + 1];
            if (listened) made[i]->listen(listened);
            branch->addChild(made[i]);
            probes.push_back(made[i]);
        }
        made.front()->act = act;
    }
};

Act actOf(Callee callee) {
    switch (callee) {
        case Callee::DropsItsObject:
            return Act::DropsItself;
        case Callee::EndsItsCaller:
            return Act::DropsTheBranch;
        case Callee::ObjectDroppedBefore:
            return Act::DropsTheNext;
        case Callee::DestroysItsObject:
            break;
    }
    return Act::None;
}

/// The others' turns each callee leaves: the next probe dropped before its turn has none.
int othersAfter(Callee callee) {
    return callee == Callee::ObjectDroppedBefore ? 1 : 2;
}

/// What every row checks after its step: the actor acted once, the others had their turns, nothing reached a probe
/// its owner had let go, and what was let go is freed once the step is over.
void expectTurns(const Branch& scene, Callee callee) {
    EXPECT_EQ(scene.journal.calls, 1);
    EXPECT_EQ(scene.journal.others, othersAfter(callee));
    EXPECT_EQ(scene.journal.afterGone, 0);
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(scene.probes[0].expired());
    }
    if (callee == Callee::ObjectDroppedBefore) {
        EXPECT_TRUE(scene.probes[1].expired());
    }
}

CallOutRow broadcastRow(Callee callee) {
    return {"dais::broadcast", callee, [callee] {
                auto   stage = lang::make<dais::Stage>(64, 64);
                Branch scene(stage, actOf(callee), dais::Event::ADDED_TO_STAGE);
                stage->addChild(std::exchange(scene.branch, nullptr));
                expectTurns(scene, callee);
                if (callee == Callee::EndsItsCaller) {
                    EXPECT_TRUE(scene.weakBranch.expired());
                }
            }};
}

/// A removal from a branch on the stage: the removed probe acts in its own "removed" event (with ObjectDroppedBefore
/// it drops the probe after it, whose own removal then comes first).
CallOutRow removeChildAtRow(Callee callee) {
    return {"DisplayObjectContainer::removeChildAt", callee, [callee] {
                auto   stage = lang::make<dais::Stage>(64, 64);
                Branch scene(stage, actOf(callee), dais::Event::REMOVED);
                stage->addChild(std::exchange(scene.branch, nullptr));
                // The program calls a container by its own pointer: the removal holds it no more than that.
                dais::DisplayObjectContainer* branch = scene.weakBranch.lock().get();
                EXPECT_NE(branch->removeChildAt(0), nullptr);
                EXPECT_EQ(scene.journal.calls, 1);
                EXPECT_EQ(scene.journal.afterGone, 0);
                EXPECT_TRUE(scene.probes[0].expired());
                if (callee == Callee::EndsItsCaller) {
                    EXPECT_TRUE(scene.weakBranch.expired());
                } else if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_TRUE(scene.probes[1].expired());
                    EXPECT_EQ(scene.weakBranch.lock()->get_numChildren(), 1);
                } else {
                    EXPECT_EQ(scene.weakBranch.lock()->get_numChildren(), 2);
                }
            }};
}

CallOutRow renderRow(const char* member, Callee callee) {
    return {member, callee, [callee] {
                HeadlessStage headless;
                Branch        scene(headless.stage, actOf(callee));
                headless.stage->addChild(std::exchange(scene.branch, nullptr));
                headless.frame();
                expectTurns(scene, callee);
                if (callee == Callee::EndsItsCaller) {
                    EXPECT_TRUE(scene.weakBranch.expired());
                }
            }};
}

CallOutRow searchRow(Callee callee) {
    return {"PointerTargeting::search", callee, [callee] {
                auto   stage = lang::make<dais::Stage>(64, 64);
                Branch scene(stage, Act::None);
                stage->addChild(std::exchange(scene.branch, nullptr));
                // The search goes top first: the last probe acts, and "the next" is the one below it.
                auto top = scene.probes[2].lock();
                top->act = actOf(callee);
                top->next = scene.probes[1];
                top.reset();
                EXPECT_EQ(stage->get_pointerTargeting().targetAt(dais::Point(5, 5)), stage.get());
                EXPECT_EQ(scene.journal.calls, 1);
                EXPECT_EQ(scene.journal.others, othersAfter(callee));
                EXPECT_EQ(scene.journal.afterGone, 0);
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(scene.probes[2].expired());
                }
                if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_TRUE(scene.probes[1].expired());
                }
            }};
}

std::vector<CallOutRow> rows() {
    std::vector<CallOutRow> rows;
    for (Callee callee : {Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back(broadcastRow(callee));
        rows.push_back(removeChildAtRow(callee));
        rows.push_back(renderRow("Renderer::render", callee));
        rows.push_back(renderRow("Renderer::renderChildren", callee));
        rows.push_back(searchRow(callee));
    }
    return rows;
}

std::vector<lifetime::NotApplicable> lines() {
    const char* noDestroy =
        "a display object has no destroyed state: its end is its container letting go of it, which DropsItsObject "
        "covers";
    std::vector<lifetime::NotApplicable> lines;
    for (const char* member : {"dais::broadcast", "DisplayObjectContainer::removeChildAt", "Renderer::render",
                               "Renderer::renderChildren", "PointerTargeting::search"}) {
        lines.push_back({member, Callee::DestroysItsObject, noDestroy});
    }
    return lines;
}

}  // namespace displaytable

using lifetime::CallOutNotApplicable;
using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Display, CallOutTable, testing::ValuesIn(displaytable::rows()), lifetime::rowName);
INSTANTIATE_TEST_SUITE_P(Display, CallOutNotApplicable, testing::ValuesIn(displaytable::lines()), lifetime::lineName);
