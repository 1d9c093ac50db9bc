/*
 * Checks that a tween survives its own update when the update callback releases its last owner.
 * One table lists a maker for each kind of tween, and a single loop builds the tween, takes it out
 * of the manager, steps it by hand and then looks at a weak pointer. The tween must be gone after
 * the step, not during it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "arc/tweens/TweenFixture.h"
#include "lang/Dynamic.h"

namespace arc {
namespace {

/// Every kind of tween whose step goes on after the base step, outside any frame: an update callback that lets go
/// of the tween's last owner leaves the rest of that step on a whole tween, which goes once the step returns.
class TweenStepTest : public test::TweenFixture {
protected:
    // The points go back to their pool before the base teardown; the paths' tweens are gone by
    // then.
    void TearDown() override {
        for (ArcPoint* p : points) p->put();
        TweenFixture::TearDown();
    }

public:
    /// Pooled points for a path; given back afterwards.
    std::vector<ArcPoint*> pointsOf(std::initializer_list<std::pair<double, double>> coordinates) {
        std::vector<ArcPoint*> list;
        for (auto [x, y] : coordinates) list.push_back(ArcPoint::get(x, y));
        points.insert(points.end(), list.begin(), list.end());
        return list;
    }

    // Once the manager has let go of the tween, this is its only owner, and the callback clears it
    // in mid-step.
    std::shared_ptr<ArcTween> holder;
    std::vector<ArcPoint*>    points;
};

struct Kind {
    std::string                                                                                               name;
    // The fixture is passed as TweenStepTest&, through which a lambda in the derived test class
    // cannot reach protected members; that is why pointsOf is public.
    std::function<std::shared_ptr<ArcTween>(TweenStepTest&, std::shared_ptr<ArcSprite>, const TweenOptions&)> make;
};

TEST_F(TweenStepTest, AStepWhoseUpdateCallbackDropsTheTweenEndsOnAWholeTween) {
    using S = std::shared_ptr<ArcSprite>;
    using O = const TweenOptions&;
    const std::vector<Kind> kinds = {
        {"angle", [](TweenStepTest&, S s, O o) { return ArcTween::angle(s, 0, 90, 1, o); }},
        {"color", [](TweenStepTest&, S s, O o) { return ArcTween::color(s, 1, 0xff000000, 0xffffffff, o); }},
        {"var",
         [](TweenStepTest&, S s, O o) {
             return ArcTween::tween(s, lang::Dynamic::makeRecord({{"x", 100.0}}), 1, o);
         }},
        {"linear motion", [](TweenStepTest&, S s, O o) { return ArcTween::linearMotion(s, 0, 0, 10, 10, 1, true, o); }},
        {"quad motion",
         [](TweenStepTest&, S s, O o) { return ArcTween::quadMotion(s, 0, 0, 5, 10, 10, 0, 1, true, o); }},
        {"cubic motion",
         [](TweenStepTest&, S s, O o) { return ArcTween::cubicMotion(s, 0, 0, 3, 9, 6, 9, 10, 0, 1, o); }},
        {"circular motion",
         [](TweenStepTest&, S s, O o) { return ArcTween::circularMotion(s, 0, 0, 10, 0, true, 1, true, o); }},
        {"linear path",
         [](TweenStepTest& t, S s, O o) {
             return ArcTween::linearPath(s, t.pointsOf({{0, 0}, {10, 0}, {10, 10}}), 1, true, o);
         }},
        {"quad path",
         [](TweenStepTest& t, S s, O o) {
             return ArcTween::quadPath(s, t.pointsOf({{0, 0}, {5, 10}, {10, 0}}), 1, true, o);
         }},
    };
    for (const Kind& kind : kinds) {
        const auto dropper = lang::detached([this](ArcTween*) { holder = nullptr; });
        holder = kind.make(*this, sprite(), TweenOptions{.onUpdate = dropper});
        // Without this the manager would keep a reference and the callback would not drop the last
        // one.
        manager->remove(holder, false);
        std::weak_ptr<ArcTween> watched = holder;
        // The call needs a plain pointer because holder becomes null while update is running.
        // After update returns the pointer dangles, so only watched is asked.
        ArcTween* const         tween = holder.get();
        // A quarter of the one-second duration, so this is a step in the middle of the tween and
        // not its last.
        tween->update(0.25);
        EXPECT_EQ(holder, nullptr) << kind.name << ": the callback ran";
        EXPECT_TRUE(watched.expired()) << kind.name << ": the dropped tween goes once its step returns";
    }
}

}  // namespace
}  // namespace arc
