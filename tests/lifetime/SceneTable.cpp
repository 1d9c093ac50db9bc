// The call-out table of the scene: animations, groups, sprite groups, bars, emitters, overlap queries, tile maps,
// buttons and text fields, each facing the four callees with the rest of its step around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/ArcSprite.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/effects/particles/ArcParticle.h"
#include "arc/effects/particles/ArcTypedEmitter.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/group/ArcTypedSpriteGroup.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTile.h"
#include "arc/tile/ArcTilemap.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/ui/ArcBar.h"
#include "arc/ui/ArcButtonEvent.h"
#include "arc/ui/ArcUIInputText.h"
#include "arc/ui/ButtonFixture.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/events/EventDispatcher.h"
#include "dais/events/KeyboardEvent.h"
#include "game/GameFixture.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/virtual/Pickupable.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/helpers/levelstuff/TiledLevel.h"
#include "keel/WindowHandler.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Delegate.h"
#include "lang/Step.h"
#include "lifetime/CallOutTable.h"

namespace sceneRows {

using namespace arc;
using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::Journal;
using Name = ArcAnimationController::Name;
using FrameHook = lang::Delegate<void(const Name&, int, int)>;
using FinishHook = lang::Delegate<void(const Name&)>;

// --- set-up

/// Destroys what is left of the objects a row made, as their owner's end would.
template <class... P>
void destroyAll(const P&... held) {
    ((held ? held->destroy() : void()), ...);
}

/// The engine's statics, the graphic cache and the game's statics as the game's unit tests set them, for one row.
struct Engine : gametest::GameFixture {
    Engine() { SetUp(); }
    ~Engine() override { TearDown(); }
    void TestBody() override {}
};

/// The started engine with the mouse and fonts of the button tests, for one row.
struct Buttons : arc::test::ButtonFixture {
    Buttons() { SetUp(); }
    ~Buttons() override { TearDown(); }
    void TestBody() override {}
    using ButtonFixture::button;
    using ButtonFixture::down;
    using ButtonFixture::frame;
    using ButtonFixture::moveTo;
    using ButtonFixture::step;
    using ButtonFixture::up;
    using ButtonFixture::watched;
};

/// What every row of a case table checks beyond the sanitizers: the victim's own calls, no call after its owner had
/// gone, and the rest of the step.
void expectStep(const Journal& journal, int calls, int others, const char* rest) {
    EXPECT_EQ(journal.calls, calls);
    EXPECT_EQ(journal.afterGone, 0) << "nothing was called after its owner had gone";
    EXPECT_EQ(journal.others, others) << rest;
}
/// A dropped victim is freed once the step lets it go.
template <class T>
void expectLetGo(Callee callee, const std::weak_ptr<T>& victim) {
    if (callee == Callee::DropsItsObject) {
        EXPECT_TRUE(victim.expired()) << "let go once the step ended";
    }
}

/// An object that callbacks belong to; a row drops it before the call is due. Its ID is read by every call, so a
/// call that reached it once it had gone would read freed memory.
std::shared_ptr<ArcBasic> watcher() {
    return lang::make<ArcBasic>();
}

/// A sprite whose update runs a row's hook after its own.
class Actor : public ArcSprite {
public:
    std::function<void(Actor&)> onUpdate;
    void                        update(double elapsed) override {
        ArcSprite::update(elapsed);
        if (onUpdate) onUpdate(*this);
    }
};

/// A sprite showing a strip of four 16-pixel frames, with a looping "run", a two-frame "once" and a "die" that ends
/// as soon as it is played.
template <class T = ArcSprite>
std::shared_ptr<T> strip() {
    auto sprite = lang::make<T>();
    sprite->loadGraphic(lang::make<dais::BitmapData>(64, 16, true, 0xFFFFFFFF), true);
    sprite->animation->add("run", {0, 1, 2, 3}, 10);
    sprite->animation->add("once", {0, 1}, 10, false);
    sprite->animation->add("die", {2}, 0, false);
    return sprite;
}

/// Four animated sprites, three in `layer` (the second is the victim) and one in `other`, both layers in `step` as a
/// state holds its groups. Every sprite but the victim counts its frames in `journal.others` and its ends in `ends`;
/// an update of 0.25 s takes each animation two steps at 10 frames a second.
struct Animated {
    Engine                                    engine;
    Journal                                   journal;
    int                                       ends = 0;
    std::shared_ptr<ArcGroup>                 step = lang::make<ArcGroup>();
    std::shared_ptr<ArcTypedGroup<ArcSprite>> layer = lang::make<ArcTypedGroup<ArcSprite>>();
    std::shared_ptr<ArcTypedGroup<ArcSprite>> other = lang::make<ArcTypedGroup<ArcSprite>>();
    std::weak_ptr<ArcSprite>                  victim;

    explicit Animated(const std::string& animation) {
        step->add(layer);
        step->add(other);
        for (int i = 0; i < 4; ++i) {
            auto sprite = strip<Actor>();
            (i < 3 ? layer : other)->add(sprite);
            sprite->animation->play(animation);
            if (i == 1) {
                victim = sprite;
                continue;
            }
            sprite->animation->callback = lang::detached([this](const Name&, int, int) { ++journal.others; });
            sprite->animation->finishCallback = lang::detached([this](const Name&) { ++ends; });
        }
    }
    ~Animated() { destroyAll(step); }

    void update() { step->update(0.25); }
    /// The victim as its shared owners know it.
    std::shared_ptr<ArcSprite> shared() const { return victim.lock(); }
    std::shared_ptr<Actor>     actor() const { return std::static_pointer_cast<Actor>(victim.lock()); }
};

// --- animation

/// One case of the victim's callbacks: every sprite plays `animation`; the victim's frame callback (or, with
/// `onEnd`, its finish callback) belongs to the victim and does `act`, or without one belongs to an object dropped
/// before the step; `step` is what the row runs (two updates when null). The counts are the victim's calls, the
/// other sprites' frames and their ends.
struct AnimationCase {
    std::string                    animation = "run";
    bool                           onEnd = false;
    std::function<void(Animated&)> act = nullptr;
    std::function<void(Animated&)> step = nullptr;
    int                            calls = 1;
    int                            others = 12;
    int                            ends = 0;
    /// The name an end reports, read after `act`.
    std::string endName = "once";
};

CallOutRow animationRow(const char* member, Callee callee, const AnimationCase& c) {
    return {member, callee, [c, callee] {
                Animated    a(c.animation);
                ArcSprite*  v = a.shared().get();
                auto        w = watcher();
                ArcBasic*   owner = c.act ? static_cast<ArcBasic*>(v) : w.get();
                std::string named = c.endName;
                auto        called = [&a, &c, v, owner] {
                    ++owner->ID;
                    if (v->isDestroyed() || a.layer->isDestroyed()) ++a.journal.afterGone;
                    ++a.journal.calls;
                    if (c.act) c.act(a);
                };
                if (c.onEnd) {
                    v->animation->finishCallback = FinishHook::of(owner, [called, &named](const Name& name) {
                        called();
                        named = name.value_or("(gone)");
                    });
                } else {
                    v->animation->callback = FrameHook::of(owner, [called](const Name&, int, int) { called(); });
                }
                w = nullptr;
                if (c.step) {
                    c.step(a);
                } else {
                    a.update();
                    a.update();
                }
                expectStep(a.journal, c.calls, c.others, "the other sprites' frames");
                EXPECT_EQ(a.ends, c.ends) << "the other sprites' ends";
                EXPECT_EQ(named, c.endName) << "an end names its animation, also once that has gone";
                expectLetGo(callee, a.victim);
            }};
}

void destroyVictim(Animated& a) {
    a.shared()->destroy();
}
/// Destroyed, and taken out of the only group that holds it.
void destroyAndDrop(Animated& a) {
    auto victim = a.shared();
    victim->destroy();
    a.layer->remove(victim);
}
void destroyLayer(Animated& a) {
    a.layer->destroy();
}
/// Taken out of the only group that holds it, without destroy.
void dropVictim(Animated& a) {
    a.layer->remove(a.shared());
}
/// Takes the named animation out of the victim's, which destroys it: the animation that calls is the one removed.
std::function<void(Animated&)> removeAnimation(const std::string& name) {
    return [name](Animated& a) { a.shared()->animation->remove(name); };
}
/// A row's own step: `trigger` on the victim, then one update of every sprite.
std::function<void(Animated&)> thenUpdate(std::function<void(ArcAnimationController&)> trigger) {
    return [trigger](Animated& a) {
        trigger(*a.shared()->animation);
        a.update();
    };
}
/// A row's own step: one update of every sprite, in which the victim's own update runs `trigger`, as a sprite plays
/// its animations from its update. Its animation is paused first, so only the trigger shows its frames.
std::function<void(Animated&)> inUpdate(std::function<void(ArcAnimationController&)> trigger) {
    return [trigger](Animated& a) {
        a.shared()->animation->pause();
        a.actor()->onUpdate = [trigger](Actor& self) { trigger(*self.animation); };
        a.update();
    };
}
/// Both plays of "die" of the controller rows: the victim's, then the third sprite's.
void playDie(Animated& a) {
    a.shared()->animation->play("die");
    a.layer->at(2)->animation->play("die");
}

/// A row of one animation's update of a quarter second, two frames at 10 a second: a sprite's frame callback
/// belongs to it and does `act` (or, without one, belongs to an object dropped before the step); the next sprite
/// counts its frames in `journal.others`.
CallOutRow frameUpdateRow(Callee callee, const std::function<void(ArcSprite&)>& act) {
    return {"ArcAnimation::update", callee, [act] {
                Engine                     engine;
                Journal                    journal;
                std::shared_ptr<ArcSprite> holder = strip();
                std::shared_ptr<ArcSprite> next = strip();
                auto                       w = watcher();
                ArcSprite*                 self = holder.get();
                ArcBasic*                  owner = act ? static_cast<ArcBasic*>(self) : w.get();
                holder->animation->play("run");
                next->animation->play("run");
                holder->animation->callback = FrameHook::of(owner, [&, self, owner](const Name&, int, int) {
                    ++owner->ID;
                    if (self->isDestroyed()) ++journal.afterGone;
                    ++journal.calls;
                    if (act) act(*self);
                });
                next->animation->callback = lang::detached([&](const Name&, int, int) { ++journal.others; });
                w = nullptr;
                for (ArcSprite* sprite : {holder.get(), next.get()}) sprite->update(0.25);
                expectStep(journal, act ? 1 : 0, 2, "the next sprite's frames");
                destroyAll(holder, next);
            }};
}

std::vector<CallOutRow> animationRows() {
    using Controller = ArcAnimationController;
    return {
        animationRow("ArcAnimationController::callback", Callee::DestroysItsObject, {.act = destroyVictim}),
        animationRow("ArcAnimationController::callback", Callee::DropsItsObject, {.act = destroyAndDrop}),
        animationRow("ArcAnimationController::callback", Callee::EndsItsCaller, {.act = destroyLayer, .others = 2 + 4}),
        animationRow("ArcAnimationController::callback", Callee::ObjectDroppedBefore, {.calls = 0}),
        animationRow("ArcAnimationController::finishCallback", Callee::DestroysItsObject,
                     {.animation = "once", .onEnd = true, .act = destroyVictim, .others = 6, .ends = 3}),
        animationRow("ArcAnimationController::finishCallback", Callee::DropsItsObject,
                     {.animation = "once", .onEnd = true, .act = destroyAndDrop, .others = 6, .ends = 3}),
        animationRow("ArcAnimationController::finishCallback", Callee::EndsItsCaller,
                     {.animation = "once", .onEnd = true, .act = destroyLayer, .others = 4, .ends = 2}),
        animationRow("ArcAnimationController::finishCallback", Callee::ObjectDroppedBefore,
                     {.animation = "once", .onEnd = true, .calls = 0, .others = 6, .ends = 3}),
        // A "die" ends as it starts: the end is reported from inside the play.
        animationRow("ArcAnimationController::play", Callee::DestroysItsObject,
                     {.onEnd = true, .act = destroyVictim, .step = playDie, .others = 1, .ends = 2, .endName = "die"}),
        animationRow("ArcAnimationController::set_curAnim", Callee::DestroysItsObject,
                     {.onEnd = true,
                      .act = destroyVictim,
                      .step = thenUpdate([](Controller& c) { c.set_curAnim(c.getByName("die")); }),
                      .others = 6,
                      .endName = "die"}),
        animationRow("ArcAnimationController::set_frameIndex", Callee::DestroysItsObject,
                     {.act = destroyVictim,
                      .step = thenUpdate([](Controller& c) { EXPECT_EQ(c.set_frameIndex(3), 3); }),
                      .others = 6}),
        animationRow("ArcAnimationController::copyFrom", Callee::DestroysItsObject,
                     {.act = destroyVictim,
                      .step =
                          [](Animated& a) {
                              a.shared()->animation->copyFrom(*a.layer->at(0)->animation);
                              a.update();
                          },
                      .others = 6}),
        animationRow("ArcAnimation::play", Callee::DestroysItsObject,
                     {.onEnd = true,
                      .act = destroyVictim,
                      .step = thenUpdate([](Controller& c) { c.getByName("die")->play(true); }),
                      .others = 6,
                      .endName = "die"}),
        // A drop ends no step: a dropped victim's end is reported by the showing of its frame and by the play, as
        // the third sprite's is.
        animationRow(
            "ArcAnimationController::play", Callee::DropsItsObject,
            {.onEnd = true, .act = dropVictim, .step = playDie, .calls = 2, .others = 1, .ends = 2, .endName = "die"}),
        animationRow("ArcAnimationController::play", Callee::ObjectDroppedBefore,
                     {.onEnd = true, .step = playDie, .calls = 0, .others = 1, .ends = 2, .endName = "die"}),
        // Played from the victim's own update, whose group the end destroys: the group's pass ends at once.
        animationRow("ArcAnimationController::play", Callee::EndsItsCaller,
                     {.onEnd = true,
                      .act = destroyLayer,
                      .step = inUpdate([](Controller& c) { c.play("die"); }),
                      .others = 2 + 2,
                      .endName = "die"}),
        animationRow("ArcAnimationController::set_curAnim", Callee::DropsItsObject,
                     {.onEnd = true,
                      .act = dropVictim,
                      .step = thenUpdate([](Controller& c) { c.set_curAnim(c.getByName("die")); }),
                      .calls = 2,
                      .others = 6,
                      .endName = "die"}),
        animationRow("ArcAnimationController::set_curAnim", Callee::ObjectDroppedBefore,
                     {.onEnd = true,
                      .step = thenUpdate([](Controller& c) { c.set_curAnim(c.getByName("die")); }),
                      .calls = 0,
                      .others = 6,
                      .endName = "die"}),
        animationRow("ArcAnimationController::set_curAnim", Callee::EndsItsCaller,
                     {.onEnd = true,
                      .act = destroyLayer,
                      .step = inUpdate([](Controller& c) { c.set_curAnim(c.getByName("die")); }),
                      .others = 2 + 2,
                      .endName = "die"}),
        animationRow("ArcAnimationController::set_frameIndex", Callee::DropsItsObject,
                     {.act = dropVictim,
                      .step = thenUpdate([](Controller& c) { EXPECT_EQ(c.set_frameIndex(3), 3); }),
                      .others = 6}),
        animationRow(
            "ArcAnimationController::set_frameIndex", Callee::ObjectDroppedBefore,
            {.step = thenUpdate([](Controller& c) { EXPECT_EQ(c.set_frameIndex(3), 3); }), .calls = 0, .others = 6}),
        animationRow("ArcAnimationController::set_frameIndex", Callee::EndsItsCaller,
                     {.act = destroyLayer,
                      .step = inUpdate([](Controller& c) { EXPECT_EQ(c.set_frameIndex(3), 3); }),
                      .others = 2 + 2}),
        animationRow("ArcAnimationController::copyFrom", Callee::DropsItsObject,
                     {.act = dropVictim,
                      .step =
                          [](Animated& a) {
                              a.shared()->animation->copyFrom(*a.layer->at(0)->animation);
                              a.update();
                          },
                      .calls = 2,
                      .others = 6}),
        animationRow("ArcAnimationController::copyFrom", Callee::ObjectDroppedBefore,
                     {.step =
                          [](Animated& a) {
                              a.shared()->animation->copyFrom(*a.layer->at(0)->animation);
                              a.update();
                          },
                      .calls = 0,
                      .others = 6}),
        animationRow(
            "ArcAnimationController::copyFrom", Callee::EndsItsCaller,
            {.act = destroyLayer,
             .step = [](Animated& a) { inUpdate([&a](Controller& c) { c.copyFrom(*a.layer->at(0)->animation); })(a); },
             .others = 2 + 2}),
        animationRow("ArcAnimation::play", Callee::DropsItsObject,
                     {.onEnd = true,
                      .act = dropVictim,
                      .step = thenUpdate([](Controller& c) { c.getByName("die")->play(true); }),
                      .calls = 2,
                      .others = 6,
                      .endName = "die"}),
        animationRow("ArcAnimation::play", Callee::ObjectDroppedBefore,
                     {.onEnd = true,
                      .step = thenUpdate([](Controller& c) { c.getByName("die")->play(true); }),
                      .calls = 0,
                      .others = 6,
                      .endName = "die"}),
        // The end takes the playing animation out, which destroys it: its play reports no second end.
        animationRow("ArcAnimation::play", Callee::EndsItsCaller,
                     {.onEnd = true,
                      .act = removeAnimation("die"),
                      .step = thenUpdate([](Controller& c) { c.getByName("die")->play(true); }),
                      .others = 6,
                      .endName = "die"}),
        animationRow("ArcAnimation::set_curFrame", Callee::DestroysItsObject,
                     {.act = destroyVictim,
                      .step = thenUpdate([](Controller& c) { c.get_curAnim()->set_curFrame(2); }),
                      .others = 6}),
        animationRow("ArcAnimation::set_curFrame", Callee::DropsItsObject,
                     {.act = dropVictim,
                      .step = thenUpdate([](Controller& c) { c.get_curAnim()->set_curFrame(2); }),
                      .others = 6}),
        // The frame takes the running animation out, which destroys it: the victim shows no frame after it.
        animationRow("ArcAnimation::set_curFrame", Callee::EndsItsCaller,
                     {.act = removeAnimation("run"),
                      .step = thenUpdate([](Controller& c) { c.get_curAnim()->set_curFrame(2); }),
                      .others = 6}),
        frameUpdateRow(Callee::DestroysItsObject, [](ArcSprite& self) { self.destroy(); }),
        frameUpdateRow(Callee::EndsItsCaller, [](ArcSprite& self) { self.animation->remove("run"); }),
        frameUpdateRow(Callee::ObjectDroppedBefore, nullptr),
        {"ArcAnimation::update", Callee::DropsItsObject,
         [] {
             Engine                     engine;
             Journal                    journal;
             std::shared_ptr<ArcSprite> holder = strip();
             std::shared_ptr<ArcSprite> next = strip();
             std::weak_ptr<ArcSprite>   watched = holder;
             holder->animation->play("run");
             next->animation->play("run");
             int afterDrop = 0;
             holder->animation->callback = lang::detached([&](const Name&, int, int) {
                 if (watched.expired()) ++afterDrop;
                 ++journal.calls;
                 holder = nullptr;
             });
             next->animation->callback = lang::detached([&](const Name&, int, int) { ++journal.others; });
             for (ArcSprite* sprite : {holder.get(), next.get()}) sprite->update(0.25);
             EXPECT_EQ(journal.calls, 2) << "the dropped sprite finishes its update: both frames of the quarter second";
             EXPECT_EQ(afterDrop, 1) << "the second within the update that dropped it";
             EXPECT_TRUE(watched.expired()) << "freed once its update ended";
             EXPECT_EQ(journal.others, 2);
             next->destroy();
         }},
        {"ArcAnimation::set_curFrame", Callee::ObjectDroppedBefore,
         [] {
             Engine                     engine;
             Journal                    journal;
             std::shared_ptr<ArcSprite> sprite = strip();
             sprite->animation->play("run");
             sprite->animation->callback = lang::detached([&](const Name&, int, int) { ++journal.calls; });
             auto run = sprite->animation->getByName("run");
             sprite = nullptr;
             run->set_curFrame(2);
             EXPECT_EQ(journal.calls, 0) << "the animation outlived its sprite, and shows nothing";
             EXPECT_TRUE(run->isDestroyed());
         }},
    };
}

// --- groups

/// Three actors in `group` (the second is the victim) and one in `other`; the row drives the step.
struct Crowd {
    Engine                                engine;
    Journal                               journal;
    std::shared_ptr<ArcTypedGroup<Actor>> group = lang::make<ArcTypedGroup<Actor>>();
    std::shared_ptr<ArcTypedGroup<Actor>> other = lang::make<ArcTypedGroup<Actor>>();
    std::weak_ptr<Actor>                  victim;
    std::weak_ptr<Actor>                  last;

