// What the engine lets go of from one of its fields inside a step keeps its owner to the step's end: a callback on
// the object makes the engine let go of it, and the rest of the frame still finds it whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/addons/util/ArcFSMState.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/effects/ArcFlicker.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/LoopFixture.h"
#include "arc/tweens/ArcPath.h"
#include "arc/tweens/ArcTimer.h"
#include "dais/display/Stage.h"
#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Connection.h"

namespace keptOwner {

using arc::ArcG;

/// The states of a machine that its timer switches over.
struct Idle : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "test.keptOwner.Idle";
};
struct Next : arc::ArcFSMState {
    static constexpr const char* CLASS_NAME = "test.keptOwner.Next";
};

/// A member of the state that owns a machine, as the game's robots do.
class Robot : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "test.keptOwner.Robot";
    std::shared_ptr<arc::ArcFSM> fsm;
};

/// Where the whole object lies, whatever base a field holds it by; asked only of one that a field holds, so a field
/// is told to hold it no more without reaching an object that may have gone.
template <class T>
const void* address(const std::shared_ptr<T>& owner) {
    return dynamic_cast<const void*>(owner.get());
}

/// The object a field of the engine holds alone, and whether that field still holds it.
struct Arranged {
    std::shared_ptr<lang::Object> object;
    std::function<bool()>         held;
};

/// At the first frame's end a timer calls `letGo` bound to `object`: a callback on the object.
template <class T, class F>
void letGoFromItsCallback(T* object, F letGo) {
    lang::make<arc::ArcTimer>()->start(0.001,
                                       arc::ArcTimer::Callback::of(object, [letGo](arc::ArcTimer*) { letGo(); }));
}

using KeptOwner = looptest::LoopFixture;