    Crowd() {
        for (int i = 0; i < 4; ++i) {
            auto actor = lang::make<Actor>();
            (i < 3 ? group : other)->add(actor);
            if (i == 1) victim = actor;
            if (i == 2) last = actor;
            if (i != 1) actor->onUpdate = [this](Actor&) { ++journal.others; };
        }
    }
    ~Crowd() { destroyAll(group, other); }
};

/// A row of the group's update: the victim's update does `act`. The step updates `group` (while it is there) and
/// `other` twice each, through the step's own list.
CallOutRow crowdRow(const char* member, Callee callee, void (*act)(Crowd&, Actor&)) {
    return {member, callee, [callee, act] {
                Crowd                               c;
                std::weak_ptr<ArcTypedGroup<Actor>> watched = c.group;
                ArcTypedGroup<Actor>*               group = c.group.get();
                c.victim.lock()->onUpdate = [&c, act](Actor& self) {
                    ++c.journal.calls;
                    act(c, self);
                };
                // A dropped group finishes the update it was dropped in, the third member's turn included, and is
                // freed after it: no second update.
                const bool ended = callee == Callee::EndsItsCaller;
                for (int update = 0; update < 2; ++update) {
                    if (!watched.expired()) group->update(0.1);
                    c.other->update(0.1);
                }
                expectStep(c.journal, 1, ended ? 2 + 2 : 2 * 2 + 2, "the members around it, the next group");
                expectLetGo(callee, c.victim);
                if (ended) {
                    EXPECT_TRUE(watched.expired());
                }
            }};
}

/// A row of a sprite group's update, in a step with a second sprite group: of its three members the second is the
/// victim. DestroysItsObject: the victim's update destroys it; ObjectDroppedBefore: the first member's update takes
/// the victim out before its turn. The other members and the next sprite group count in `journal.others`.
CallOutRow spriteGroupRow(Callee callee) {
    return {"ArcSpriteGroupBase::update", callee, [callee] {
                Engine                              engine;
                Journal                             journal;
                auto                                sprites = lang::make<ArcTypedSpriteGroup<Actor>>();
                auto                                next = lang::make<ArcTypedSpriteGroup<Actor>>();
                std::vector<std::shared_ptr<Actor>> members;
                for (int i = 0; i < 3; ++i) members.push_back(sprites->add(lang::make<Actor>()));
                std::weak_ptr<Actor> victim = members[1];
                next->add(lang::make<Actor>())->onUpdate = [&](Actor&) { ++journal.others; };
                members[0]->onUpdate = [&](Actor&) {
                    ++journal.others;
                    if (auto taken = victim.lock(); taken && callee == Callee::ObjectDroppedBefore)
                        sprites->remove(taken);
                };
                members[1]->onUpdate = [&](Actor& self) {
                    if (self.isDestroyed()) ++journal.afterGone;
                    ++journal.calls;
                    if (callee == Callee::DestroysItsObject) self.destroy();
                };
                members[2]->onUpdate = [&](Actor&) { ++journal.others; };
                members.clear();
                auto step = lang::make<ArcGroup>();
                step->add(sprites);
                step->add(next);
                step->update(0.1);
                step->update(0.1);
                const bool destroyed = callee == Callee::DestroysItsObject;
                expectStep(journal, destroyed ? 1 : 0, 3 * 2, "the members around it, twice, and the next group's");
                if (!destroyed) {
                    EXPECT_TRUE(victim.expired()) << "freed once the step ended";
                }
                step->destroy();
            }};
}

std::vector<CallOutRow> groupRows() {
    return {
        crowdRow("ArcGroupBase::update", Callee::DestroysItsObject, [](Crowd&, Actor& self) { self.destroy(); }),
        crowdRow("ArcGroupBase::update", Callee::DropsItsObject,
                 [](Crowd& c, Actor& self) { c.group->remove(self.self<Actor>()); }),
        crowdRow("ArcGroupBase::update", Callee::EndsItsCaller, [](Crowd& c, Actor&) { c.group = nullptr; }),
        {"ArcGroupBase::update", Callee::ObjectDroppedBefore,
         [] {
             Crowd c;
             c.victim.lock()->onUpdate = [&c](Actor&) { ++c.journal.calls; };
             c.group->remove(c.victim.lock());
             c.group->update(0.1);
             EXPECT_TRUE(c.victim.expired());
             EXPECT_EQ(c.journal.calls, 0);
             EXPECT_EQ(c.journal.others, 2);
         }},
        {"ArcGroupBase::forEachPicked", Callee::EndsItsCaller,
         [] {
             Crowd                               c;
             std::weak_ptr<ArcTypedGroup<Actor>> watched = c.group;
             int                                 visits = 0;
             ArcTypedGroup<Actor>*               walked = c.group.get();
             walked->forEach([&](Actor& actor) {
                 if (watched.expired()) ++c.journal.afterGone;
                 ++visits;
                 if (&actor == c.victim.lock().get()) {
                     ++c.journal.calls;
                     c.group = nullptr;
                 }
             });
             EXPECT_EQ(c.journal.calls, 1);
             EXPECT_EQ(visits, 3) << "the dropped group finishes its walk";
             EXPECT_EQ(c.journal.afterGone, 0);
             EXPECT_TRUE(watched.expired()) << "freed once the walk ended";
             c.other->forEach([&c](Actor&) { ++c.journal.others; });
             EXPECT_EQ(c.journal.others, 1);
         }},
        {"ArcGroupBase::forEachPicked", Callee::DestroysItsObject,
         [] {
             Crowd c;
             int   visits = 0;
             c.group->forEach(lang::detached([&](const std::shared_ptr<Actor>& actor) {
                 ++visits;
                 if (actor == c.victim.lock()) {
                     ++c.journal.calls;
                     actor->destroy();
                 }
             }));
             EXPECT_EQ(c.journal.calls, 1);
             EXPECT_EQ(visits, 3) << "every member had its turn";
         }},
        {"ArcGroupBase::forEachPicked", Callee::DropsItsObject,
         [] {
             Crowd c;
             int   visits = 0;
             c.group->forEach([&](Actor& actor) {
                 ++visits;
                 if (&actor == c.victim.lock().get()) {
                     ++c.journal.calls;
                     c.group->remove(actor.self<Actor>());
                 }
             });
             EXPECT_EQ(c.journal.calls, 1);
             EXPECT_EQ(visits, 3);
             EXPECT_TRUE(c.victim.expired());
         }},
        {"ArcGroupBase::forEachPicked", Callee::ObjectDroppedBefore,
         [] {
             Crowd  c;
             Actor* victim = c.victim.lock().get();
             int    visits = 0;
             c.group->forEach([&](Actor& actor) {
                 if (&actor == victim) ++c.journal.calls;
                 // The first visit takes the second member out before its turn.
                 if (++visits == 1) c.group->remove(c.victim.lock());
             });
             EXPECT_EQ(c.journal.calls, 0) << "a member taken out before its turn is not visited";
             EXPECT_EQ(visits, 2) << "the member after it is";
             EXPECT_TRUE(c.victim.expired()) << "freed once the walk ended";
         }},
        spriteGroupRow(Callee::DestroysItsObject),
        spriteGroupRow(Callee::ObjectDroppedBefore),
        {"ArcSpriteGroupBase::update", Callee::EndsItsCaller,
         [] {
             Engine                              engine;
             Journal                             journal;
             auto                                sprites = lang::make<ArcTypedSpriteGroup<Actor>>();
             auto                                next = lang::make<ArcTypedSpriteGroup<Actor>>();
             std::vector<std::shared_ptr<Actor>> members;
             for (int i = 0; i < 3; ++i) members.push_back(sprites->add(lang::make<Actor>()));
             next->add(lang::make<Actor>())->onUpdate = [&](Actor&) { ++journal.others; };
             members[0]->onUpdate = [&](Actor&) { ++journal.others; };
             members[1]->onUpdate = [&](Actor&) {
                 ++journal.calls;
                 sprites->destroy();
             };
             members[2]->onUpdate = [&](Actor&) { ++journal.afterGone; };
             members.clear();
             auto step = lang::make<ArcGroup>();
             step->add(sprites);
             step->add(next);
             step->update(0.1);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.afterGone, 0) << "no member after it is updated";
             EXPECT_EQ(journal.others, 2) << "the member before it, and the next sprite group";
             step->destroy();
         }},
        {"ArcSpriteGroupBase::update", Callee::DropsItsObject,
         [] {
             Engine                                      engine;
             Journal                                     journal;
             std::shared_ptr<ArcTypedSpriteGroup<Actor>> holder = lang::make<ArcTypedSpriteGroup<Actor>>();
             std::weak_ptr<ArcTypedSpriteGroup<Actor>>   watched = holder;
             holder->add(lang::make<Actor>())->onUpdate = [&](Actor&) {
                 ++journal.calls;
                 holder = nullptr;
             };
             holder->add(lang::make<Actor>())->onUpdate = [&](Actor&) { ++journal.others; };
             ArcSprite* raw = holder.get();
             raw->update(0.1);
             EXPECT_EQ(journal.calls, 1);
             EXPECT_EQ(journal.others, 1) << "its members' pass ends as it began";
             EXPECT_TRUE(watched.expired()) << "let go at the end of its own update";
         }},
        {"ArcTypedGroupIterator::_filter", Callee::EndsItsCaller,
         [] {
             Crowd c;
             int   asked = 0;
             auto  walk = c.group->iterator(lang::detached([&](const std::shared_ptr<Actor>&) {
                 ++asked;
                 if (!c.group->isDestroyed()) c.group->destroy();
                 return true;
             }));
             int   visited = 0;
             while (walk.next()) ++visited;
             // The walk keeps the slots it started with, whose members the group's destroy destroyed.
             EXPECT_EQ(asked, 1) << "a destroyed member is not handed to the filter";
             EXPECT_EQ(visited, 0) << "nor out of the walk, even the one the filter let through";
         }},
        {"ArcTypedGroupIterator::_filter", Callee::DropsItsObject,
         [] {
             Crowd                c;
             std::vector<Actor*>  visited;
             std::weak_ptr<Actor> first = c.group->at(0);
             auto                 walk = c.group->iterator(lang::detached([&](const std::shared_ptr<Actor>& actor) {
                 // The filter lets the first member through and takes it out of the group: the walk hands it out.
                 if (actor == first.lock()) c.group->remove(actor);
                 return true;
             }));
             while (auto actor = walk.next()) visited.push_back(actor.get());
             EXPECT_EQ(visited.size(), 3u) << "the member let through, and the two after it";
             EXPECT_TRUE(first.expired()) << "freed once the walk let it go";
         }},
        {"ArcTypedGroupIterator::_filter", Callee::DestroysItsObject,
         [] {
             // The filter destroys the victim, and refuses it or lets it through: either way it is not handed out.
             for (bool through : {false, true}) {
                 Crowd               c;
                 std::vector<Actor*> visited;
                 auto                walk = c.group->iterator(lang::detached([&](const std::shared_ptr<Actor>& actor) {
                     if (actor != c.victim.lock()) return true;
                     actor->destroy();
                     return through;
                 }));
                 while (auto actor = walk.next()) visited.push_back(actor.get());
                 EXPECT_EQ(visited, (std::vector<Actor*>{c.group->at(0).get(), c.last.lock().get()})) << through;
             }
         }},
        {"ArcTypedGroupIterator::_filter", Callee::ObjectDroppedBefore,
         [] {
             Crowd c;
             auto  w = watcher();
             auto  walk = c.group->iterator(
                  lang::Delegate<bool(const std::shared_ptr<Actor>&)>::of(w.get(), [o = w.get()](const auto&) {
                     ++o->ID;
                     return true;
                 }));
             w = nullptr;
             int visited = 0;
             while (walk.next()) ++visited;
             EXPECT_EQ(visited, 0) << "a filter whose object has gone lets nothing through";
         }},
    };
}

/// The crowd's group with its members at x 2, 1 and 0 (the victim in the middle), sorted by x. The comparison
/// counts in `calls` those handed the victim, and in `afterGone` those handed an empty slot, a destroyed member or
/// the member taken out, or made once the group was destroyed.
struct Sorting : Crowd {
    ArcTypedGroup<Actor>*               sorted = group.get();
    std::weak_ptr<ArcTypedGroup<Actor>> watched = group;
    std::shared_ptr<Actor>              first = group->at(0);
    std::shared_ptr<Actor>              third = group->at(2);
    const Actor*                        victimAt = victim.lock().get();
    bool                                victimOut = false;
    bool                                groupDestroyed = false;

    Sorting() {
        for (int i = 0; i < 3; ++i) group->at(i)->set_x(2 - i);
    }
    /// Sorts; the first comparison handed the victim runs `act`.
    void sort(const std::function<void(Sorting&)>& act) {
        sorted->sort(lang::detached([this, act](int, const std::shared_ptr<Actor>& a, const std::shared_ptr<Actor>& b) {
            bool victimHanded = a.get() == victimAt || b.get() == victimAt;
            if (!a || !b || a->isDestroyed() || b->isDestroyed() || (victimOut && victimHanded) || groupDestroyed) {
                ++journal.afterGone;
                return 0;
            }
            if (victimHanded && ++journal.calls == 1) act(*this);
            return a->get_x() < b->get_x() ? -1 : a->get_x() > b->get_x() ? 1 : 0;
        }));
    }
    /// The slot list after the sort, as the members' x (-1 for an empty slot).
    std::vector<double> order() const {
        std::vector<double> xs;
        for (int i = 0; i < sorted->length; ++i) {
            auto member = sorted->at(i);
            xs.push_back(member ? member->get_x() : -1);
        }
        return xs;
    }
};

std::vector<CallOutRow> sortRows() {
    return {
        {"ArcTypedGroup::sort", Callee::DestroysItsObject,
         [] {
             Sorting s;
             s.sort([](Sorting& t) { t.victim.lock()->destroy(); });
             EXPECT_EQ(s.journal.calls, 1);
             EXPECT_EQ(s.journal.afterGone, 0) << "a destroyed member is compared no more";
             ASSERT_EQ(s.sorted->length, 3) << "it stays a member";
             EXPECT_EQ(s.sorted->getFirstNull(), -1);
             std::vector<double> others;
             for (double x : s.order()) {
                 if (x != 1) others.push_back(x);
             }
             EXPECT_EQ(others, (std::vector<double>{0, 2})) << "the others are sorted";
         }},
        {"ArcTypedGroup::sort", Callee::DropsItsObject,
         [] {
             Sorting s;
             s.sort([](Sorting& t) {
                 t.victimOut = true;
                 t.group->remove(t.victim.lock());
             });
             EXPECT_EQ(s.journal.calls, 1);
             EXPECT_EQ(s.journal.afterGone, 0) << "no comparison of an empty slot or of the member taken out";
             EXPECT_EQ(s.order(), (std::vector<double>{0, 2, -1})) << "the slot it left is last";
             EXPECT_EQ(s.sorted->getFirstNull(), 2);
             EXPECT_TRUE(s.victim.expired());
         }},
        {"ArcTypedGroup::sort", Callee::EndsItsCaller,
         [] {
             for (bool destroyed : {true, false}) {
                 Sorting s;
                 s.sort([destroyed](Sorting& t) {
                     if (destroyed) {
                         t.groupDestroyed = true;
                         t.group->destroy();
                     } else {
                         t.group = nullptr;
                     }
                 });
                 EXPECT_EQ(s.journal.afterGone, 0) << "no comparison once the group was destroyed";
                 if (destroyed) {
                     EXPECT_EQ(s.journal.calls, 1);
                     EXPECT_FALSE(s.sorted->members) << "left as its destroy left it";
                 } else {
                     EXPECT_TRUE(s.watched.expired()) << "let go once the sort ended";
                 }
             }
         }},
        {"ArcTypedGroup::sort", Callee::ObjectDroppedBefore,
         [] {
             Sorting                          s;
             auto                             w = watcher();
             ArcTypedGroup<Actor>::Comparison compare = ArcTypedGroup<Actor>::Comparison::of(
                 w.get(), [o = w.get(), &s](int, const std::shared_ptr<Actor>&, const std::shared_ptr<Actor>&) {
                     ++o->ID;
                     ++s.journal.calls;
                     return 1;
                 });
             w = nullptr;
             s.sorted->sort(compare);
             EXPECT_EQ(s.journal.calls, 0);
             EXPECT_EQ(s.order(), (std::vector<double>{2, 1, 0})) << "left in its order";
         }},
        {"ArcGroupBase::clear", Callee::EndsItsCaller,
         [] {
             // A listener of the removals destroys the group being cleared, or makes its owner drop it.
             for (bool destroyed : {true, false}) {
                 Crowd                               c;
                 std::weak_ptr<ArcTypedGroup<Actor>> watched = c.group;
                 ArcTypedGroup<Actor>*               raw = c.group.get();
                 int                                 told = 0;
                 lang::Connection                    listening =
                     raw->get_memberRemoved()->connect(lang::detached([&c, &told, destroyed](const auto&) {
                         if (++told > 1) return;
                         if (destroyed) {
                             c.group->destroy();
                         } else {
                             c.group = nullptr;
                         }
                     }));
                 raw->clear();
                 if (destroyed) {
                     EXPECT_EQ(told, 1) << "a destroyed group tells no more removals";
                     EXPECT_FALSE(c.group->members);
                 } else {
                     EXPECT_EQ(told, 3) << "every removal was told";
                     EXPECT_TRUE(watched.expired()) << "let go once the clear ended";
                 }
                 c.other->clear();
                 EXPECT_EQ(c.other->length, 0) << "the next group clears";
             }
         }},
        {"ArcGroupBase::recycleCreate", Callee::EndsItsCaller,
         [] {
             // The factory of a group whose members are all in use destroys the group or makes its owner drop it.
             for (bool destroyed : {true, false}) {
                 Crowd                               c;
                 std::weak_ptr<ArcTypedGroup<Actor>> watched = c.group;
                 ArcTypedGroup<Actor>*               raw = c.group.get();
                 auto                                made = raw->recycle(nullptr, [&c, destroyed] {
                     if (destroyed) c.group->destroy();
                     c.group = nullptr;
                     return lang::make<Actor>();
                 });
                 ASSERT_TRUE(made) << destroyed;
                 EXPECT_TRUE(watched.expired()) << destroyed;
                 EXPECT_EQ(made.use_count(), 1) << "a group that has gone keeps nothing, destroyed " << destroyed;
             }
         }},
    };
}

/// The crowd's group cleared, with a removal listener that records each member it is told of by its slot (0 to 2)
/// and does `act` when first told of the member in slot `at`. `told` is what the listener hears.
CallOutRow clearRow(Callee callee, int at, void (*act)(Crowd&, const std::shared_ptr<ArcBasic>&),
                    const std::vector<int>& told) {
    return {"ArcGroupBase::clear", callee, [at, act, told] {
                Crowd                             c;
                std::vector<std::weak_ptr<Actor>> slots;
                for (int i = 0; i < 3; ++i) slots.push_back(c.group->at(i));
                std::vector<int> heard;
                bool             acted = false;
                lang::Connection listening =
                    c.group->get_memberRemoved()->connect(lang::detached([&](const std::shared_ptr<ArcBasic>& member) {
                        int slot = 0;
                        while (slot < 3 && slots[slot].lock().get() != member.get()) ++slot;
                        heard.push_back(slot);
                        if (slot == at && !std::exchange(acted, true)) act(c, member);
                    }));
                c.group->clear();
                EXPECT_EQ(heard, told) << "the clear tells of each member once, while it is in the group";
                EXPECT_EQ(c.group->length, 0) << "the clear ended as it does";
                for (int i = 0; i < 3; ++i) EXPECT_TRUE(slots[i].expired()) << "slot " << i << " freed after the clear";
                c.other->clear();
                EXPECT_EQ(c.other->length, 0) << "the next group clears";
            }};
}

void destroyMember(Crowd&, const std::shared_ptr<ArcBasic>& member) {
    member->destroy();
}
/// Takes the member out of the group, its only owner: the removal is told at once.
void takeOut(Crowd& c, const std::shared_ptr<ArcBasic>& member) {
    c.group->remove(std::static_pointer_cast<Actor>(member));
}
/// Takes the last member out before the clear tells of it.
void takeOutLast(Crowd& c, const std::shared_ptr<ArcBasic>&) {
    c.group->remove(c.last.lock());
}

/// A change of the crowd's group that tells its removal listeners of the victim: `Replace` gives the victim's slot
/// to `newcomer`, `Cap` lowers the cap to one member, which cuts off the victim and the last member.
enum class GroupChange { Replace, Cap };

/// The crowd's group with two removal listeners and an addition listener. The first removal listener belongs to
/// `ear`, which the row alone holds, and does `act` when first told of the victim; the second counts what it is told
/// in `journal.others`, the addition listener in `added`. `cut` holds the victim and the last member for the checks.
struct Changing : Crowd {
    std::shared_ptr<ArcBasic>           ear = watcher();
    std::weak_ptr<ArcBasic>             earGone = ear;
    std::weak_ptr<ArcTypedGroup<Actor>> groupGone = group;
    std::vector<std::shared_ptr<Actor>> cut = {group->at(1), group->at(2)};
    std::shared_ptr<Actor>              newcomer = lang::make<Actor>();
    int                                 earTold = 0;
    int                                 added = 0;
    lang::Connection                    heard;
    lang::Connection                    counted;
    lang::Connection                    arrivals;

    explicit Changing(void (*act)(Changing&)) {
        using Listener = ArcGroupBase::MemberSignal::Listener;
        heard = group->get_memberRemoved()->connect(
            Listener::of(ear.get(), [this, act, o = ear.get()](const std::shared_ptr<ArcBasic>& member) {
                ++earTold;
                if (o->isDestroyed()) ++journal.afterGone;
                if (member == cut[0] && ++journal.calls == 1 && act) act(*this);
            }));
        counted = group->get_memberRemoved()->connect(
            lang::detached([this](const std::shared_ptr<ArcBasic>&) { ++journal.others; }));
        arrivals =
            group->get_memberAdded()->connect(lang::detached([this](const std::shared_ptr<ArcBasic>&) { ++added; }));
        if (!act) ear = nullptr;
    }
    /// Through the group's address, as the group's own code runs: the change may let the group go.
    void change(GroupChange how) {
        ArcTypedGroup<Actor>* changed = group.get();
        if (how == GroupChange::Replace) {
            changed->replace(cut[0], newcomer);
        } else {
            changed->set_maxSize(1);
        }
    }
};

/// One change whose first removal listener does `act` (or, without one, belongs to an object dropped before). A
/// destroyed group tells nothing more; any other finishes the change, a dropped one goes after it, and one that lives
/// on tells no listener whose object has gone of a later removal.
void runGroupChange(GroupChange how, void (*act)(Changing&)) {
    Changing c(act);
    c.change(how);
    const bool destroyed = c.group && c.group->isDestroyed();
    const int  cutOff = how == GroupChange::Cap ? 2 : 1;
    EXPECT_EQ(c.journal.calls, act ? 1 : 0);
    EXPECT_EQ(c.journal.afterGone, 0) << "no listener was called after its object had gone";
    EXPECT_EQ(c.journal.others, destroyed ? 0 : cutOff) << "the next listener is told of each member taken out";
    EXPECT_EQ(c.added, how == GroupChange::Replace && !destroyed ? 1 : 0) << "a replace tells the addition last";
    if (how == GroupChange::Cap) {
        for (const auto& member : c.cut) EXPECT_TRUE(member->isDestroyed()) << "each member cut off is destroyed";
    }
    if (!c.ear) {
        EXPECT_TRUE(c.earGone.expired()) << "a listener's object let go is freed once the call is over";
    }
    if (destroyed) {
        EXPECT_FALSE(c.group->members) << "left as its destroy left it";
        return;
    }
    if (!c.group) {
        EXPECT_TRUE(c.groupGone.expired()) << "the dropped group finished the change and went after it";
        return;
    }
    if (how == GroupChange::Replace) {
        EXPECT_EQ(c.group->at(1), c.newcomer);
    } else {
        EXPECT_EQ(c.group->length, 1);
    }
    const int told = c.earTold;
    c.group->remove(c.group->at(0));
    EXPECT_EQ(c.journal.others, cutOff + 1);
    EXPECT_EQ(c.earTold, c.ear && !c.ear->isDestroyed() ? told + 1 : told)
        << "a listener whose object has gone is told no more";
}

CallOutRow changeRow(const char* member, Callee callee, GroupChange how, std::vector<void (*)(Changing&)> acts) {
    return {member, callee, [how, acts = std::move(acts)] {
                for (auto act : acts) runGroupChange(how, act);
            }};
}

std::vector<CallOutRow> changeRows() {
    const std::pair<const char*, GroupChange> changes[] = {
        {"ArcGroupBase::replaceMember", GroupChange::Replace},
        {"ArcGroupBase::set_maxSize", GroupChange::Cap},
    };
    std::vector<CallOutRow> rows;
    for (const auto& [member, how] : changes) {
        rows.push_back(changeRow(member, Callee::DestroysItsObject, how, {[](Changing& c) { c.ear->destroy(); }}));
        rows.push_back(changeRow(member, Callee::DropsItsObject, how, {[](Changing& c) { c.ear = nullptr; }}));
        rows.push_back(changeRow(member, Callee::EndsItsCaller, how,
                                 {[](Changing& c) { c.group->destroy(); }, [](Changing& c) { c.group = nullptr; }}));
        rows.push_back(changeRow(member, Callee::ObjectDroppedBefore, how, {nullptr}));
    }
    return rows;
}

/// What makes the members of a group the way a gun makes its bullets: with a factory of its own, which reads the
/// spawner after `whenMaking` has run.
class Spawner : public ArcBasic {
public:
    std::function<void(Spawner&)> whenMaking;
    int                           made = 0;

    std::shared_ptr<Actor> make() {
        if (auto act = std::exchange(whenMaking, nullptr)) act(*this);
        ++made;
        return lang::make<Actor>();
    }
};

/// A recycling of the crowd's group, whose members are all in use, by a spawner's factory that does `act` on the
/// spawner (held by `spawner` alone), or that belongs to a spawner dropped before. The next group recycles alike.
CallOutRow recycleRow(Callee callee, void (*act)(std::shared_ptr<Spawner>&, Spawner&)) {
    return {"ArcGroupBase::recycleCreate", callee, [callee, act] {
                Crowd                         c;
                auto                          spawner = lang::make<Spawner>();
                std::weak_ptr<Spawner>        watched = spawner;
                Spawner*                      raw = spawner.get();
                ArcTypedGroup<Actor>::Factory factory;
                if (act) {
                    factory = [raw] { return raw->make(); };
                    spawner->whenMaking = [&spawner, act](Spawner& self) { act(spawner, self); };
                } else {
                    factory = lang::Callback<std::shared_ptr<Actor>()>::of(raw, [raw] { return raw->make(); });
                    spawner = nullptr;
                }
                auto made = c.group->recycle(nullptr, factory);
                if (act) {
                    ASSERT_TRUE(made) << "the factory's member is recycled";
                    EXPECT_EQ(c.group->at(3), made) << "and stored";
                } else {
                    EXPECT_FALSE(made) << "a factory whose spawner has gone makes nothing";
                    EXPECT_EQ(c.group->length, 3) << "and nothing is stored";
                }
                if (callee == Callee::DestroysItsObject) {
                    EXPECT_TRUE(spawner->isDestroyed());
                    EXPECT_EQ(spawner->made, 1);
                } else {
                    EXPECT_TRUE(watched.expired()) << "freed once the recycling ended";
                }
                EXPECT_TRUE(c.other->recycle(nullptr, [] { return lang::make<Actor>(); })) << "the next group recycles";
                destroyAll(spawner);
            }};
}

std::vector<CallOutRow> slotRows() {
    return {
        clearRow(Callee::DestroysItsObject, 1, destroyMember, {0, 1, 2}),
        // The second telling of the middle member is its own removal, which the listener made.
        clearRow(Callee::DropsItsObject, 1, takeOut, {0, 1, 1, 2}),
        // The last member's removal is told as the first one's listener takes it out, and the clear tells it no more.
        clearRow(Callee::ObjectDroppedBefore, 0, takeOutLast, {0, 2, 1}),
        recycleRow(Callee::DestroysItsObject, [](std::shared_ptr<Spawner>&, Spawner& self) { self.destroy(); }),
        recycleRow(Callee::DropsItsObject, [](std::shared_ptr<Spawner>& holder, Spawner&) { holder = nullptr; }),
        recycleRow(Callee::ObjectDroppedBefore, nullptr),
    };
}

/// A sprite whose moves run a row's hook after the move itself.
class Mover : public ArcSprite {
public:
    std::function<void(Mover&)> onMove;

    double set_x(double value) override {
        double x = ArcSprite::set_x(value);
        if (onMove) onMove(*this);
        return x;
    }
    double set_y(double value) override {
        double y = ArcSprite::set_y(value);
        if (onMove) onMove(*this);
        return y;
    }
};

/// How a sprite group moves its members: both axes of each in one walk, its position (that walk, then its own), x
/// alone (a walk of its own), or a reset (its position, then each member's own reset to it); `moves` is how many
/// moves that makes of each member, `before` how many of them the first walk makes.
struct March {
    const char* member;
    enum Way { Walk, Position, X, Reset } way;
    int moves;
    int before;
};

/// A sprite group of three movers at the origin (the second is the victim), moved by (5, 7) as its position moves
/// them: each member in x and then in y, in one walk (or as a `March` says); a second sprite group of one mover
/// moves after it. The
/// victim's first move runs `act` (and counts in `calls`); a move of the victim once it was destroyed or taken out
/// counts in `afterGone`, every move of another member in `others`. The moves that taking a member out makes (the
/// group's position taken off it) count nowhere.
struct Formation {
    Engine                                      engine;
    Journal                                     journal;
    std::shared_ptr<ArcTypedSpriteGroup<Mover>> sprites = lang::make<ArcTypedSpriteGroup<Mover>>();
    std::weak_ptr<ArcTypedSpriteGroup<Mover>>   watched = sprites;
    std::shared_ptr<ArcTypedSpriteGroup<Mover>> next = lang::make<ArcTypedSpriteGroup<Mover>>();
    std::vector<std::weak_ptr<Mover>>           members;
    std::weak_ptr<Mover>                        victim;
    bool                                        victimOut = false;
    bool                                        takingOut = false;

    explicit Formation(const std::function<void(Formation&, Mover&)>& act) {
        for (int i = 0; i < 3; ++i) members.push_back(sprites->add(lang::make<Mover>()));
        victim = members[1];
        auto count = [this](Mover&) {
            if (!takingOut) ++journal.others;
        };
        members[0].lock()->onMove = members[2].lock()->onMove = next->add(lang::make<Mover>())->onMove = count;
        victim.lock()->onMove = [this, act, acted = false](Mover& self) mutable {
            if (takingOut) return;
            if (victimOut || self.isDestroyed()) {
                ++journal.afterGone;
            } else if (!std::exchange(acted, true)) {
                ++journal.calls;
                if (act) act(*this, self);
            }
        };
    }
    ~Formation() { destroyAll(sprites, next); }
    /// Takes a member out of the sprite group, its only owner.
    void takeOut(const std::shared_ptr<Mover>& member, bool isVictim) {
        takingOut = true;
        sprites->remove(member);
        takingOut = false;
        victimOut = isVictim;
    }
    void move(March::Way way = March::Walk) {
        for (ArcSpriteGroupBase* moved :
             {static_cast<ArcSpriteGroupBase*>(sprites.get()), static_cast<ArcSpriteGroupBase*>(next.get())}) {
            using Move = ArcSpriteGroupBase::Transform<double>;
            switch (way) {
                case March::Walk:
                    moved->multiTransformChildren({Move::bind(moved, &ArcSpriteGroupBase::xTransform),
                                                   Move::bind(moved, &ArcSpriteGroupBase::yTransform)},
                                                  {5, 7});
                    break;
                case March::Position:
                    moved->setPosition(moved->get_x() + 5, moved->get_y() + 7);
                    break;
                case March::X:
                    moved->set_x(moved->get_x() + 5);
                    break;
                case March::Reset:
                    moved->reset(moved->get_x() + 5, moved->get_y() + 7);
                    break;
            }
        }
    }
};

/// A row of the formation's move: the victim's first move does `act` (or, for ObjectDroppedBefore, the first
/// member's first move takes the victim out before its turn); the other two members and the next group's one move
/// all the same.
CallOutRow formationRow(const March& march, Callee callee, void (*act)(Formation&, Mover&)) {
    return {march.member, callee, [march, callee, act] {
                const int others = 3 * march.moves;
                Formation f(act);
                if (callee == Callee::ObjectDroppedBefore) {
                    f.members[0].lock()->onMove = [&f, taken = false](Mover&) mutable {
                        if (f.takingOut) return;
                        ++f.journal.others;
                        if (!std::exchange(taken, true)) f.takeOut(f.victim.lock(), true);
                    };
                }
                f.move(march.way);
                expectStep(f.journal, callee == Callee::ObjectDroppedBefore ? 0 : 1, others,
                           "the members around it move in x and y, and so does the next sprite group's");
                if (callee != Callee::DestroysItsObject && callee != Callee::EndsItsCaller) {
                    EXPECT_TRUE(f.victim.expired()) << "freed once the move ended";
                }
            }};
}

void destroyMover(Formation&, Mover& victim) {
    victim.destroy();
}
/// The dropped victim finishes its move: its move in y comes all the same.
void dropMover(Formation& f, Mover& victim) {
    f.takeOut(victim.self<Mover>(), false);
}

std::vector<CallOutRow> formationRows() {
    std::vector<CallOutRow> rows;
    for (const March& march : {March{"ArcSpriteGroupBase::multiTransformChildren", March::Walk, 2, 2},
                               March{"ArcSpriteGroupBase::setPosition", March::Position, 2, 2},
                               March{"ArcSpriteGroupBase::transformChildren", March::X, 1, 1},
                               March{"ArcSpriteGroupBase::reset", March::Reset, 4, 2}}) {
        rows.push_back(formationRow(march, Callee::DestroysItsObject, destroyMover));
        rows.push_back(formationRow(march, Callee::DropsItsObject, dropMover));
        rows.push_back(formationRow(march, Callee::ObjectDroppedBefore, nullptr));
        rows.push_back({march.member, Callee::EndsItsCaller, [march] {
                            // The victim's first move destroys its sprite group, or makes its holder drop it.
                            for (bool destroyed : {true, false}) {
                                Formation f([destroyed](Formation& self, Mover&) {
                                    if (destroyed) self.sprites->destroy();
                                    self.sprites = nullptr;
                                });
                                f.move(march.way);
                                EXPECT_EQ(f.journal.calls, 1) << destroyed;
                                // A destroyed group's walk ends at once; a dropped one's moves the members after
                                // the victim too.
                                EXPECT_EQ(f.journal.afterGone, 0) << destroyed;
                                // The first member's moves before the victim's, and the next group's.
                                EXPECT_EQ(f.journal.others, destroyed ? march.before + march.moves : 3 * march.moves)
                                    << destroyed;
                                EXPECT_TRUE(f.watched.expired())
                                    << "freed once the move ended, destroyed " << destroyed;
                            }
                        }});
    }
    return rows;
}

// --- a group's passes outside a frame

/// The passes of a group over its members that a test or a start-up may run outside any frame.
enum class Life { Kill, Revive, Draw, Destroy, Recolor };

/// A sprite whose kill, revive, draw, destroy and colour replacement run a row's hook after its own part.
class Cycler : public ArcSprite {
public:
    std::function<void(Cycler&, Life)> onPass;