TEST_F(KeptOwner, WhatAFieldOfTheEngineLetsGoOfInAFrameIsWholeToTheFramesEndAndGoesWithIt) {
    struct Case {
        const char*               field;
        std::function<Arranged()> arrange;
    };
    const std::vector<Case> cases = {
        {"the game's state, switched from",
         [] {
             auto old = ArcG::get_state();
             letGoFromItsCallback(old.get(), [] { ArcG::switchState(lang::make<looptest::JournalState>()); });
             return Arranged{old, [at = address(old)] { return address(ArcG::get_state()) == at; }};
         }},
        {"a state's substate, closed",
         [this] {
             auto sub = lang::make<looptest::JournalSubState>();
             state()->openSubState(sub);
             frame(17);
             std::weak_ptr<arc::ArcSubState> closing = sub;
             letGoFromItsCallback(sub.get(), [closing] { closing.lock()->close(); });
             return Arranged{sub, [at = address(sub)] { return address(ArcG::get_state()->subState) == at; }};
         }},
        {"a machine's state, switched from",
         [this] {
             auto robot = lang::make<Robot>();
             state()->add(robot);
             lang::Class::of<Idle>();
             lang::Class::of<Next>();
             robot->fsm = lang::make<arc::ArcFSM>(robot.get(), lang::make<Idle>());
             std::weak_ptr<arc::ArcFSM> machine = robot->fsm;
             auto                       idle = robot->fsm->get_state();
             letGoFromItsCallback(idle.get(), [machine] { machine.lock()->set_state(lang::make<Next>()); });
             return Arranged{idle,
                             [machine, at = address(idle)] { return address(machine.lock()->get_state()) == at; }};
         }},
        {"an object's path, taken off",
         [this] {
             auto sprite = lang::make<arc::ArcSprite>();
             state()->add(sprite);
             auto path = lang::make<arc::ArcPath>();
             sprite->set_path(path);
             std::weak_ptr<arc::ArcSprite> follower = sprite;
             letGoFromItsCallback(path.get(), [follower] { follower.lock()->set_path(nullptr); });
             return Arranged{path,
                             [follower, at = address(path)] { return address(follower.lock()->get_path()) == at; }};
         }},
        {"a camera's target, followed no more",
         [] {
             auto target = lang::make<arc::ArcSprite>();
             ArcG::camera->follow(target);
             letGoFromItsCallback(target.get(), [] { ArcG::camera->follow(nullptr); });
             return Arranged{target, [at = address(target)] { return address(ArcG::camera->target) == at; }};
         }},
        {"a sprite's playing animation, removed",
         [this] {
             auto sprite = lang::make<arc::ArcSprite>();
             sprite->makeGraphic(4, 4);
             state()->add(sprite);
             sprite->animation->add("run", {0});
             sprite->animation->play("run");
             auto                          run = sprite->animation->get_curAnim();
             std::weak_ptr<arc::ArcSprite> owner = sprite;
             letGoFromItsCallback(run.get(), [owner] { owner.lock()->animation->remove("run"); });
             return Arranged{run, [owner, at = address(run)] {
                                 return address(owner.lock()->animation->get_curAnim()) == at ||
                                        address(owner.lock()->animation->getByName("run")) == at;
                             }};
         }},
        {"the sound front end's music, destroyed",
         [] {
             auto music = lang::make<looptest::JournalSound>();
             music->loadEmbedded(soundtest::flatSound(60000));
             music->play();
             ArcG::sound->music = music;
             letGoFromItsCallback(music.get(), [] { ArcG::sound->destroy(true); });
             return Arranged{music, [at = address(music)] { return address(ArcG::sound->music) == at; }};
         }},
        {"a flicker's object, let go at the flicker's end",
         [] {
             auto sprite = lang::make<arc::ArcSprite>();
             arc::ArcFlicker::flicker(sprite, 0.001, 0.001, true, true,
                                      arc::ArcFlicker::Callback::of(sprite.get(), [](arc::ArcFlicker*) {}));
             const arc::ArcObject* flickering = sprite.get();
             return Arranged{sprite, [flickering] { return arc::ArcFlicker::isFlickering(flickering); }};
         }},
        {"the stage's focus, moved away",
         [this] {
             auto                       focused = lang::make<dais::Sprite>();
             std::weak_ptr<dais::Stage> stage = window->stage;
             window->stage->set_focus(focused);
             letGoFromItsCallback(focused.get(), [stage] { stage.lock()->set_focus(nullptr); });
             return Arranged{focused,
                             [stage, at = address(focused)] { return address(stage.lock()->get_focus()) == at; }};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Arranged                    arranged = c.arrange();
        lang::Object*               object = arranged.object.get();
        std::weak_ptr<lang::Object> watched = arranged.object;
        arranged.object = nullptr;
        ASSERT_FALSE(watched.expired()) << "the field holds it";
        ASSERT_TRUE(arranged.held());

        // After the update that let go of it, in the same frame: the rest of the frame finds it whole.
        bool             letGo = false, weakHeld = false, selfWorked = false;
        int              boundCalls = 0;
        lang::Connection probe = ArcG::signals->postUpdate->connect(lang::detached(std::function<void()>([&] {
            if (letGo || arranged.held()) return;
            letGo = true;
            weakHeld = !watched.expired();
            try {
                selfWorked = object->self<lang::Object>().get() == object;
                lang::Callback<void()>::of(object, [&boundCalls] { ++boundCalls; })();
            } catch (const std::exception&) {
            }
        })));
        for (int i = 0; i < 4 && !letGo; ++i) frame(17);
        probe.disconnect();

        EXPECT_TRUE(letGo) << "the callback made the engine let go of it";
        EXPECT_TRUE(weakHeld) << "its weak links hold to the frame's end";
        EXPECT_TRUE(selfWorked) << "self() works to the frame's end";
        EXPECT_EQ(boundCalls, 1) << "a callback bound to it is called to the frame's end";
        EXPECT_TRUE(watched.expired()) << "it went with the frame, and its connections with it";
    }
}

}  // namespace keptOwner