    void kill() override {
        ArcSprite::kill();
        pass(Life::Kill);
    }
    void revive() override {
        ArcSprite::revive();
        pass(Life::Revive);
    }
    void                                  draw() override { pass(Life::Draw); }
    std::optional<std::vector<ArcPoint*>> replaceColor(uint32_t, uint32_t, bool) override {
        pass(Life::Recolor);
        return std::nullopt;
    }

protected:
    void onDestroy() override {
        ArcSprite::onDestroy();
        pass(Life::Destroy);
    }

private:
    void pass(Life life) {
        if (auto hook = onPass) hook(*this, life);
    }
};

/// A pass and the function that runs it.
struct Passing {
    const char* member;
    Life        life;
};

/// Three cyclers in a group (a sprite group for the colour), the second the victim, which `holder` alone holds, and
/// one in a second group whose pass comes after; the row runs both passes through the groups' addresses and outside
/// any frame, as a test or a start-up does. Each member but the victim counts its pass in `journal.others`.
struct Cycle {
    Engine                                              engine;
    Journal                                             journal;
    Life                                                life;
    std::shared_ptr<ArcBasic>                           holder;
    std::weak_ptr<ArcBasic>                             watched;
    std::shared_ptr<ArcBasic>                           next;
    std::vector<std::weak_ptr<Cycler>>                  members;
    std::function<void(const std::shared_ptr<Cycler>&)> spliceOut;

    explicit Cycle(Life life) : life(life) {
        holder = group(3, spliceOut);
        watched = holder;
        std::function<void(const std::shared_ptr<Cycler>&)> unused;
        next = group(1, unused);
        if (life == Life::Revive) {
            holder->kill();
            next->kill();
        }
        for (size_t i = 0; i < members.size(); ++i) {
            if (i == 1) continue;
            members[i].lock()->onPass = [this](Cycler&, Life called) {
                if (called == this->life) ++journal.others;
            };
        }
    }
    ~Cycle() { destroyAll(holder, next); }

    std::shared_ptr<Cycler> victim() const { return members[1].lock(); }
    /// The victim's pass does `act`; a pass of it once it was destroyed or taken out counts in `afterGone`.
    void onVictim(const std::function<void(Cycle&, Cycler&)>& act) {
        victim()->onPass = [this, act, acted = false](Cycler& self, Life called) mutable {
            if (called != life) return;
            if (std::exchange(acted, true)) {
                ++journal.afterGone;
                return;
            }
            ++journal.calls;
            if (act) act(*this, self);
        };
    }
    /// Both passes, each through its group's address: the first may let its group go.
    void run() {
        for (ArcBasic* passed : {holder.get(), next.get()}) {
            if (!passed) continue;
            switch (life) {
                case Life::Kill:
                    passed->kill();
                    break;
                case Life::Revive:
                    passed->revive();
                    break;
                case Life::Draw:
                    passed->draw();
                    break;
                case Life::Destroy:
                    passed->destroy();
                    break;
                case Life::Recolor:
                    static_cast<ArcSpriteGroupBase*>(passed)->replaceColor(0xFF000000, 0xFFFFFFFF);
                    break;
            }
        }
    }

private:
    std::shared_ptr<ArcBasic> group(int count, std::function<void(const std::shared_ptr<Cycler>&)>& splice) {
        if (life == Life::Recolor) {
            auto                         sprites = lang::make<ArcTypedSpriteGroup<Cycler>>();
            ArcTypedSpriteGroup<Cycler>* raw = sprites.get();
            for (int i = 0; i < count; ++i) members.push_back(sprites->add(lang::make<Cycler>()));
            splice = [raw](const std::shared_ptr<Cycler>& member) { raw->remove(member, true); };
            return sprites;
        }
        auto                   plain = lang::make<ArcTypedGroup<Cycler>>();
        ArcTypedGroup<Cycler>* raw = plain.get();
        for (int i = 0; i < count; ++i) members.push_back(plain->add(lang::make<Cycler>()));
        splice = [raw](const std::shared_ptr<Cycler>& member) { raw->remove(member, true); };
        return plain;
    }
};

/// A pass whose victim destroys itself: the member after it and the next group have theirs.
CallOutRow cycleDestroysRow(const Passing& passing) {
    return {passing.member, Callee::DestroysItsObject, [life = passing.life] {
                Cycle c(life);
                c.onVictim([](Cycle&, Cycler& self) { self.destroy(); });
                c.run();
                expectStep(c.journal, 1, 3, "the members around it and the next group's");
            }};
}

/// A pass whose victim splices itself out of the group, its only owner: the pass skips none for it, the victim is
/// itself to the pass's end and is freed after it.
CallOutRow cycleDropsRow(const Passing& passing) {
    return {passing.member, Callee::DropsItsObject, [life = passing.life] {
                Cycle                         c(life);
                const std::shared_ptr<Cycler> after = c.members[2].lock();
                bool                          itself = false;
                c.onVictim([&itself](Cycle& cycle, Cycler& self) {
                    cycle.spliceOut(self.self<Cycler>());
                    itself = self.weakSelf<Cycler>().lock() != nullptr;
                });
                c.run();
                expectStep(c.journal, 1, 3, "no splice makes the pass skip the member after it");
                EXPECT_TRUE(itself) << "the member taken out is itself to the pass's end";
                EXPECT_TRUE(c.members[1].expired()) << "freed once the pass ended";
                if (life == Life::Destroy) {
                    EXPECT_TRUE(after->isDestroyed()) << "the member after it is destroyed all the same";
                }
            }};
}

/// A pass whose victim destroys its group or makes the group's holder drop it. A destroyed group passes on to no
/// member after the victim; a dropped one finishes its pass and is freed after it.
CallOutRow cycleEndsRow(const Passing& passing) {
    return {passing.member, Callee::EndsItsCaller, [life = passing.life] {
                const std::vector<bool> ways =
                    life == Life::Destroy ? std::vector<bool>{false} : std::vector<bool>{true, false};
                for (bool destroyed : ways) {
                    Cycle c(life);
                    c.onVictim([destroyed](Cycle& cycle, Cycler&) {
                        if (destroyed) cycle.holder->destroy();
                        cycle.holder = nullptr;
                    });
                    c.run();
                    expectStep(c.journal, 1, destroyed ? 2 : 3,
                               "the members before it, after it, and the next group's");
                    EXPECT_TRUE(c.watched.expired()) << "freed once the pass ended, destroyed " << destroyed;
                }
            }};
}

/// A pass whose first member takes the victim out before its turn: the victim has no pass, the member after it has.
CallOutRow cycleBeforeRow(const Passing& passing) {
    return {passing.member, Callee::ObjectDroppedBefore, [life = passing.life] {
                Cycle c(life);
                c.onVictim(nullptr);
                c.members[0].lock()->onPass = [&c, taken = false](Cycler&, Life called) mutable {
                    if (called != c.life) return;
                    ++c.journal.others;
                    if (!std::exchange(taken, true)) c.spliceOut(c.victim());
                };
                c.run();
                expectStep(c.journal, 0, 3, "the members around it and the next group's");
                EXPECT_TRUE(c.members[1].expired()) << "freed once the pass ended";
            }};
}

// --- recycling and cloning

/// A sprite whose revive and clone run a row's hook after their own; it writes to itself after the hook, so a call
/// that went on in a freed sprite is a sanitizer report. Its clone logs its id.
class Renewed : public ArcSprite {
public:
    int                           id = 0;
    std::vector<int>*             cloned = nullptr;
    std::function<void(Renewed&)> onRevive;
    std::function<void(Renewed&)> onClone;
    int                           after = 0;

    void revive() override {
        ArcSprite::revive();
        if (auto act = std::exchange(onRevive, nullptr)) act(*this);
        ++after;
    }
    std::shared_ptr<ArcSprite> clone() override {
        auto copy = lang::make<Renewed>();
        copy->id = id;
        if (cloned) cloned->push_back(id);
        if (auto act = std::exchange(onClone, nullptr)) act(*this);
        ++after;
        return copy;
    }
};

/// Destroys the object, or lets go of the row's hold of it, its only owner.
template <class P>
void endOrDrop(P& owner, bool destroyed) {
    if (destroyed) {
        owner->destroy();
    } else {
        owner = nullptr;
    }
}

/// A group of three sprites, which only it holds, for a recycle or a clone outside any frame: whatever a revive or
/// a clone lets go of is freed at once unless a guard holds it. Dead sprites for a recycle.
template <class Group>
struct Members {
    Engine                              engine;
    std::vector<int>                    cloned;
    std::shared_ptr<Group>              group = lang::make<Group>();
    std::weak_ptr<Group>                watchedGroup = group;
    std::vector<std::weak_ptr<Renewed>> members;

    explicit Members(bool dead) {
        for (int i = 0; i < 3; ++i) {
            auto member = group->add(lang::make<Renewed>());
            member->id = i + 1;
            member->cloned = &cloned;
            if (dead) member->kill();
            members.push_back(member);
        }
    }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;
    ~Members() { destroyAll(group); }
    Renewed& at(std::size_t index) const { return *members[index].lock(); }
};

struct Recycling : Members<ArcTypedGroup<Renewed>> {
    Recycling() : Members(true) {}
};

std::vector<CallOutRow> recycleRows() {
    const char* member = "ArcGroupBase::recycleMember";
    return {
        {member, Callee::DestroysItsObject,
         [] {
             // The first dead member's revive destroys it: it is no member to hand out, and the next one is.
             Recycling r;
             r.at(0).onRevive = [](Renewed& self) { self.destroy(); };
             auto recycled = r.group->recycle();
             ASSERT_TRUE(recycled);
             EXPECT_EQ(recycled->id, 2) << "the recycle passes over the member its revive destroyed";
             EXPECT_FALSE(recycled->isDestroyed());
             EXPECT_TRUE(recycled->get_exists());
         }},
        {member, Callee::DropsItsObject,
         [] {
             // The revive makes the group, the member's only owner, let it go: the recycle still hands it out.
             Recycling r;
             r.at(0).onRevive = [&r](Renewed& self) { r.group->remove(self.self<Renewed>()); };
             auto recycled = r.group->recycle();
             ASSERT_TRUE(recycled);
             EXPECT_EQ(recycled->id, 1);
             EXPECT_TRUE(recycled->get_exists());
             EXPECT_EQ(std::count(r.group->members->begin(), r.group->members->end(), recycled), 0);
         }},
        {member, Callee::EndsItsCaller,
         [] {
             // The revive destroys the group, which destroys its members, or makes the row, its only owner, drop it.
             for (bool destroyed : {true, false}) {
                 Recycling r;
                 r.at(0).onRevive = [&r, destroyed](Renewed&) { endOrDrop(r.group, destroyed); };
                 ArcTypedGroup<Renewed>* group = r.group.get();  // the row's only hold is the one the revive lets go
                 auto                    recycled = group->recycle();
                 if (destroyed) {
                     EXPECT_FALSE(recycled) << "a destroyed group hands out none of its destroyed members";
                 } else {
                     ASSERT_TRUE(recycled);
                     EXPECT_EQ(recycled->id, 1);
                     EXPECT_TRUE(r.watchedGroup.expired()) << "freed once the recycle ended";
                 }
             }
         }},
        {member, Callee::ObjectDroppedBefore,
         [] {
             // The first dead member was taken out of the group, its only owner, before the recycle.
             Recycling r;
             r.group->remove(r.members[0].lock());
             auto recycled = r.group->recycle();
             ASSERT_TRUE(recycled);
             EXPECT_EQ(recycled->id, 2);
             EXPECT_TRUE(r.members[0].expired());
         }},
    };
}

struct Cloning : Members<ArcTypedSpriteGroup<Renewed>> {
    Cloning() : Members(false) {}
    /// The clone of the sprite group, through the row's pointer only.
    static std::shared_ptr<ArcTypedSpriteGroup<Renewed>> copy(ArcTypedSpriteGroup<Renewed>* from) {
        return std::static_pointer_cast<ArcTypedSpriteGroup<Renewed>>(from->clone());
    }
};

std::vector<CallOutRow> cloneRows() {
    const char* member = "ArcTypedSpriteGroup::clone";
    return {
        {member, Callee::DestroysItsObject,
         [] {
             // The second sprite's clone destroys it once its copy is made: the group's clone keeps the copy.
             Cloning c;
             c.at(1).onClone = [](Renewed& self) { self.destroy(); };
             auto copy = c.copy(c.group.get());
             EXPECT_EQ(c.cloned, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(copy->get_length(), 3);
             destroyAll(copy);
         }},
        {member, Callee::DropsItsObject,
         [] {
             // The second sprite's clone makes the group, its only owner, splice it out.
             Cloning c;
             c.at(1).onClone = [&c](Renewed& self) { c.group->remove(self.self<Renewed>(), true); };
             auto copy = c.copy(c.group.get());
             EXPECT_EQ(c.cloned, (std::vector<int>{1, 2, 3})) << "the splice makes the walk skip no sprite";
             EXPECT_EQ(copy->get_length(), 3);
             EXPECT_TRUE(c.members[1].expired()) << "freed once the clone ended";
             destroyAll(copy);
         }},
        {member, Callee::EndsItsCaller,
         [] {
             // The second sprite's clone destroys the sprite group, or makes the row, its only owner, drop it.
             for (bool destroyed : {true, false}) {
                 Cloning c;
                 c.at(1).onClone = [&c, destroyed](Renewed&) { endOrDrop(c.group, destroyed); };
                 auto copy = c.copy(c.group.get());
                 // A destroyed group's clone ends at once; a dropped one finishes it.
                 EXPECT_EQ(c.cloned, (destroyed ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 3})) << destroyed;
                 EXPECT_EQ(copy->get_length(), destroyed ? 2 : 3) << destroyed;
                 EXPECT_TRUE(destroyed || c.watchedGroup.expired()) << "freed once the clone ended";
                 destroyAll(copy);
             }
         }},
        {member, Callee::ObjectDroppedBefore,
         [] {
             // The first sprite's clone splices the third out of the group, its only owner, before its turn.
             Cloning c;
             c.at(0).onClone = [&c](Renewed&) { c.group->remove(c.members[2].lock(), true); };
             auto copy = c.copy(c.group.get());
             EXPECT_EQ(c.cloned, (std::vector<int>{1, 2}));
             EXPECT_EQ(copy->get_length(), 2);
             EXPECT_TRUE(c.members[2].expired());
             destroyAll(copy);
         }},
    };
}

std::vector<CallOutRow> cycleRows() {
    std::vector<CallOutRow> rows;
    for (const Passing& passing :
         {Passing{"ArcGroupBase::kill", Life::Kill}, Passing{"ArcGroupBase::revive", Life::Revive},
          Passing{"ArcGroupBase::draw", Life::Draw}, Passing{"ArcSpriteGroupBase::replaceColor", Life::Recolor}}) {
        rows.push_back(cycleDestroysRow(passing));
        rows.push_back(cycleDropsRow(passing));
        rows.push_back(cycleEndsRow(passing));
        rows.push_back(cycleBeforeRow(passing));
    }
    // A member's destroy is the call of this pass itself (see the lines).
    const Passing destroying{"ArcGroupBase::onDestroy", Life::Destroy};
    rows.push_back(cycleDropsRow(destroying));
    rows.push_back(cycleEndsRow(destroying));
    rows.push_back(cycleBeforeRow(destroying));
    return rows;
}

// --- bars

/// A bar that tells its kills.
class Gauge : public ArcBar {
public:
    std::function<void()> killed;
    void                  kill() override {
        if (killed) killed();
        ArcBar::kill();
    }
};

/// Two bars of 0 to 100 that follow the x of a sprite each, at 50: the first in `layer` and killed when empty (its
/// kills count in `kills`); another callback of the first after its first counts as a call after its owner had gone.
/// The second counts its callbacks in `journal.others`.
struct Bars {
    Engine                     engine;
    Journal                    journal;
    int                        kills = 0;
    std::shared_ptr<ArcSprite> source = lang::make<ArcSprite>(50.0);
    std::shared_ptr<ArcSprite> nextSource = lang::make<ArcSprite>(50.0);
    std::shared_ptr<Gauge>     bar =
        lang::make<Gauge>(0, 0, ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, source, "x", 0.0, 100.0);
    std::shared_ptr<ArcBar> next =
        lang::make<ArcBar>(0, 0, ArcBarFillDirection::LEFT_TO_RIGHT, 100, 10, nextSource, "x", 0.0, 100.0);
    std::shared_ptr<ArcGroup> layer = lang::make<ArcGroup>();
    std::weak_ptr<ArcBar>     watched = bar;

    Bars() {
        layer->add(bar);
        bar->set_value(50);
        next->set_value(50);
        bar->killOnEmpty = true;
        bar->killed = [this] { ++kills; };
        bar->emptyCallback = bar->filledCallback = lang::detached([this] { ++journal.afterGone; });
        next->emptyCallback = next->filledCallback = lang::detached([this] { ++journal.others; });
    }
    ~Bars() { destroyAll(bar, next, layer, source, nextSource); }
    /// How a bar gets to a value: through its update, which follows the sprite; set directly; or by a range that
    /// ends at its value of 50 (empty: 50 to 100, full: 0 to 50).
    enum class Reach { Update, Value, Range };
    /// Both bars reach `value` (0 or 100) the same way.
    void reach(double value, Reach how) {
        ArcBar* first = bar.get();
        switch (how) {
            case Reach::Update:
                source->set_x(value);
                nextSource->set_x(value);
                first->update(0.01);
                next->update(0.01);
                break;
            case Reach::Value:
                first->set_value(value);
                next->set_value(value);
                break;
            case Reach::Range:
                for (ArcBar* one : {first, next.get()}) one->setRange(value == 0 ? 50 : 0, value == 0 ? 100 : 50);
                break;
        }
    }
};
using Reach = Bars::Reach;

/// A row whose bar reaches `value` (0: its empty callback, 100: its filled one), where that callback does `end`.
CallOutRow barRow(const char* member, Callee callee, double value, Reach how, void (*end)(Bars&)) {
    return {member, callee, [callee, value, how, end] {
                Bars b;
                (value == 0 ? b.bar->emptyCallback : b.bar->filledCallback) = lang::detached([&b, end] {
                    ++b.journal.calls;
                    end(b);
                });
                b.reach(value, how);
                expectStep(b.journal, 1, 1, "another bar reports its end");
                // A destroyed bar is killed no more; a dropped one finishes its step, and an empty one is killed.
                EXPECT_EQ(b.kills, callee == Callee::DropsItsObject && value == 0 ? 1 : 0);
                expectLetGo(callee, b.watched);
            }};
}

/// A row whose bar reaches `value` the way `how` says, with the callback for it of an object dropped before: the
/// bar reaches it all the same, and an empty one is killed, as nothing stopped it.
CallOutRow goneBarRow(const char* member, double value, Reach how) {
    return {member, Callee::ObjectDroppedBefore, [value, how] {
                Bars b;
                auto w = watcher();
                (value == 0 ? b.bar->emptyCallback : b.bar->filledCallback) =
                    lang::Delegate<void()>::of(w.get(), [o = w.get(), &b] {
                        ++o->ID;
                        ++b.journal.calls;
                    });
                w = nullptr;
                b.reach(value, how);
                expectStep(b.journal, 0, 1, "another bar reports its end");
                EXPECT_EQ(b.bar->get_value(), how == Reach::Range ? 50 : value);
                EXPECT_EQ(b.kills, value == 0 ? 1 : 0);
            }};
}

void destroyBar(Bars& b) {
    b.bar->destroy();
}
/// Taken out of its layer and let go by its holder, without destroy.
void dropBar(Bars& b) {
    b.layer->remove(b.bar);
    b.bar = nullptr;
}
void destroyBarLayer(Bars& b) {
    b.layer->destroy();
}

std::vector<CallOutRow> barRows() {
    return {
        barRow("ArcBar::emptyCallback", Callee::DestroysItsObject, 0, Reach::Value, destroyBar),
        barRow("ArcBar::emptyCallback", Callee::DropsItsObject, 0, Reach::Update, dropBar),
        barRow("ArcBar::emptyCallback", Callee::EndsItsCaller, 0, Reach::Update, destroyBarLayer),
        goneBarRow("ArcBar::emptyCallback", 0, Reach::Value),
        barRow("ArcBar::filledCallback", Callee::DestroysItsObject, 100, Reach::Value, destroyBar),
        barRow("ArcBar::filledCallback", Callee::DropsItsObject, 100, Reach::Value, dropBar),
        barRow("ArcBar::filledCallback", Callee::EndsItsCaller, 100, Reach::Value, destroyBarLayer),
        barRow("ArcBar::update", Callee::DestroysItsObject, 100, Reach::Update, destroyBar),
        barRow("ArcBar::update", Callee::DropsItsObject, 100, Reach::Update, dropBar),
        barRow("ArcBar::update", Callee::EndsItsCaller, 100, Reach::Update, destroyBarLayer),
        goneBarRow("ArcBar::update", 0, Reach::Update),
        barRow("ArcBar::set_value", Callee::DestroysItsObject, 0, Reach::Range, destroyBar),
        // The dropped bar finishes its set_value: it is killed on empty.
        barRow("ArcBar::set_value", Callee::DropsItsObject, 0, Reach::Value, dropBar),
        barRow("ArcBar::set_value", Callee::EndsItsCaller, 0, Reach::Value, destroyBarLayer),
        goneBarRow("ArcBar::set_value", 100, Reach::Range),
        {"ArcBar::filledCallback", Callee::ObjectDroppedBefore,
         [] {
             Bars b;
             auto w = watcher();
             b.bar->filledCallback = lang::Delegate<void()>::of(w.get(), [o = w.get(), &b] {
                 ++o->ID;
                 ++b.journal.calls;
             });
             w = nullptr;
             b.reach(100, Reach::Update);
             EXPECT_EQ(b.journal.calls, 0);
             EXPECT_EQ(b.bar->get_value(), 100);
         }},
    };
}

// --- emitters

/// A particle that tells its launches and its updates.
class Spark : public ArcParticle {
public:
    std::function<void(Spark&)> emitted;
    std::function<void(Spark&)> updated;
    void                        onEmit() override {
        if (emitted) emitted(*this);
    }
    void update(double elapsed) override {
        ArcParticle::update(elapsed);
        if (updated) updated(*this);
    }
};
using Sparks = ArcTypedEmitter<Spark>;

/// An emitter of five sparks whose launches run `onEmit`.
std::shared_ptr<Sparks> sparks(const std::function<void(Spark&)>& onEmit) {
    auto emitter = lang::make<Sparks>();
    emitter->particleClass = lang::detached([onEmit] {
        auto spark = lang::make<Spark>();
        spark->emitted = onEmit;
        return spark;
    });
    emitter->makeParticles(2, 2, 0xFFFFFFFF, 5);
    return emitter;
}

/// Two emitters of five sparks; the first runs the row's `onEmit`, the second counts its launches in
/// `journal.others`. The row's `self` is set before any launch.
struct Emitters {
    Engine                  engine;
    Journal                 journal;
    std::shared_ptr<Sparks> first;
    std::shared_ptr<Sparks> second = sparks([this](Spark&) { ++journal.others; });
    std::weak_ptr<Sparks>   watched;

    explicit Emitters(const std::function<void(Spark&)>& onEmit) : first(sparks(onEmit)), watched(first) {}
    ~Emitters() { destroyAll(first, second); }
    /// One update of each, through the step's own list, as a state updates its members.
    void update(double elapsed) {
        for (Sparks* emitter : {first.get(), second.get()}) emitter->update(elapsed);
    }
};

/// What the spark of a chosen launch does in its onEmit.
enum class SparkAct { None, Destroy, Drop };

/// One case of the launches of the first of two emitters started alike (`explode`, `frequency`, `quantity`) and
/// updated `updates` times by `elapsed`: the spark of launch `at` does `act`; for ObjectDroppedBefore the emitter's
/// first spark is taken out before the step. The counts are the first emitter's launches and the second's.
struct LaunchCase {
    bool     explode = true;
    double   frequency = 0.1;
    int      quantity = 0;
    double   elapsed = 0.01;
    int      updates = 1;
    int      at = 2;
    SparkAct act = SparkAct::None;
    int      launches = 5;
    int      others = 5;
    /// The first emitter's emission has ended.
    bool ended = true;
};

CallOutRow launchRow(const char* member, Callee callee, const LaunchCase& c) {
    return {member, callee, [callee, c] {
                Emitters*            self = nullptr;
                std::weak_ptr<Spark> acted;
                Emitters             e([&](Spark& spark) {
                    if (spark.isDestroyed()) ++self->journal.afterGone;
                    if (++self->journal.calls != c.at || c.act == SparkAct::None) return;
                    acted = spark.self<Spark>();
                    if (c.act == SparkAct::Destroy) spark.destroy();
                    if (c.act == SparkAct::Drop) self->first->remove(acted.lock());
                });
                self = &e;
                // A destroyed spark is neither launched nor updated again.
                e.first->forEach([&](Spark& spark) {
                    spark.updated = [&](Spark& updated) {
                        if (updated.isDestroyed()) ++e.journal.afterGone;
                    };
                });
                if (callee == Callee::ObjectDroppedBefore) {
                    acted = e.first->at(0);
                    e.first->remove(acted.lock());
                    EXPECT_TRUE(acted.expired()) << "nothing holds it but the emitter";
                }
                e.first->start(c.explode, c.frequency, c.quantity);
                e.second->start(c.explode, c.frequency, c.quantity);
                for (int update = 0; update < c.updates; ++update) e.update(c.elapsed);
                expectStep(e.journal, c.launches, c.others, "the second emitter's launches");
                EXPECT_EQ(e.first->emitting, !c.ended);
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(acted.expired()) << "freed once the step ended";
                }
            }};
}

/// A filling of the first of two emitters, by `fill`, whose factory belongs to the emitter (or, without `act`, to
/// an object dropped before) and does `act` at the second particle; the second emitter fills alike with a factory
/// of its own. The counts are the first emitter's particles made and the second's.
CallOutRow fillRow(const char* member, Callee callee, const std::function<void(std::shared_ptr<Sparks>&)>& act,
                   const std::function<void(Sparks&)>& fill, int made) {
    return {member, callee, [callee, act, fill, made] {
                Engine                engine;
                Journal               journal;
                auto                  emitter = lang::make<Sparks>();
                std::weak_ptr<Sparks> watched = emitter;
                Sparks*               raw = emitter.get();
                auto                  w = watcher();
                const ArcBasic*       owner = act ? static_cast<const ArcBasic*>(raw) : w.get();
                emitter->particleClass = lang::Delegate<std::shared_ptr<Spark>()>::of(owner, [&, raw] {
                    if (raw->isDestroyed()) ++journal.afterGone;
                    if (++journal.calls == 2 && act) act(emitter);
                    return lang::make<Spark>();
                });
                w = nullptr;
                auto next = lang::make<Sparks>();
                next->particleClass = lang::detached([&] {
                    ++journal.others;
                    return lang::make<Spark>();
                });
                fill(*raw);
                fill(*next);
                expectStep(journal, made, 5, "the second emitter fills");
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(watched.expired()) << "freed once its filling ended";
                }
                if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_EQ(emitter->length, 0);
                }
                destroyAll(emitter, next);
            }};
}

void makeFive(Sparks& emitter) {
    emitter.makeParticles(2, 2, 0xFFFFFFFF, 5);
}
void loadFive(Sparks& emitter) {
    emitter.loadParticles(lang::make<dais::BitmapData>(4, 4, true, 0xFFFFFFFF), 5, 0);
}
/// Five launches of an emitter without particles, in one update: each makes its particle.
void launchFive(Sparks& emitter) {
    emitter.start(false, 0.1);
    emitter.update(0.55);
}
void destroyEmitter(std::shared_ptr<Sparks>& emitter) {
    emitter->destroy();
}
void dropEmitter(std::shared_ptr<Sparks>& emitter) {
    emitter = nullptr;
}

std::vector<CallOutRow> emitterRows() {
    using enum SparkAct;
    const LaunchCase continuous{.explode = false, .elapsed = 0.35, .launches = 3, .others = 3, .ended = false};
    const LaunchCase counted{.explode = false, .frequency = 0, .quantity = 2, .updates = 2, .launches = 2, .others = 2};
    auto             with = [](LaunchCase c, SparkAct act, int at) {
        c.act = act;
        c.at = at;
        return c;
    };
    // A spark destroys itself at the last launch of the step: a later one would recycle it, as the group hands out
    // a destroyed member again.
    return {
        launchRow("ArcTypedEmitter::explode", Callee::DestroysItsObject, {.at = 5, .act = Destroy}),
        launchRow("ArcTypedEmitter::explode", Callee::DropsItsObject, {.act = Drop}),
        launchRow("ArcTypedEmitter::explode", Callee::ObjectDroppedBefore, {}),
        launchRow("ArcTypedEmitter::emitContinuously", Callee::DestroysItsObject, with(continuous, Destroy, 3)),
        launchRow("ArcTypedEmitter::emitContinuously", Callee::DropsItsObject, with(continuous, Drop, 2)),
        launchRow("ArcTypedEmitter::emitContinuously", Callee::ObjectDroppedBefore, continuous),
        launchRow("ArcTypedEmitter::emitParticleContinuously", Callee::DestroysItsObject, with(counted, Destroy, 2)),
        launchRow("ArcTypedEmitter::emitParticleContinuously", Callee::DropsItsObject, with(counted, Drop, 1)),
        launchRow("ArcTypedEmitter::emitParticleContinuously", Callee::ObjectDroppedBefore, counted),
        // A second update steps the particles launched by the first.
        launchRow("ArcTypedEmitter::update", Callee::DestroysItsObject, {.updates = 2, .at = 5, .act = Destroy}),
        launchRow("ArcTypedEmitter::update", Callee::DropsItsObject, {.updates = 2, .act = Drop}),
        launchRow("ArcTypedEmitter::update", Callee::ObjectDroppedBefore, {.updates = 2}),
        fillRow("ArcTypedEmitter::makeParticles", Callee::DestroysItsObject, destroyEmitter, makeFive, 2),
        fillRow("ArcTypedEmitter::makeParticles", Callee::DropsItsObject, dropEmitter, makeFive, 5),
        fillRow("ArcTypedEmitter::makeParticles", Callee::ObjectDroppedBefore, nullptr, makeFive, 0),
        fillRow("ArcTypedEmitter::loadParticles", Callee::DestroysItsObject, destroyEmitter, loadFive, 2),
        fillRow("ArcTypedEmitter::loadParticles", Callee::DropsItsObject, dropEmitter, loadFive, 5),
        fillRow("ArcTypedEmitter::loadParticles", Callee::ObjectDroppedBefore, nullptr, loadFive, 0),
        {"ArcTypedEmitter::loadParticles", Callee::EndsItsCaller,
         [] {
             Engine  engine;
             int     made = 0;
             auto    emitter = lang::make<Sparks>();
             Sparks* raw = emitter.get();
             emitter->particleClass = lang::detached([&] {
                 if (++made == 2) raw->destroy();
                 return lang::make<Spark>();
             });
             loadFive(*emitter);
             EXPECT_EQ(made, 2) << "no particle is loaded for a destroyed emitter";
         }},
        fillRow("ArcTypedEmitter::particleClass", Callee::DestroysItsObject, destroyEmitter, launchFive, 2),
        fillRow("ArcTypedEmitter::particleClass", Callee::DropsItsObject, dropEmitter, launchFive, 5),
        {"ArcTypedEmitter::emitParticle", Callee::EndsItsCaller,
         [] {
             Emitters* self = nullptr;
             Emitters  e([&](Spark&) {
                 ++self->journal.calls;
                 self->first = nullptr;
             });
             self = &e;
             Sparks* raw = e.first.get();
             raw->start(false, 0);
             e.second->start(false, 0);
             std::shared_ptr<Spark> launched = raw->emitParticle();
             ASSERT_TRUE(launched) << "the dropped emitter finishes the launch";
             EXPECT_TRUE(launched->get_exists());
             EXPECT_TRUE(e.watched.expired()) << "freed once the launch ended";
             EXPECT_TRUE(e.second->emitParticle());
             EXPECT_EQ(e.journal.calls, 1);
             EXPECT_EQ(e.journal.others, 1);
         }},
        {"ArcTypedEmitter::emitParticle", Callee::ObjectDroppedBefore,
         [] {
             Engine engine;
             int    made = 0;
             auto   w = watcher();
             auto   emitter = lang::make<Sparks>();
             emitter->particleClass = lang::Delegate<std::shared_ptr<Spark>()>::of(w.get(), [o = w.get(), &made] {
                 ++o->ID;
                 ++made;
                 return lang::make<Spark>();
             });
             w = nullptr;
             emitter->start(false, 0);
             EXPECT_EQ(emitter->emitParticle(), nullptr) << "a factory that has gone makes nothing to launch";
             EXPECT_EQ(made, 0);
             auto next = sparks(nullptr);
             next->start(false, 0);
             EXPECT_TRUE(next->emitParticle()) << "another emitter launches";
             destroyAll(emitter, next);
         }},
        {"ArcTypedEmitter::explode", Callee::EndsItsCaller,
         [] {
             Emitters* self = nullptr;
             Sparks*   raw = nullptr;
             Emitters  e([&](Spark&) {
                 if (raw->isDestroyed()) ++self->journal.afterGone;
                 if (++self->journal.calls == 2) raw->destroy();
             });
             self = &e;
             raw = e.first.get();
             e.first->start(true);
             e.second->start(true);
             e.update(0.01);
             EXPECT_EQ(e.journal.calls, 2) << "no launch after the emitter went";
             EXPECT_EQ(e.journal.afterGone, 0);
             EXPECT_EQ(e.journal.others, 5);
         }},
        {"ArcTypedEmitter::emitContinuously", Callee::EndsItsCaller,
         [] {
             Emitters* self = nullptr;
             Sparks*   raw = nullptr;
             Emitters  e([&](Spark&) {
                 if (raw->isDestroyed()) ++self->journal.afterGone;
                 ++self->journal.calls;
                 raw->destroy();
             });
             self = &e;
             raw = e.first.get();
             e.first->start(false, 0.1);
             e.second->start(false, 0.1);
             e.update(0.35);
             EXPECT_EQ(e.journal.calls, 1);
             EXPECT_EQ(e.journal.afterGone, 0);
             EXPECT_EQ(e.journal.others, 3);
         }},
        {"ArcTypedEmitter::emitParticleContinuously", Callee::EndsItsCaller,
         [] {
             Emitters* self = nullptr;
             Emitters  e([&](Spark&) {
                 if (self->watched.expired()) ++self->journal.afterGone;
                 ++self->journal.calls;
                 self->first = nullptr;
             });
             self = &e;
             e.first->start(false, 0);
             e.second->start(false, 0);
             e.update(0.01);
             EXPECT_EQ(e.journal.calls, 1);
             EXPECT_EQ(e.journal.afterGone, 0);
             EXPECT_TRUE(e.watched.expired());
             EXPECT_EQ(e.journal.others, 1);
         }},
        {"ArcTypedEmitter::update", Callee::EndsItsCaller,
         [] {
             Emitters* self = nullptr;
             Emitters  e([&](Spark&) {
                 ++self->journal.calls;
                 self->first = nullptr;
             });
             self = &e;
             e.first->start(true);
             e.second->start(true);
             e.update(0.01);
             EXPECT_EQ(e.journal.calls, 5) << "the dropped emitter finishes its explosion";
             EXPECT_TRUE(e.watched.expired()) << "freed once its update ended";
             EXPECT_EQ(e.journal.others, 5);
         }},
        {"ArcTypedEmitter::emitParticle", Callee::DestroysItsObject,
         [] {
             Emitters* self = nullptr;
             Emitters  e([&](Spark& spark) {
                 // The last of the five: a destroyed particle is never handed out again in the same explosion.
                 if (++self->journal.calls == 5) spark.destroy();
             });
             self = &e;
             e.first->start(true);
             e.second->start(true);
             e.update(0.01);
             EXPECT_EQ(e.journal.calls, 5);
             EXPECT_EQ(e.journal.others, 5);
             EXPECT_FALSE(e.first->emitting) << "the explosion ended as it does";
         }},
        {"ArcTypedEmitter::emitParticle", Callee::DropsItsObject,
         [] {
             Emitters* self = nullptr;
             Emitters  e([&](Spark& spark) {
                 if (++self->journal.calls == 1) self->first->remove(spark.self<Spark>());
             });
             self = &e;
             e.first->start(true, 0.1, 4);
             e.update(0.01);
             EXPECT_EQ(e.journal.calls, 4) << "the particles after it were launched";
             EXPECT_EQ(e.first->countLiving(), 3);
         }},
        {"ArcTypedEmitter::makeParticles", Callee::EndsItsCaller,
         [] {
             Engine  engine;
             int     made = 0;
             auto    emitter = lang::make<Sparks>();
             Sparks* raw = emitter.get();
             emitter->particleClass = lang::detached([&] {
                 if (++made == 2) raw->destroy();
                 return lang::make<Spark>();
             });
             emitter->makeParticles(2, 2, 0xFFFFFFFF, 5);
             EXPECT_EQ(made, 2) << "no particle is made for a destroyed emitter";
         }},
        {"ArcTypedEmitter::particleClass", Callee::ObjectDroppedBefore,
         [] {
             Engine engine;
             int    made = 0;
             auto   w = watcher();
             auto   emitter = lang::make<Sparks>();
             emitter->particleClass = lang::Delegate<std::shared_ptr<Spark>()>::of(w.get(), [o = w.get(), &made] {
                 ++o->ID;
                 ++made;
                 return lang::make<Spark>();
             });
             w = nullptr;
             emitter->makeParticles(2, 2, 0xFFFFFFFF, 3);
             EXPECT_EQ(made, 0);
             EXPECT_EQ(emitter->length, 0);
             emitter->start(true);
             emitter->update(0.01);
             emitter->destroy();
         }},
        {"ArcTypedEmitter::particleClass", Callee::EndsItsCaller,
         [] {
             Engine  engine;
             auto    emitter = lang::make<Sparks>();
             Sparks* raw = emitter.get();
             int     made = 0;
             emitter->particleClass = lang::detached([raw, &made] {
                 ++made;
                 raw->destroy();
                 return lang::make<Spark>();
             });
             emitter->start(false, 0);
             EXPECT_EQ(emitter->emitParticle(), nullptr) << "nothing is launched by a destroyed emitter";
             EXPECT_EQ(made, 1);
         }},
    };
}

// --- overlap queries

/// An 8 x 8 object at (x, y) that came from (lastX, y): separation moves only objects that moved into each other.
std::shared_ptr<ArcSprite> body(double x, double y, double lastX) {
    auto sprite = lang::make<ArcSprite>(x, y);
    sprite->set_width(8);
    sprite->set_height(8);
    sprite->last->set(lastX, y);
    return sprite;
}
std::shared_ptr<ArcSprite> body(double x, double y) {
    return body(x, y, x);
}

/// A group of five: A, B and E overlap each other at the left, C and D each other at the right, A and C having moved
/// into them. The group holds them alone; the query is the row's step. `journal.others` counts the pairs of C and D.
struct Pairs {
    Engine                                    engine;
    Journal                                   journal;
    std::shared_ptr<ArcTypedGroup<ArcSprite>> group = lang::make<ArcTypedGroup<ArcSprite>>();
    std::weak_ptr<ArcTypedGroup<ArcSprite>>   watched = group;
    ArcObject *                               a, *b, *e, *c, *d;
    std::weak_ptr<ArcSprite>                  weakA, weakB;

    Pairs() {
        auto sa = group->add(body(10, 10, 8)), sb = group->add(body(14, 10)), se = group->add(body(12, 12));
        auto sc = group->add(body(200, 100, 198)), sd = group->add(body(204, 100));
        a = sa.get(), b = sb.get(), e = se.get(), c = sc.get(), d = sd.get();
        weakA = sa;
        weakB = sb;
    }
    ~Pairs() { destroyAll(group); }

    bool isCD(ArcObject* one, ArcObject* two) const { return (one == c || one == d) && (two == c || two == d); }
    bool isAB(ArcObject* one, ArcObject* two) const { return (one == a || one == b) && (two == a || two == b); }
    /// A pair that names A or B once they are destroyed or gone.
    bool late(ArcObject* one, ArcObject* two) const {
        auto ended = [&](ArcObject* o, const std::weak_ptr<ArcSprite>& w) {
            return (o == a || o == b) && (w.expired() || o->isDestroyed());
        };
        return ended(one, one == a ? weakA : weakB) || ended(two, two == a ? weakA : weakB);
    }
};

std::vector<CallOutRow> overlapRows() {
    return {
        {"ArcQuadTree::Query::notifyCallback", Callee::DestroysItsObject,
         [] {
             Pairs        p;
             const double ex = p.e->get_x(), ey = p.e->get_y();
             ArcG::collide(p.group.get(), nullptr, lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (p.late(one, two)) ++p.journal.afterGone;
                               if (p.isCD(one, two)) ++p.journal.others;
                               if (!p.isAB(one, two)) return;
                               ++p.journal.calls;
                               one->destroy();
                               two->destroy();
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_EQ(p.journal.afterGone, 0) << "no pair with a destroyed object";
             EXPECT_EQ(p.journal.others, 1);
             EXPECT_EQ(p.e->get_x(), ex) << "not separated from a destroyed object";
             EXPECT_EQ(p.e->get_y(), ey);
         }},
        {"ArcQuadTree::Query::notifyCallback", Callee::DropsItsObject,
         [] {
             Pairs p;
             ArcG::overlap(p.group.get(), nullptr, lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (p.isCD(one, two)) ++p.journal.others;
                               if (!p.isAB(one, two)) return;
                               ++p.journal.calls;
                               p.group->remove(p.weakA.lock());
                               p.group->remove(p.weakB.lock());
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_EQ(p.journal.others, 1);
             EXPECT_TRUE(p.weakA.expired()) << "let go once the query ended";
             EXPECT_TRUE(p.weakB.expired());
         }},
        {"ArcQuadTree::Query::notifyCallback", Callee::EndsItsCaller,
         [] {
             Pairs p;
             auto  later = lang::make<ArcTypedGroup<ArcSprite>>();
             later->add(body(50, 50));
             later->add(body(52, 50));
             ArcG::overlap(p.group.get(), nullptr, lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (one->isDestroyed() || two->isDestroyed()) ++p.journal.afterGone;
                               ++p.journal.calls;
                               p.group->destroy();
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_EQ(p.journal.afterGone, 0) << "the group's members took no further part";
             EXPECT_TRUE(ArcG::overlap(later.get(), nullptr,
                                       lang::detached([&p](ArcObject*, ArcObject*) { ++p.journal.others; })));
             EXPECT_EQ(p.journal.others, 1);
             later->destroy();
         }},
        {"ArcQuadTree::Query::notifyCallback", Callee::ObjectDroppedBefore,
         [] {
             Pairs p;
             auto  w = watcher();
             // Stored while its object lives, as a caller keeps its callback.
             ArcG::OverlapNotify notify =
                 lang::Delegate<void(ArcObject*, ArcObject*)>::of(w.get(), [o = w.get(), &p](auto*, auto*) {
                     ++o->ID;
                     ++p.journal.calls;
                 });
             w = nullptr;
             EXPECT_TRUE(ArcG::overlap(p.group.get(), nullptr, notify)) << "the pairs are still found";
             EXPECT_EQ(p.journal.calls, 0);
         }},
        {"ArcQuadTree::Query::processingCallback", Callee::EndsItsCaller,
         [] {
             Pairs                     p;
             ArcTypedGroup<ArcSprite>* tested = p.group.get();
             ArcG::overlap(tested, nullptr, nullptr, lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (p.isCD(one, two)) ++p.journal.others;
                               if (p.isAB(one, two)) {
                                   ++p.journal.calls;
                                   p.group = nullptr;
                               }
                               return true;
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_EQ(p.journal.others, 1) << "the dropped group's other pairs were still tested";
             EXPECT_TRUE(p.watched.expired()) << "let go once the query ended";
         }},
        {"ArcQuadTree::Query::processingCallback", Callee::DestroysItsObject,
         [] {
             Pairs p;
             int   notified = 0;
             ArcG::overlap(p.group.get(), nullptr, lang::detached([&](ArcObject* one, ArcObject* two) {
                               if (p.late(one, two)) ++p.journal.afterGone;
                               ++notified;
                           }),
                           lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (p.late(one, two)) ++p.journal.afterGone;
                               if (p.isCD(one, two)) ++p.journal.others;
                               if (!p.isAB(one, two)) return true;
                               ++p.journal.calls;
                               one->destroy();
                               two->destroy();
                               return true;
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_EQ(p.journal.afterGone, 0) << "neither notified nor processed again";
             EXPECT_EQ(notified, 1) << "the pair of C and D";
             EXPECT_EQ(p.journal.others, 1);
         }},
        {"ArcQuadTree::Query::processingCallback", Callee::ObjectDroppedBefore,
         [] {
             Pairs p;
             auto  w = watcher();
             int   notified = 0;
             // Stored while its object lives, as a caller keeps its callback.
             ArcG::OverlapProcess process =
                 lang::Delegate<bool(ArcObject*, ArcObject*)>::of(w.get(), [o = w.get(), &p](auto*, auto*) {
                     ++o->ID;
                     ++p.journal.calls;
                     return true;
                 });
             w = nullptr;
             auto notify = lang::detached([&notified](ArcObject*, ArcObject*) { ++notified; });
             EXPECT_FALSE(ArcG::overlap(p.group.get(), nullptr, notify, process))
                 << "a test that has gone accepts none";
             EXPECT_EQ(p.journal.calls, 0);
             EXPECT_EQ(notified, 0);
             EXPECT_TRUE(ArcG::overlap(p.group.get(), nullptr, notify)) << "the pairs are there";
             EXPECT_GT(notified, 0);
         }},
        {"ArcQuadTree::Query::processingCallback", Callee::DropsItsObject,
         [] {
             Pairs p;
             ArcG::overlap(p.group.get(), nullptr, nullptr, lang::detached([&p](ArcObject* one, ArcObject* two) {
                               if (p.isCD(one, two)) ++p.journal.others;
                               if (p.isAB(one, two) && p.journal.calls == 0) {
                                   ++p.journal.calls;
                                   p.group->remove(p.weakA.lock());
                                   p.group->remove(p.weakB.lock());
                               }
                               return true;
                           }));
             EXPECT_EQ(p.journal.calls, 1);
             EXPECT_TRUE(p.weakA.expired());
             EXPECT_EQ(p.journal.others, 1);
         }},
    };
}

// --- tile maps

/// A cached one-row sheet of `frames` grey 16-pixel tiles.
std::shared_ptr<ArcGraphic> sheet(int frames) {
    auto bitmap = lang::make<dais::BitmapData>(16 * frames, 16, true, 0xFF808080);
    return ArcGraphic::fromBitmapData(bitmap, false, "sceneSheet" + std::to_string(frames));
}

/// A map of 16-pixel cells of type 3 (not solid, with a callback) in a row of four, and two objects over it: `near`
/// over cells 0 and 1, `far` over cells 2 and 3, both only in `group`. `journal.others` counts the far object's tile
/// calls.
struct Tiles {
    Engine                                    engine;
    Journal                                   journal;
    std::shared_ptr<ArcTilemap>               map = lang::make<ArcTilemap>();
    std::weak_ptr<ArcTilemap>                 watchedMap = map;
    std::shared_ptr<ArcTypedGroup<ArcSprite>> group = lang::make<ArcTypedGroup<ArcSprite>>();
    ArcObject*                                near;
    ArcObject*                                far;
    std::weak_ptr<ArcSprite>                  watchedNear;

    Tiles() {
        map->loadMapFromArray({3, 3, 3, 3}, 4, 1, sheet(4), 16, 16);
        auto n = group->add(body(8, 2));
        n->set_width(16);
        auto f = group->add(body(40, 2));
        f->set_width(16);
        near = n.get();
        far = f.get();
        watchedNear = n;
    }
    ~Tiles() { destroyAll(map, group); }
    /// Gives the cells a callback: the far object's calls count as others, the near one's run `onNear`. A call of
    /// the near object once its owner let it go counts as late unless `dropFinishes`: a dropped object finishes the
    /// step it was dropped in.
    void onNear(const std::function<void(ArcObject*)>& action, bool dropFinishes = false) {
        map->setTileProperties(3, ArcObject::NONE,
                               lang::detached([this, action, dropFinishes](ArcObject*, ArcObject* object) {
                                   if (object == far) {
                                       ++journal.others;
                                       return;
                                   }
                                   if ((watchedNear.expired() && !dropFinishes) || object->isDestroyed())
                                       ++journal.afterGone;
                                   ++journal.calls;
                                   action(object);
                               }));
    }
    /// Makes the cells solid, without a callback, and gives the map's test of one object a pair callback that
    /// counts as `onNear` does and accepts every pair.
    ArcTilemap::PairCallback solidPairs(const std::function<void(ArcObject*)>& action) {
        map->setTileProperties(3, ArcObject::ANY);
        return [this, action](ArcObject*, ArcObject* object) {
            if (object == far) {
                ++journal.others;
                return true;
            }
            if (object->isDestroyed()) ++journal.afterGone;
            ++journal.calls;
            action(object);
            return true;
        };
    }
};

/// What a map's random source does at its draw number `at`: destroys the map, lets the map go (its holder drops it),
/// or lets its own object go.
enum class DrawAct { DestroyMap, DropMap, DropOwner };

/// One case of a map's randomisation of its four cells of type 3 into 1 or 2: the source, which draws 0.9 (the
/// second choice), belongs to the map or to an object of its own and does `act` at draw `at`. The counts are the
/// draws made and, unless the map has gone, the cells after the walk.
struct DrawCase {
    bool             ownedByMap = true;
    DrawAct          act = DrawAct::DestroyMap;
    int              at = 1;
    int              draws = 1;
    std::vector<int> cells = {};
};

CallOutRow randomRow(const char* member, Callee callee, const DrawCase& c) {
    return {member, callee, [c] {
                Tiles       t;
                ArcTilemap* raw = t.map.get();
                auto        w = watcher();
                ArcBasic*   owner = c.ownedByMap ? static_cast<ArcBasic*>(raw) : w.get();
                raw->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                           lang::Delegate<double()>::of(owner, [&t, &w, &c, raw, owner] {
                                               ++owner->ID;
                                               if (raw->isDestroyed()) ++t.journal.afterGone;
                                               if (++t.journal.calls != c.at) return 0.9;
                                               switch (c.act) {
                                                   case DrawAct::DestroyMap:
                                                       raw->destroy();
                                                       break;
                                                   case DrawAct::DropMap:
                                                       t.map = nullptr;
                                                       break;
                                                   case DrawAct::DropOwner:
                                                       w = nullptr;
                                                       break;
                                               }
                                               return 0.9;
                                           }));
                raw->randomizeIndices();
                EXPECT_EQ(t.journal.calls, c.draws);
                EXPECT_EQ(t.journal.afterGone, 0) << "no draw for a destroyed map";
                if (c.act == DrawAct::DropMap) {
                    EXPECT_TRUE(t.watchedMap.expired()) << "freed once its walk ended";
                }
                if (!c.cells.empty()) {
                    std::vector<int> cells;
                    for (int i = 0; i < 4; ++i) cells.push_back(raw->getTileByIndex(i));
                    EXPECT_EQ(cells, c.cells) << "a source that has gone draws 0: the first choice";
                }
            }};
}

std::vector<CallOutRow> randomRows() {
    using enum DrawAct;
    return {
        randomRow("ArcBaseTilemap::randomizeIndices", Callee::DestroysItsObject, {}),
        // The dropped map finishes its walk: the guard holds it, so its source draws on.
        randomRow("ArcBaseTilemap::randomizeIndices", Callee::DropsItsObject, {.act = DropMap, .draws = 4}),
        // The source's object goes at the first draw: the later draws, due after, do nothing.
        randomRow("ArcBaseTilemap::randomizeIndices", Callee::ObjectDroppedBefore,
                  {.ownedByMap = false, .act = DropOwner, .cells = {2, 1, 1, 1}}),
        randomRow("ArcBaseTilemap::_randomLambda", Callee::DestroysItsObject, {.at = 3, .draws = 3}),
        randomRow("ArcBaseTilemap::_randomLambda", Callee::DropsItsObject,
                  {.ownedByMap = false, .act = DropOwner, .at = 2, .draws = 2, .cells = {2, 2, 1, 1}}),
        randomRow("ArcBaseTilemap::_randomLambda", Callee::EndsItsCaller,
                  {.ownedByMap = false, .act = DropMap, .draws = 4}),
    };
}

/// A row of a level's collision of a crate, whose test of each map belongs to an object of its own (dropped before,
/// for ObjectDroppedBefore) and refuses the pair: the first test destroys the crate, or lets it go. The level is
/// tested once with a crate of its own first, for the number of its maps that meet one.
CallOutRow levelRow(Callee callee) {
    return {"TiledLevel::collideWithLevel", callee, [callee] {
                using game::helpers::levelstuff::LevelManager;
                using game::helpers::levelstuff::TiledLevel;
                Engine engine;
                auto   level = lang::make<TiledLevel>(LevelManager::get_instance()->levels()[0].path, nullptr, 1);
                int    maps = 0;
                auto   probe = lang::make<ArcObject>(100, 100, 8, 8);
                level->collideWithLevel(probe.get(), nullptr,
                                        lang::detached([&maps](ArcObject*, ArcObject*) { return ++maps, false; }));
                ASSERT_GE(maps, 2) << "the crate meets more than one map";
                auto                     crate = lang::make<ArcObject>(100, 100, 8, 8);
                std::weak_ptr<ArcObject> watched = crate;
                ArcObject*               raw = crate.get();
                auto                     w = watcher();
                const ArcBasic*          owner = w.get();
                Journal                  journal;
                ArcG::OverlapProcess     test =
                    lang::Delegate<bool(ArcObject*, ArcObject*)>::of(owner, [&, raw](ArcObject* one, ArcObject* two) {
                        if (one->isDestroyed() || two->isDestroyed()) ++journal.afterGone;
                        if (++journal.calls == 1 && callee == Callee::DestroysItsObject) raw->destroy();
                        if (journal.calls == 1 && callee == Callee::DropsItsObject) crate = nullptr;
                        return false;
                    });
                if (callee == Callee::ObjectDroppedBefore) w = nullptr;
                EXPECT_FALSE(level->collideWithLevel(raw, nullptr, test));
                const int calls = callee == Callee::DestroysItsObject ? 1 : callee == Callee::DropsItsObject ? maps : 0;
                EXPECT_EQ(journal.calls, calls) << "of " << maps << " maps";
                EXPECT_EQ(journal.afterGone, 0);
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(watched.expired()) << "freed once the collision ended";
                }
                int tested = 0;
                level->collideWithLevel(probe.get(), nullptr,
                                        lang::detached([&](ArcObject*, ArcObject*) { return ++tested, false; }));
                EXPECT_EQ(tested, maps) << "another crate meets them all";
                destroyAll(level, probe, crate);
            }};
}

/// What the near object's first tile callback does in a row of the map's tests of a group: destroys the near
/// object, drops it (its group lets it go), or takes the far one out of the group before its turn.
void actOnPair(Tiles& t, Callee callee, ArcObject* object, const std::weak_ptr<ArcSprite>& far) {
    switch (callee) {
        case Callee::DestroysItsObject:
            object->destroy();
            break;
        case Callee::DropsItsObject:
            t.group->remove(t.watchedNear.lock());
            break;
        case Callee::ObjectDroppedBefore:
            t.group->remove(far.lock());
            break;
        case Callee::EndsItsCaller:
            break;
    }
}

/// A row of the map's test of its group (at the map's own place with `at`): a destroyed object meets no more
/// cells, a dropped one meets all of its own, a member taken out before its turn is not tested.
CallOutRow mapGroupRow(const char* member, Callee callee, bool at) {
    return {member, callee, [callee, at] {
                Tiles                    t;
                std::weak_ptr<ArcSprite> far = t.group->at(1);
                bool                     acted = false;
                t.onNear(
                    [&](ArcObject* object) {
                        if (!std::exchange(acted, true)) actOnPair(t, callee, object, far);
                    },
                    callee == Callee::DropsItsObject);
                ArcTypedGroup<ArcSprite>* tested = t.group.get();
                EXPECT_FALSE(at ? t.map->overlapsAt(0, 0, tested) : t.map->overlaps(tested))
                    << "the cells are not solid";
                expectStep(t.journal, callee == Callee::DestroysItsObject ? 1 : 2,
                           callee == Callee::ObjectDroppedBefore ? 0 : 2, "the far object meets its cells");
                if (callee == Callee::DropsItsObject) {
                    EXPECT_TRUE(t.watchedNear.expired()) << "freed once the test ended";
                }
                if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_TRUE(far.expired()) << "freed once the test ended";
                }
            }};
}

/// Two maps of four callback cells in one group, both under an object that `holder` alone holds: the object's tests
/// against the group meet the top map first. Its calls of the top map's cells are the journal's calls, every call
/// of the bottom map's cells counts in `journal.others`.
struct MapLayers {
    Engine                     engine;
    Journal                    journal;
    std::shared_ptr<ArcGroup>  maps = lang::make<ArcGroup>();
    std::weak_ptr<ArcTilemap>  bottom;
    std::shared_ptr<ArcSprite> holder = body(8, 2);
    std::weak_ptr<ArcSprite>   watched = holder;
    ArcSprite*                 object = holder.get();

    /// The top map's cells call `onTop` for the object, once.
    explicit MapLayers(const std::function<void(MapLayers&)>& onTop) {
        holder->set_width(16);
        auto top = lang::make<ArcTilemap>();
        auto under = lang::make<ArcTilemap>();
        for (const auto& map : {top, under}) {
            map->loadMapFromArray({3, 3, 3, 3}, 4, 1, sheet(4), 16, 16);
            maps->add(map);
        }
        bottom = under;
        top->setTileProperties(3, ArcObject::NONE, lang::detached([this, onTop](ArcObject*, ArcObject* met) {
                                   if (met != object) {
                                       ++journal.others;
                                       return;
                                   }
                                   if (met->isDestroyed()) ++journal.afterGone;
                                   if (++journal.calls == 1) onTop(*this);
                               }));
        under->setTileProperties(3, ArcObject::NONE, lang::detached([this](ArcObject*, ArcObject* met) {
                                     if (met == object && met->isDestroyed()) ++journal.afterGone;
                                     ++journal.others;
                                 }));
    }
    ~MapLayers() { destroyAll(maps, holder); }
};

/// A first load of a map whose four cells of type 3 its random source turns into 1 or 2 (drawing 0.9, the second
/// choice), inside a frame as a state's creation runs; a second map loads after it alike, with a source of its own
/// whose draws count in `others`. The first map's source belongs to the map and at its first draw destroys the map
/// or makes its holder drop it; for ObjectDroppedBefore it belongs to an object dropped before the load.
CallOutRow loadRow(Callee callee) {
    return {"ArcBaseTilemap::loadMapHelper", callee, [callee] {
                Engine                      engine;
                Journal                     journal;
                std::shared_ptr<ArcTilemap> map = lang::make<ArcTilemap>();
                std::weak_ptr<ArcTilemap>   watched = map;
                ArcTilemap*                 raw = map.get();
                auto                        w = watcher();
                ArcBasic* owner = callee == Callee::ObjectDroppedBefore ? w.get() : static_cast<ArcBasic*>(raw);
                raw->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                           lang::Delegate<double()>::of(owner, [&, owner, raw, callee] {
                                               ++owner->ID;
                                               if (raw->isDestroyed()) ++journal.afterGone;
                                               if (++journal.calls > 1) return 0.9;
                                               if (callee == Callee::DestroysItsObject) raw->destroy();
                                               if (callee == Callee::DropsItsObject) map = nullptr;
                                               return 0.9;
                                           }));
                w = nullptr;
                auto next = lang::make<ArcTilemap>();
                next->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                            lang::detached([&journal] {
                                                ++journal.others;
                                                return 0.9;
                                            }));
                std::vector<int> cells;
                double           width = 0;
                bool             drawn = false;
                {
                    lang::Step frame;
                    raw->loadMapFromArray({3, 3, 3, 3}, 4, 1, sheet(4), 16, 16);
                    next->loadMapFromArray({3, 3, 3, 3}, 4, 1, sheet(4), 16, 16);
                    for (int i = 0; !raw->isDestroyed() && i < 4; ++i) cells.push_back(raw->getTileByIndex(i));
                    width = raw->get_width();
                    drawn = raw->get_frames() != nullptr;
                }
                const bool destroyed = callee == Callee::DestroysItsObject;
                const bool gone = callee == Callee::ObjectDroppedBefore;
                expectStep(journal, destroyed ? 1 : gone ? 0 : 4, 4, "the next map draws each of its cells");
                // A destroyed map's load ends with its draw; a dropped one finishes it, and a source that has gone
                // draws 0: the first choice.
                EXPECT_EQ(cells, destroyed ? std::vector<int>{} : std::vector<int>(4, gone ? 1 : 2));
                EXPECT_EQ(width, destroyed ? 0 : 64);
                EXPECT_EQ(drawn, !destroyed) << "graphics are cached for a map that was not destroyed";
                expectLetGo(callee, watched);
                destroyAll(map, next);
            }};
}

std::vector<CallOutRow> tileRows() {
    return {
        loadRow(Callee::DestroysItsObject),
        loadRow(Callee::DropsItsObject),
        loadRow(Callee::ObjectDroppedBefore),
        mapGroupRow("ArcBaseTilemap::overlaps", Callee::DestroysItsObject, false),
        mapGroupRow("ArcBaseTilemap::overlaps", Callee::DropsItsObject, false),
        mapGroupRow("ArcBaseTilemap::overlaps", Callee::ObjectDroppedBefore, false),
        mapGroupRow("ArcBaseTilemap::overlapsAt", Callee::DestroysItsObject, true),
        mapGroupRow("ArcBaseTilemap::overlapsAt", Callee::DropsItsObject, true),
        mapGroupRow("ArcBaseTilemap::overlapsAt", Callee::ObjectDroppedBefore, true),
        {"ArcGroupBase::overlaps", Callee::DestroysItsObject,
         [] {
             MapLayers m([](MapLayers& self) { self.object->destroy(); });
             EXPECT_FALSE(m.object->overlaps(m.maps.get()));
             EXPECT_EQ(m.journal.calls, 1) << "a destroyed object meets no more cells";
             EXPECT_EQ(m.journal.afterGone, 0);
             EXPECT_EQ(m.journal.others, 0) << "nor the other map";
             auto next = body(40, 2);
             next->set_width(16);
             EXPECT_FALSE(next->overlaps(m.maps.get()));
             EXPECT_EQ(m.journal.others, 2 + 2) << "another object meets both maps";
             next->destroy();
         }},
        {"ArcGroupBase::overlaps", Callee::DropsItsObject,
         [] {
             MapLayers m([](MapLayers& self) { self.holder = nullptr; });
             EXPECT_FALSE(m.object->overlaps(m.maps.get()));
             EXPECT_EQ(m.journal.calls, 2) << "the dropped object finishes its test: both cells of the top map";
             EXPECT_EQ(m.journal.others, 2) << "and those of the other map";
             EXPECT_TRUE(m.watched.expired()) << "freed once the test ended";
         }},
        {"ArcGroupBase::overlaps", Callee::ObjectDroppedBefore,
         [] {
             MapLayers m([](MapLayers& self) { self.maps->remove(self.bottom.lock()); });
             EXPECT_FALSE(m.object->overlaps(m.maps.get()));
             EXPECT_EQ(m.journal.calls, 2);
             EXPECT_EQ(m.journal.others, 0) << "a map taken out before its turn is not tested";
             EXPECT_TRUE(m.bottom.expired()) << "freed once the test ended";
         }},
        {"ArcTilemap::overlapsWithCallback", Callee::DestroysItsObject,
         [] {
             // The near object destroys itself in the callback of a cell it meets, or in the pair callback of a
             // solid one.
             for (bool solid : {false, true}) {
                 Tiles                    t;
                 ArcTilemap*              raw = t.map.get();
                 auto                     destroy = [](ArcObject* object) { object->destroy(); };
                 ArcTilemap::PairCallback pairs = nullptr;
                 if (solid) {
                     pairs = t.solidPairs(destroy);
                 } else {
                     t.onNear(destroy);
                 }
                 EXPECT_EQ(raw->overlapsWithCallback(t.near, pairs), solid) << "its first cell is met";
                 EXPECT_EQ(t.journal.calls, 1) << "a destroyed object meets no more cells, solid " << solid;
                 EXPECT_EQ(t.journal.afterGone, 0);
                 EXPECT_EQ(raw->overlapsWithCallback(t.far, pairs), solid);
                 EXPECT_EQ(t.journal.others, 2) << "another object meets both its cells, solid " << solid;
             }
         }},
        {"ArcTilemap::overlapsWithCallback", Callee::DropsItsObject,
         [] {
             Tiles       t;
             ArcTilemap* raw = t.map.get();
             bool        dropped = false;
             t.onNear(
                 [&t, &dropped](ArcObject*) {
                     if (!std::exchange(dropped, true)) t.group->remove(t.watchedNear.lock());
                 },
                 true);
             EXPECT_FALSE(raw->overlapsWithCallback(t.near));
             EXPECT_EQ(t.journal.calls, 2) << "the dropped object finishes its test: both its cells";
             EXPECT_EQ(t.journal.afterGone, 0);
             EXPECT_TRUE(t.watchedNear.expired()) << "freed once the test ended";
             EXPECT_FALSE(raw->overlapsWithCallback(t.far));
             EXPECT_EQ(t.journal.others, 2);
         }},
        {"ArcTilemap::overlapsWithCallback", Callee::ObjectDroppedBefore,
         [] {
             Tiles t;
             auto  w = watcher();
             // Solid cells, so the test reports the overlap whatever the callback does.
             t.map->setTileProperties(
                 3, ArcObject::ANY,
                 lang::Delegate<void(ArcObject*, ArcObject*)>::of(w.get(), [o = w.get(), &t](auto*, auto*) {
                     ++o->ID;
                     ++t.journal.calls;
                 }));
             w = nullptr;
             EXPECT_TRUE(t.map->overlapsWithCallback(t.near));
             EXPECT_TRUE(t.map->overlapsWithCallback(t.far));
             EXPECT_EQ(t.journal.calls, 0);
         }},
        levelRow(Callee::DestroysItsObject),
        levelRow(Callee::DropsItsObject),
        levelRow(Callee::ObjectDroppedBefore),
        {"ArcTile::callbackFunction", Callee::DestroysItsObject,
         [] {
             Tiles t;
             t.onNear([](ArcObject* object) { object->destroy(); });
             ArcG::collide(t.map.get(), t.group.get());
             EXPECT_EQ(t.journal.calls, 1) << "no further tile calls, no separation of it";
             EXPECT_EQ(t.journal.afterGone, 0);
             EXPECT_GT(t.journal.others, 0) << "the far object met its tiles";
         }},
        {"ArcTile::callbackFunction", Callee::DropsItsObject,
         [] {
             Tiles t;
             t.onNear([&t](ArcObject* object) {
                 object->destroy();
                 t.group->remove(t.watchedNear.lock());
             });
             ArcG::collide(t.map.get(), t.group.get());
             EXPECT_EQ(t.journal.calls, 1);
             EXPECT_EQ(t.journal.afterGone, 0);
             EXPECT_TRUE(t.watchedNear.expired());
             EXPECT_GT(t.journal.others, 0);
         }},
        {"ArcTile::callbackFunction", Callee::EndsItsCaller,
         [] {
             Tiles t;
             t.onNear([&t](ArcObject*) { t.map->destroy(); });
             ArcG::collide(t.map.get(), t.group.get());
             EXPECT_EQ(t.journal.calls, 1);
             EXPECT_EQ(t.journal.others, 0) << "a destroyed map calls no tile of its own";
             auto next = lang::make<ArcTilemap>();
             next->loadMapFromArray({1, 1}, 2, 1, sheet(2), 16, 16);
             EXPECT_TRUE(next->overlapsWithCallback(t.near)) << "another map tests on";
             next->destroy();
         }},
        {"ArcTile::callbackFunction", Callee::ObjectDroppedBefore,
         [] {
             Tiles t;
             auto  w = watcher();
             t.map->setTileProperties(
                 3, ArcObject::NONE,
                 lang::Delegate<void(ArcObject*, ArcObject*)>::of(w.get(), [o = w.get(), &t](auto*, auto*) {
                     ++o->ID;
                     ++t.journal.calls;
                 }));
             w = nullptr;
             ArcG::collide(t.map.get(), t.group.get());
             EXPECT_EQ(t.journal.calls, 0);
         }},
        {"ArcTilemap::overlapsWithCallback", Callee::EndsItsCaller,
         [] {
             Tiles       t;
             ArcTilemap* raw = t.map.get();
             t.onNear([&t](ArcObject*) {
                 t.map->destroy();
                 t.map = nullptr;
             });
             EXPECT_FALSE(raw->overlapsWithCallback(t.near)) << "the cells are not solid";
             EXPECT_EQ(t.journal.calls, 1) << "the second cell's call never came";
             EXPECT_EQ(t.journal.afterGone, 0);
             EXPECT_TRUE(t.watchedMap.expired());
         }},
        {"ArcGroupBase::overlaps", Callee::EndsItsCaller,
         [] {
             Tiles                                   t;
             std::weak_ptr<ArcTypedGroup<ArcSprite>> watched = t.group;
             ArcBasic*                               tested = t.group.get();
             t.onNear([&t](ArcObject*) { t.group = nullptr; });
             EXPECT_FALSE(t.map->overlaps(tested));
             EXPECT_EQ(t.journal.calls, 2) << "the member being tested meets both its cells";
             EXPECT_EQ(t.journal.others, 2) << "the dropped group finishes its test: the far member meets its cells";
             EXPECT_TRUE(watched.expired()) << "freed once the test ended";
         }},
        {"ArcBaseTilemap::overlaps", Callee::EndsItsCaller,
         [] {
             Tiles t;
             t.onNear([&t](ArcObject*) {
                 t.map->destroy();
                 t.map = nullptr;
             });
             ArcTilemap* raw = t.map.get();
             EXPECT_FALSE(raw->overlaps(t.group.get()));
             EXPECT_EQ(t.journal.calls, 1);
             EXPECT_EQ(t.journal.others, 0) << "a map that has gone tests no more members";
             EXPECT_TRUE(t.watchedMap.expired());
         }},
        {"ArcBaseTilemap::overlapsAt", Callee::EndsItsCaller,
         [] {
             Tiles t;
             t.onNear([&t](ArcObject*) { t.map->destroy(); });
             EXPECT_FALSE(t.map->overlapsAt(0, 0, t.group.get()));
             EXPECT_EQ(t.journal.calls, 1);
             EXPECT_EQ(t.journal.others, 0);
         }},
        {"ArcBaseTilemap::randomizeIndices", Callee::EndsItsCaller,
         [] {
             Tiles       t;
             ArcTilemap* raw = t.map.get();
             raw->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                        lang::detached([&t] {
                                            if (t.watchedMap.expired()) ++t.journal.afterGone;
                                            ++t.journal.calls;
                                            t.map->destroy();
                                            t.map = nullptr;
                                            return 0.0;
                                        }));
             raw->randomizeIndices();
             EXPECT_EQ(t.journal.calls, 1) << "the walk of the cells ends with the map";
             EXPECT_EQ(t.journal.afterGone, 0);
             EXPECT_TRUE(t.watchedMap.expired());
         }},
        {"ArcBaseTilemap::_randomLambda", Callee::ObjectDroppedBefore,
         [] {
             Tiles t;
             auto  w = watcher();
             t.map->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                          lang::Delegate<double()>::of(w.get(), [o = w.get(), &t] {
                                              ++o->ID;
                                              ++t.journal.calls;
                                              return 0.9;
                                          }));
             w = nullptr;
             t.map->randomizeIndices();
             EXPECT_EQ(t.journal.calls, 0);
             EXPECT_EQ(t.map->getTileByIndex(0), 1) << "a source that has gone draws 0: the first choice";
         }},
        {"ArcBaseTilemap::loadMapHelper", Callee::EndsItsCaller,
         [] {
             // The random source of a map being loaded destroys the map, or makes its owner drop it.
             for (bool destroyed : {true, false}) {
                 Engine                      engine;
                 std::shared_ptr<ArcTilemap> map = lang::make<ArcTilemap>();
                 std::weak_ptr<ArcTilemap>   watched = map;
                 ArcTilemap*                 raw = map.get();
                 int                         draws = 0;
                 raw->setCustomTileMappings(std::nullopt, std::vector<int>{3}, std::vector<std::vector<int>>{{1, 2}},
                                            lang::detached([&map, &draws, destroyed] {
                                                if (++draws > 1) return 0.0;
                                                if (destroyed) {
                                                    map->destroy();
                                                } else {
                                                    map = nullptr;
                                                }
                                                return 0.0;
                                            }));
                 raw->loadMapFromArray({3, 3, 3, 3}, 4, 1, sheet(4), 16, 16);
                 if (destroyed) {
                     EXPECT_EQ(draws, 1) << "the load ends with the map";
                     EXPECT_FALSE(map->get_frames()) << "no graphic cached for a destroyed map";
                     EXPECT_EQ(map->get_width(), 0);
                 } else {
                     EXPECT_TRUE(watched.expired()) << "let go once the load ended";
                 }
             }
         }},
        {"TiledLevel::collideWithLevel", Callee::EndsItsCaller,
         [] {
             using game::helpers::levelstuff::LevelManager;
             using game::helpers::levelstuff::TiledLevel;
             Engine engine;
             auto   level = lang::make<TiledLevel>(LevelManager::get_instance()->levels()[0].path, nullptr, 1);
             auto   crate = lang::make<ArcObject>(100, 100, 8, 8);
             int    calls = 0;
             ASSERT_TRUE(level->collidableTileLayers);
             const size_t maps = level->collidableTileLayers->size();
             // Refused, so the walk goes on to the next map, of a level that is gone.
             EXPECT_FALSE(level->collideWithLevel(crate.get(), nullptr, lang::detached([&](ArcObject*, ArcObject*) {
                                                      ++calls;
                                                      level->destroy();
                                                      return false;
                                                  })));
             EXPECT_EQ(calls, 1) << "no map of a destroyed level is tested, of " << maps;
             auto next = lang::make<TiledLevel>(LevelManager::get_instance()->levels()[1].path, nullptr, 1);
             int  tested = 0;
             next->collideWithLevel(crate.get(), nullptr,
                                    lang::detached([&](ArcObject*, ArcObject*) { return ++tested, false; }));
             EXPECT_GE(tested, 1) << "another level tests on";
             next->destroy();
             crate->destroy();
         }},
    };
}

// --- entities

/// The game's entities without the running loop, for one row.
struct Entities : gametest::EntityFixture {
    Entities() { SetUp(); }
    ~Entities() override { TearDown(); }
    void TestBody() override {}
    using EntityFixture::level;
    using EntityFixture::STEP;
    using EntityFixture::timers;
};

std::vector<CallOutRow> entityRows() {
    using game::entities::virtual_::Pickupable;
    return {
        {"ArcTimer::onComplete", Callee::ObjectDroppedBefore,
         [] {
             // A thing thrown lets its pickup timer run; its owner drops it before the timer is due.
             Entities                  e;
             auto                      thing = lang::make<Pickupable>(96.0, 112.0, e.level);
             std::weak_ptr<Pickupable> watched = thing;
             thing->throwSpeerable(400);
             int  others = 0;
             auto other = lang::make<ArcTimer>(e.timers.get());
             other->start(0.3, lang::detached([&others](ArcTimer*) { ++others; }));
             thing = nullptr;
             ASSERT_TRUE(watched.expired());
             for (int i = 0; i < 30; ++i) e.timers->update(Entities::STEP);
             EXPECT_EQ(others, 1) << "the other timer of the step fired";
         }},
    };
}

// --- buttons and text fields

/// How the pointer works a button: a press (down, a step), a hover (a step) or a click (down, a step, up, a step).
enum class Gesture { Press, Hover, Click };

/// A button at (10, 10) that `holder` alone holds, and the fixture's second one at (10, 100).
struct ButtonScene {
    Buttons                             b;
    Journal                             journal;
    std::shared_ptr<ArcTypedButtonBase> holder = lang::make<ArcTypedButton<ArcSprite>>(10.0, 10.0);
    std::weak_ptr<ArcTypedButtonBase>   watched = holder;
    ArcTypedButtonBase*                 first = holder.get();
    std::shared_ptr<ArcTypedButtonBase> second = b.button(10, 100);

    ~ButtonScene() { destroyAll(holder); }
    /// One step as the loop runs it: the mouse, then each button that is still there.
    void frame() {
        b.step();
        if (!watched.expired() && first->input) first->update(1.0 / 60);
        second->update(1.0 / 60);
    }
    void work(Gesture gesture, double y) {
        b.moveTo(15, y);
        if (gesture != Gesture::Hover) b.down();
        frame();
        if (gesture != Gesture::Click) return;
        b.up();
        frame();
    }
};

/// One case: the first button's `event` callback belongs to the button and does `act`, or without one belongs to
/// an object dropped before; unless the button lives on, its other events count as calls after it ended once it
/// was called. The gesture works
/// the first button, then the second, whose same event counts in `journal.others`.
struct ButtonCase {
    decltype(ArcTypedButtonBase::onUp) ArcTypedButtonBase::*event;
    Gesture                                                 gesture;
    std::function<void(ButtonScene&)>                       act = nullptr;
    int                                                     calls = 1;
    /// The first button is still there, in `status` after the gesture on it.
    bool livesOn = false;
    int  status = ArcTypedButtonBase::PRESSED;
};

CallOutRow buttonRow(const char* member, Callee callee, const ButtonCase& c) {
    return {member, callee, [c, callee] {
                ButtonScene scene;
                auto        w = watcher();
                ArcBasic*   owner = c.act ? static_cast<ArcBasic*>(scene.first) : w.get();
                for (auto event : {&ArcTypedButtonBase::onUp, &ArcTypedButtonBase::onDown, &ArcTypedButtonBase::onOver,
                                   &ArcTypedButtonBase::onOut}) {
                    if (event == c.event || c.livesOn) continue;
                    (scene.first->*event)->callback = lang::detached([&scene] {
                        if (scene.journal.calls > 0) ++scene.journal.afterGone;
                    });
                }
                (scene.first->*c.event)->callback = lang::Delegate<void()>::of(owner, [&scene, &c, owner] {
                    ++owner->ID;
                    ++scene.journal.calls;
                    if (c.act) c.act(scene);
                });
                (scene.second.get()->*c.event)->callback = lang::detached([&scene] { ++scene.journal.others; });
                w = nullptr;
                scene.work(c.gesture, 15);
                if (c.livesOn) {
                    EXPECT_EQ(scene.first->get_status(), c.status) << "the button works on";
                }
                scene.work(c.gesture, 105);
                expectStep(scene.journal, c.calls, 1, "the other button works on");
                expectLetGo(callee, scene.watched);
            }};
}

void destroyButton(ButtonScene& scene) {
    scene.first->destroy();
}
void dropButton(ButtonScene& scene) {
    scene.holder = nullptr;
}

/// A row of the button's status animation, whose frame callback the button's update runs when a hover changes its
/// status: the first button's belongs to it (and lets the button go, for DropsItsObject) or to an object dropped
/// before. The second button's counts in `journal.others`.
CallOutRow statusRow(Callee callee) {
    return {"ArcTypedButtonBase::update", callee, [callee] {
                ButtonScene scene;
                // The first step plays each button's status animation for the first time.
                scene.frame();
                auto      w = watcher();
                ArcBasic* owner = callee == Callee::ObjectDroppedBefore ? w.get() : scene.first;
                scene.first->animation->callback = FrameHook::of(owner, [&scene, callee, owner](const Name&, int, int) {
                    ++owner->ID;
                    ++scene.journal.calls;
                    if (callee == Callee::DropsItsObject) scene.holder = nullptr;
                });
                scene.second->animation->callback =
                    lang::detached([&scene](const Name&, int, int) { ++scene.journal.others; });
                w = nullptr;
                scene.work(Gesture::Hover, 15);
                if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_EQ(scene.first->get_status(), ArcTypedButtonBase::HIGHLIGHT) << "the button works on";
                }
                scene.work(Gesture::Hover, 105);
                expectStep(scene.journal, callee == Callee::DropsItsObject ? 1 : 0, 1, "the other button works on");
                expectLetGo(callee, scene.watched);
            }};
}

/// A row of the first button in a layer that the step updates, with a member after it: the first button's hover
/// (its onOver callback, or its status animation's frame callback) destroys the layer, whose pass ends at once.
CallOutRow layerRow(const char* member, bool throughAnimation) {
    return {member, Callee::EndsItsCaller, [throughAnimation] {
                ButtonScene scene;
                auto        layer = lang::make<ArcGroup>();
                auto        after = lang::make<Actor>();
                layer->add(scene.holder);
                layer->add(after);
                after->onUpdate = [&scene](Actor&) {
                    if (scene.journal.calls > 0) ++scene.journal.afterGone;
                };
                ArcGroup* raw = layer.get();
                // The first step plays each button's status animation for the first time.
                scene.frame();
                auto hook = [&scene, raw] {
                    ++scene.journal.calls;
                    raw->destroy();
                };
                if (throughAnimation) {
                    scene.first->animation->callback =
                        FrameHook::of(scene.first, [hook](const Name&, int, int) { hook(); });
                    scene.second->animation->callback =
                        lang::detached([&scene](const Name&, int, int) { ++scene.journal.others; });
                } else {
                    scene.first->onOver->callback = lang::Delegate<void()>::of(scene.first, hook);
                    scene.second->onOver->callback = lang::detached([&scene] { ++scene.journal.others; });
                }
                for (double y : {15.0, 105.0}) {
                    scene.b.moveTo(15, y);
                    scene.b.step();
                    if (!layer->isDestroyed()) layer->update(1.0 / 60);
                    scene.second->update(1.0 / 60);
                }
                expectStep(scene.journal, 1, 1, "the other button works on");
                EXPECT_TRUE(scene.first->isDestroyed()) << "with its layer";
                layer->destroy();
            }};
}

/// One case of a text field's callback: the field, held by `holder` alone, takes "ab"; its callback does `act` and
/// then reads the text it was handed, or belongs to an object dropped before.
CallOutRow textRow(Callee callee, const std::function<void(std::shared_ptr<ArcUIInputText>&)>& act) {
    return {"ArcUIInputText::callback", callee, [callee, act] {
                Buttons                         engine;
                std::shared_ptr<ArcUIInputText> holder = lang::make<ArcUIInputText>();
                ArcUIInputText*                 field = holder.get();
                auto                            w = watcher();
                ArcBasic*                       owner = act ? static_cast<ArcBasic*>(field) : w.get();
                std::string                     seen;
                int                             calls = 0;
                field->callback = lang::Delegate<void(const std::string&, const std::string&)>::of(
                    owner, [&, owner](const std::string& text, const std::string&) {
                        ++owner->ID;
                        ++calls;
                        if (act) act(holder);
                        seen = text;
                    });
                w = nullptr;
                field->typeText("ab");
                EXPECT_EQ(calls, act ? 1 : 0);
                EXPECT_EQ(seen, act ? "ab" : "") << "the text handed over outlives the field's own";
                if (callee == Callee::ObjectDroppedBefore) {
                    EXPECT_EQ(field->get_text(), "ab");
                }
                destroyAll(holder);
            }};
}

/// The initials field of a high-score screen, focused on the stage: the screen (`form`, a group) holds it as its
/// only owner and hears its changes through a callback of its own, which runs `onEnter` at the Enter key; the
/// stage's next key listener counts the keys in `others`, and a call once the screen or the field was destroyed
/// counts in `afterGone`.
struct Initials {
    Buttons                        b;
    Journal                        journal;
    std::shared_ptr<ArcGroup>      form = lang::make<ArcGroup>();
    std::weak_ptr<ArcGroup>        watchedForm = form;
    ArcUIInputText*                field = nullptr;
    std::weak_ptr<ArcUIInputText>  watchedField;
    std::function<void(Initials&)> onEnter;
    lang::Connection               listening;

    Initials() {
        auto made = lang::make<ArcUIInputText>();
        field = made.get();
        watchedField = made;
        form->add(made);
        ArcBasic* screen = form.get();
        field->callback =
            ArcUIInputText::Callback::of(screen, [this, screen](const std::string&, const std::string& action) {
                ++screen->ID;
                if (screen->isDestroyed() || field->isDestroyed()) ++journal.afterGone;
                ++journal.calls;
                if (action == ArcUIInputText::ENTER_ACTION && onEnter) std::exchange(onEnter, nullptr)(*this);
            });
        field->set_hasFocus(true);
        listening = b.stage->connect(dais::KeyboardEvent::KEY_DOWN,
                                     dais::EventListener(lang::detached([this](dais::Event&) { ++journal.others; })));
    }
    ~Initials() { destroyAll(form); }
    void press(int keyCode) {
        keel::KeyInput key;
        key.keyCode = keyCode;
        b.stage->onKey(key);
    }
    void type(const std::string& text) { b.stage->onText(text); }
};

constexpr int initialsEnter = 13;

void destroyScreen(Initials& i) {
    i.form->destroy();
}
/// The screen's holder lets it go, and with it the field it holds.
void dropScreen(Initials& i) {
    i.form = nullptr;
}
void destroyField(Initials& i) {
    i.field->destroy();
}
/// The screen takes the field out, which lets it go.
void dropField(Initials& i) {
    i.form->remove(i.field->self<ArcBasic>());
}

/// The field's Enter: `onEnter` runs in the screen's callback (without one, the screen was let go before the key,
/// while its field is kept on); then a letter is typed, which calls the callback only while the field lives on with
/// its screen. `calls` counts the callback's calls, the typing before the Enter included.
void initialsCase(void (*onEnter)(Initials&), int calls) {
    Initials i;
    i.type("ab");
    ASSERT_EQ(i.journal.calls, 1);
    std::shared_ptr<ArcUIInputText> kept;
    if (onEnter) {
        i.onEnter = onEnter;
    } else {
        kept = i.watchedField.lock();
        i.form = nullptr;
        ASSERT_TRUE(i.watchedForm.expired());
    }
    i.press(initialsEnter);
    EXPECT_EQ(i.journal.others, 1) << "the stage's next listener heard the key";
    i.type("c");
    EXPECT_EQ(i.journal.calls, calls) << "the callback's calls, the Enter's and the letter's after it";
    EXPECT_EQ(i.journal.afterGone, 0) << "nothing was called after its owner had gone";
    if (onEnter == dropScreen || onEnter == dropField) {
        EXPECT_TRUE(i.watchedField.expired()) << "freed once the key's dispatch ended";
    }
    if (kept) {
        EXPECT_EQ(kept->get_text(), "abc") << "the field works on without its screen";
        kept->destroy();
    }
}

std::vector<CallOutRow> initialsRows() {
    return {
        {"ArcUIInputText::changed", Callee::DestroysItsObject, [] { initialsCase(destroyScreen, 2); }},
        {"ArcUIInputText::changed", Callee::DropsItsObject, [] { initialsCase(dropScreen, 2); }},
        {"ArcUIInputText::changed", Callee::EndsItsCaller,
         [] {
             for (auto end : {destroyField, dropField}) initialsCase(end, 2);
         }},
        {"ArcUIInputText::changed", Callee::ObjectDroppedBefore, [] { initialsCase(nullptr, 1); }},
    };
}

std::vector<CallOutRow> uiRows() {
    using Button = ArcTypedButtonBase;
    return {
        buttonRow("ArcButtonEvent::callback", Callee::DestroysItsObject,
                  {&Button::onDown, Gesture::Press, [](ButtonScene& s) { s.first->onDown->destroy(); }, 1, true}),
        buttonRow("ArcButtonEvent::callback", Callee::EndsItsCaller, {&Button::onDown, Gesture::Press, destroyButton}),
        buttonRow("ArcButtonEvent::callback", Callee::ObjectDroppedBefore,
                  {&Button::onDown, Gesture::Press, nullptr, 0, true}),
        {"ArcButtonEvent::callback", Callee::DropsItsObject,
         [] {
             ButtonScene                   scene;
             std::weak_ptr<ArcButtonEvent> event = scene.first->onDown;
             scene.first->onDown->callback = lang::Delegate<void()>::of(scene.first, [&scene] {
                 ++scene.journal.calls;
                 // The button lets its event go.
                 scene.first->onDown = nullptr;
             });
             scene.second->onDown->callback = lang::detached([&scene] { ++scene.journal.others; });
             scene.work(Gesture::Press, 15);
             EXPECT_EQ(scene.first->get_status(), Button::PRESSED) << "the button works on";
             EXPECT_TRUE(event.expired()) << "freed once the step ended";
             scene.work(Gesture::Press, 105);
             expectStep(scene.journal, 1, 1, "the other button works on");
         }},
        buttonRow("ArcButtonEvent::fire", Callee::DropsItsObject, {&Button::onDown, Gesture::Press, dropButton}),
        buttonRow("ArcButtonEvent::fire", Callee::DestroysItsObject,
                  {&Button::onOver, Gesture::Hover, [](ButtonScene& s) { s.first->onOver->destroy(); }, 1, true,
                   Button::HIGHLIGHT}),
        // The press lets go of the button that fires it: it finishes its update, and no mouse-up reaches it after.
        buttonRow("ArcButtonEvent::fire", Callee::EndsItsCaller, {&Button::onDown, Gesture::Click, dropButton}),
        buttonRow("ArcButtonEvent::fire", Callee::ObjectDroppedBefore,
                  {&Button::onOver, Gesture::Hover, nullptr, 0, true, Button::HIGHLIGHT}),
        statusRow(Callee::DropsItsObject),
        statusRow(Callee::ObjectDroppedBefore),
        layerRow("ArcTypedButtonBase::update", true),
        buttonRow("ArcTypedButtonBase::updateButton", Callee::DestroysItsObject,
                  {&Button::onDown, Gesture::Click, destroyButton}),
        layerRow("ArcTypedButtonBase::updateButton", false),
        buttonRow("ArcTypedButtonBase::updateButton", Callee::ObjectDroppedBefore,
                  {&Button::onDown, Gesture::Click, nullptr, 0, true, Button::HIGHLIGHT}),
        buttonRow("ArcTypedButtonBase::onUpEventListener", Callee::DropsItsObject,
                  {&Button::onUp, Gesture::Click, dropButton}),
        {"ArcTypedButtonBase::onUpEventListener", Callee::ObjectDroppedBefore,
         [] {
             ButtonScene scene;
             scene.first->onUp->callback = lang::Delegate<void()>::of(scene.first, [&scene] { ++scene.journal.calls; });
             scene.second->onUp->callback = lang::detached([&scene] { ++scene.journal.others; });
             scene.b.moveTo(15, 15);
             scene.b.down();
             scene.frame();
             ASSERT_EQ(scene.first->get_status(), Button::PRESSED);
             // Let go while pressed, before the mouse-up is dispatched.
             scene.holder = nullptr;
             EXPECT_TRUE(scene.watched.expired());
             scene.b.up();
             scene.frame();
             scene.work(Gesture::Click, 105);
             expectStep(scene.journal, 0, 1, "the other button is clicked");
         }},
        buttonRow("ArcTypedButtonBase::update", Callee::DestroysItsObject,
                  {&Button::onOver, Gesture::Hover, destroyButton}),
        buttonRow("ArcTypedButtonBase::updateButton", Callee::DropsItsObject,
                  {&Button::onOver, Gesture::Hover, dropButton}),
        buttonRow("ArcTypedButtonBase::onUpEventListener", Callee::DestroysItsObject,
                  {&Button::onUp, Gesture::Click, destroyButton}),
        textRow(Callee::DestroysItsObject, [](std::shared_ptr<ArcUIInputText>& field) { field->destroy(); }),
        textRow(Callee::DropsItsObject, [](std::shared_ptr<ArcUIInputText>& field) { field = nullptr; }),
        textRow(Callee::ObjectDroppedBefore, nullptr),
    };
}

std::vector<CallOutRow> rows() {
    std::vector<CallOutRow> all;
    for (auto part : {animationRows(), groupRows(), sortRows(), slotRows(), changeRows(), formationRows(), cycleRows(),
                      recycleRows(), cloneRows(), barRows(), emitterRows(), overlapRows(), tileRows(), randomRows(),
                      entityRows(), uiRows(), initialsRows()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

/// The callees that cannot happen to a member of the scene.
std::vector<lifetime::NotApplicable> lines() {
    return {
        {"ArcUIInputText::callback", Callee::EndsItsCaller,
         "the text field calls its callback itself, so what calls it is the callback's own object"},
        {"ArcTypedButtonBase::onUpEventListener", Callee::EndsItsCaller,
         "the listener is called by the stage, which its window holds for the application's life, so no click can "
         "destroy or drop it"},
        {"ArcGroupBase::onDestroy", Callee::DestroysItsObject,
         "the call is the member's own destroy, which runs once: a destroy from inside it does nothing"},
    };
}

}  // namespace sceneRows

using lifetime::CallOutNotApplicable;
using lifetime::CallOutTable;
INSTANTIATE_TEST_SUITE_P(Scene, CallOutTable, testing::ValuesIn(sceneRows::rows()), lifetime::rowName);
INSTANTIATE_TEST_SUITE_P(Scene, CallOutNotApplicable, testing::ValuesIn(sceneRows::lines()), lifetime::lineName);
