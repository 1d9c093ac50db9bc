#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "support/EngineFixture.h"

// The game's rules depend on the order in which a query reports its pairs, repeats included. These tests run the
// quad tree against a plain model of its filing and testing rules over crowded scenes, so any change of structure
// that reorders, drops or adds a callback fails here.

namespace arc {
namespace {

using Process = std::function<bool(ArcObject*, ArcObject*)>;
using Notify = std::function<void(ArcObject*, ArcObject*)>;

/// A straightforward tree with plain vectors: nodes are divided to a minimum side, objects are filed into every
/// quadrant they overlap (a node lying inside an object keeps it for all its descendants), and each node tests its
/// list A against the rest of A (or all of B), then recurses north-west, north-east, south-east, south-west.
class ModelTree {
public:
    ModelTree(double x, double y, double width, double height, int divisions)
        : _min(std::max(1, static_cast<int>(std::floor((width + height) / (2.0 * divisions))))),
          _root(std::make_unique<Node>(x, y, width, height, _min, nullptr)) {}

    bool run(ArcBasic* one, ArcBasic* two, const Notify& notify, const Process& process) {
        add(one, 0);
        if (two) add(two, 1);
        _both = two != nullptr;
        _notify = notify;
        _process = process;
        return execute(*_root);
    }

private:
    struct Node {
        Node(double x, double y, double w, double h, int min, const Node* parent)
            : l(x),
              t(y),
              r(x + w),
              b(y + h),
              mx(x + w * 0.5),
              my(y + h * 0.5),
              hw(w * 0.5),
              hh(h * 0.5),
              canSubdivide(w > min || h > min) {
            if (parent) lists[0] = parent->lists[0], lists[1] = parent->lists[1];
        }
        double                  l, t, r, b, mx, my, hw, hh;
        bool                    canSubdivide;
        std::vector<ArcObject*> lists[2];
        std::unique_ptr<Node>   kids[4];  // north-west, north-east, south-east, south-west
    };
    struct Box {
        double l, t, r, b;
    };

    void add(ArcBasic* value, int list) {
        if (ArcGroupBase* group = ArcGroupBase::resolveGroup(value)) {
            int length = group->length;
            for (int i = 0; i < length; ++i) {
                auto member = group->memberAt(i);
                if (member && member->get_exists()) add(member.get(), list);
            }
            return;
        }
        auto* object = dynamic_cast<ArcObject*>(value);
        if (!object || !object->get_exists() || object->get_allowCollisions() == 0) return;
        Box box{object->get_x(), object->get_y(), object->get_x() + object->get_width(),
                object->get_y() + object->get_height()};
        file(*_root, object, box, list);
    }

    void child(Node& node, int k, ArcObject* object, const Box& box, int list) {
        const double xs[4] = {node.l, node.mx, node.mx, node.l};
        const double ys[4] = {node.t, node.t, node.my, node.my};
        if (!node.kids[k]) node.kids[k] = std::make_unique<Node>(xs[k], ys[k], node.hw, node.hh, _min, &node);
        file(*node.kids[k], object, box, list);
    }

    void file(Node& n, ArcObject* object, const Box& o, int list) {
        if (!n.canSubdivide || (n.l >= o.l && o.r >= n.r && n.t >= o.t && o.b >= n.b)) {
            keep(n, object, list);
            return;
        }
        if (o.l > n.l && n.mx > o.r) {
            if (o.t > n.t && n.my > o.b) return child(n, 0, object, o, list);
            if (o.t > n.my && n.b > o.b) return child(n, 3, object, o, list);
        }
        if (o.l > n.mx && n.r > o.r) {
            if (o.t > n.t && n.my > o.b) return child(n, 1, object, o, list);
            if (o.t > n.my && n.b > o.b) return child(n, 2, object, o, list);
        }
        if (o.r > n.l && n.mx > o.l && o.b > n.t && n.my > o.t) child(n, 0, object, o, list);
        if (o.r > n.mx && n.r > o.l && o.b > n.t && n.my > o.t) child(n, 1, object, o, list);
        if (o.r > n.mx && n.r > o.l && o.b > n.my && n.b > o.t) child(n, 2, object, o, list);
        if (o.r > n.l && n.mx > o.l && o.b > n.my && n.b > o.t) child(n, 3, object, o, list);
    }

    static void keep(Node& node, ArcObject* object, int list) {
        node.lists[list].push_back(object);
        if (!node.canSubdivide) return;
        for (auto& kid : node.kids) {
            if (kid) keep(*kid, object, list);
        }
    }

    static bool takesPart(const ArcObject& object) { return object.get_exists() && object.get_allowCollisions() > 0; }
    static Box  hull(const ArcObject& o) {
         double x = std::min(o.get_x(), o.last->get_x()), y = std::min(o.get_y(), o.last->get_y());
         return {x, y, x + (o.get_width() + std::abs(o.get_x() - o.last->get_x())),
                 y + (o.get_height() + std::abs(o.get_y() - o.last->get_y()))};
    }

    bool execute(Node& node) {
        bool                           result = false;
        const std::vector<ArcObject*>& a = node.lists[0];
        for (size_t i = 0; i < a.size(); ++i) {
            const std::vector<ArcObject*>& others = _both ? node.lists[1] : a;
            size_t                         from = _both ? 0 : i + 1;
            if (from >= others.size() || !takesPart(*a[i])) continue;
            const Box h = hull(*a[i]);
            for (size_t j = from; j < others.size(); ++j) {
                ArcObject* other = others[j];
                if (other == a[i] || !takesPart(*other)) continue;
                const Box c = hull(*other);
                if (h.r > c.l && c.r > h.l && h.b > c.t && c.b > h.t && (!_process || _process(a[i], other))) {
                    result = true;
                    if (_notify) _notify(a[i], other);
                }
            }
        }
        for (auto& kid : node.kids) {
            if (kid && execute(*kid)) result = true;
        }
        return result;
    }

    int                   _min;
    std::unique_ptr<Node> _root;
    bool                  _both = false;
    Notify                _notify;
    Process               _process;
};

/// One crowded scene: objects of many sizes (a few larger than a leaf, some across the world's border), moving,
/// some that take no part, in a group with a nested group; built the same way from a seed. Each object moved up to
/// `motion` along each axis in the latest update.
struct Scene {
    Scene(unsigned seed, int count, double motion) {
        std::mt19937                           random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        auto                                   nested = lang::make<ArcGroup>();
        for (int i = 0; i < count; ++i) {
            double w = i % 37 == 0 ? 60 + 140 * unit(random) : 4 + 28 * unit(random);
            double h = i % 41 == 0 ? 50 + 90 * unit(random) : 4 + 28 * unit(random);
            double x = -40 + 490 * unit(random), y = -40 + 310 * unit(random);
            auto   object = lang::make<ArcObject>(x, y, w, h);
            object->last->set(x - motion + 2 * motion * unit(random), y - motion + 2 * motion * unit(random));
            object->velocity->set(-60 + 120 * unit(random), -60 + 120 * unit(random));
            object->set_immovable(i % 23 == 0);
            if (i % 53 == 0) object->set_exists(false);
            if (i % 59 == 0) object->set_allowCollisions(0);
            objects.push_back(object);
            (i % 11 == 0 ? nested : (i % 3 == 0 ? second : first))->add(object);
            // Some objects are filed twice: in the nested group too, so in list A twice or in both lists.
            if (i % 13 == 0 && i % 11 != 0) nested->add(object);
        }
        first->add(nested);
    }
    ~Scene() {
        first->destroy();
        second->destroy();
    }
    int indexOf(const ArcObject* object) const {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].get() == object) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<std::shared_ptr<ArcObject>> objects;
    std::shared_ptr<ArcGroup>               first = lang::make<ArcGroup>();
    std::shared_ptr<ArcGroup>               second = lang::make<ArcGroup>();
};

struct Outcome {
    bool                result = false;
    std::vector<int>    calls;  // process and notify calls, as object indices, in order; notify marked by +100000
    std::vector<double> positions;
    std::vector<double> velocities;
    std::vector<int>    touching;
    bool                operator==(const Outcome&) const = default;
};

/// What a query leaves on its objects: where they are, how fast they go and which sides they touched.
void recordObjects(const std::vector<std::shared_ptr<ArcObject>>& objects, Outcome& outcome) {
    for (auto& object : objects) {
        outcome.positions.push_back(object->get_x());
        outcome.positions.push_back(object->get_y());
        outcome.velocities.push_back(object->velocity->get_x());
        outcome.velocities.push_back(object->velocity->get_y());
        outcome.touching.push_back(object->touching);
    }
}

// COLLIDE hands separate over as a callback of its own; SEPARATE passes `ArcObject::separate` itself, as
// `ArcG::collide` does, which the query may run on its own path.
enum class Kind { OVERLAP, COLLIDE, SEPARATE, TWO_LISTS_SEPARATE, TWO_LISTS_REJECTING, CALLBACKS_THAT_CHANGE_OTHERS };

/// Runs one kind of query on a fresh scene, through the engine or through the model.
Outcome runQuery(Kind kind, unsigned seed, int count, double motion, bool useModel) {
    Scene   scene(seed, count, motion);
    Outcome outcome;
    auto    record = [&](int marker, ArcObject* one, ArcObject* two) {
        outcome.calls.push_back(marker + scene.indexOf(one));
        outcome.calls.push_back(marker + scene.indexOf(two));
    };
    Notify    notify = [&](ArcObject* one, ArcObject* two) { record(100000, one, two); };
    Process   process;
    ArcBasic* one = scene.first.get();
    ArcBasic* two = nullptr;
    switch (kind) {
        case Kind::OVERLAP:
            break;
        case Kind::COLLIDE:
            process = [&](ArcObject* a, ArcObject* b) {
                record(0, a, b);
                return ArcObject::separate(a, b);
            };
            break;
        case Kind::TWO_LISTS_SEPARATE:
            two = scene.second.get();
            [[fallthrough]];
        case Kind::SEPARATE:
            process = ArcObject::separate;
            break;
        case Kind::TWO_LISTS_REJECTING:
            two = scene.second.get();
            process = [&](ArcObject* a, ArcObject* b) {
                record(0, a, b);
                return (scene.indexOf(a) + scene.indexOf(b)) % 3 != 0 && ArcObject::separate(a, b);
            };
            break;
        case Kind::CALLBACKS_THAT_CHANGE_OTHERS:
            // A notify that kills one partner, switches collisions off on another and moves an unrelated object
            // into the crowd: later tests see those changes.
            notify = [&](ArcObject* a, ArcObject* b) {
                record(100000, a, b);
                int index = scene.indexOf(b);
                if (index % 4 == 0) b->set_exists(false);
                if (index % 4 == 1) a->set_allowCollisions(0);
                auto& third = scene.objects[(index * 7 + 3) % scene.objects.size()];
                third->set_x(third->get_x() + 9);
                third->last->set_y(third->last->get_y() - 5);
            };
            break;
    }
    if (useModel) {
        ModelTree model(ArcG::worldBounds->x, ArcG::worldBounds->y, ArcG::worldBounds->width, ArcG::worldBounds->height,
                        ArcG::worldDivisions);
        outcome.result = model.run(one, two, notify, process);
    } else {
        outcome.result = ArcG::overlap(one, two, lang::detached(notify), lang::detached(process));
    }
    recordObjects(scene.objects, outcome);
    return outcome;
}

/// Where two sequences part, or -1 when they are equal.
template <class T>
long firstDifference(const std::vector<T>& one, const std::vector<T>& two) {
    auto [a, b] = std::mismatch(one.begin(), one.end(), two.begin(), two.end());
    return a == one.end() && b == two.end() ? -1 : static_cast<long>(a - one.begin());
}

class QuadTreeOrderTest : public test::EngineFixture {};

TEST_F(QuadTreeOrderTest, CrowdedQueriesReportTheModelsPairsInItsOrder) {
    struct Case {
        Kind        kind;
        double      x, y, w, h;
        int         divisions;
        const char* name;
        double      motion = 24;
    };
    const Case cases[] = {
        {Kind::OVERLAP, -10, -10, 436, 260, 6, "overlap, start-up world"},
        {Kind::COLLIDE, -10, -10, 436, 260, 6, "collide, start-up world"},
        {Kind::SEPARATE, -10, -10, 436, 260, 6, "separate itself, start-up world"},
        {Kind::TWO_LISTS_SEPARATE, -10, -10, 436, 260, 6, "separate itself, two lists"},
        {Kind::SEPARATE, 0, 0, 416, 240, 40, "separate itself, deep tree"},
        // Slow objects: most pairs that meet are too deep to separate, the rest are pushed apart edge to edge.
        {Kind::SEPARATE, -10, -10, 436, 260, 6, "separate itself, slow objects", 1.5},
        {Kind::COLLIDE, -10, -10, 436, 260, 6, "collide, slow objects", 1.5},
        {Kind::TWO_LISTS_REJECTING, -10, -10, 436, 260, 6, "two lists, some rejected"},
        {Kind::CALLBACKS_THAT_CHANGE_OTHERS, -10, -10, 436, 260, 6, "callbacks change other objects"},
        {Kind::COLLIDE, 0, 0, 416, 240, 1, "one node"},
        {Kind::COLLIDE, 0, 0, 416, 240, 40, "deep tree"},
        {Kind::TWO_LISTS_REJECTING, 3, 7, 300, 180, 13, "odd world"},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u}) {
            ArcG::worldBounds->set(c.x, c.y, c.w, c.h);
            ArcG::worldDivisions = c.divisions;
            Outcome expected = runQuery(c.kind, seed, 400, c.motion, true);
            Outcome actual = runQuery(c.kind, seed, 400, c.motion, false);
            ASSERT_GT(expected.calls.size(), 40u) << c.name;  // the scene is crowded enough to mean something
            EXPECT_EQ(actual.result, expected.result) << c.name << " seed " << seed;
            EXPECT_EQ(firstDifference(actual.calls, expected.calls), -1) << c.name << " seed " << seed;
            EXPECT_EQ(firstDifference(actual.positions, expected.positions), -1) << c.name << " seed " << seed;
            EXPECT_EQ(firstDifference(actual.velocities, expected.velocities), -1) << c.name << " seed " << seed;
            EXPECT_EQ(firstDifference(actual.touching, expected.touching), -1) << c.name << " seed " << seed;
        }
    }
}

/// One object of a pair: where it is, where it was at the start of the update, its size and its collision sides.
struct Body {
    double x, y, lastX, lastY, w, h;
    int    allow = ArcObject::ANY;
    bool   immovable = false;
};

/// A pair through `ArcG::collide`, or straight through `separate` when their swept hulls meet.
Outcome collidePair(const Body& first, const Body& second, bool direct) {
    std::vector<std::shared_ptr<ArcObject>> objects;
    auto                                    group = lang::make<ArcGroup>();
    for (const Body& body : {first, second}) {
        auto object = lang::make<ArcObject>(body.x, body.y, body.w, body.h);
        object->last->set(body.lastX, body.lastY);
        object->velocity->set(body.x - body.lastX, body.y - body.lastY);
        object->set_allowCollisions(body.allow);
        object->set_immovable(body.immovable);
        objects.push_back(object);
        group->add(object);
    }
    Outcome outcome;
    auto    notify = [&](ArcObject* one, ArcObject* two) {
        outcome.calls.push_back(one == objects[0].get() ? 0 : 1);
        outcome.calls.push_back(two == objects[0].get() ? 0 : 1);
    };
    if (direct) {
        auto hull = [](const ArcObject& o) {
            double x = std::min(o.get_x(), o.last->get_x()), y = std::min(o.get_y(), o.last->get_y());
            return std::array<double, 4>{x, y, x + (o.get_width() + std::abs(o.get_x() - o.last->get_x())),
                                         y + (o.get_height() + std::abs(o.get_y() - o.last->get_y()))};
        };
        auto one = hull(*objects[0]), two = hull(*objects[1]);
        if (one[2] > two[0] && two[2] > one[0] && one[3] > two[1] && two[3] > one[1] &&
            ArcObject::separate(objects[0].get(), objects[1].get())) {
            outcome.result = true;
            notify(objects[0].get(), objects[1].get());
        }
    } else {
        outcome.result = ArcG::collide(group.get(), nullptr, lang::detached(notify));
    }
    recordObjects(objects, outcome);
    group->destroy();
    return outcome;
}

TEST_F(QuadTreeOrderTest, PairsOnTheEdgeOfContactCollideAsSeparateDecides) {
    // Whatever the query skips must be a pair that `separate` would leave alone: not even a touching flag may differ.
    const double tenth = 0.1, fifth = 0.2, sum = tenth + fifth;  // sum is 0.30000000000000004
    struct Case {
        Body        first, second;
        const char* name;
    };
    const Case cases[] = {
        {{0, 0, 1, 0, 10, 10}, {10, 0, 12, 0, 10, 10}, "edge to edge along x, depth 0: touching only"},
        {{0, 0, 0, 1, 10, 10}, {0, 10, 0, 12, 10, 10}, "edge to edge along y, depth 0: touching only"},
        {{0, 0, -1, 0, 10, 10}, {5, 0, 5, 0, 10, 10}, "depth exactly the movements plus the bias"},
        {{0, 0, -1, 0, 10, 10}, {5 - 1e-12, 0, 5 - 1e-12, 0, 10, 10}, "depth just past the movements plus the bias"},
        {{0, 0, 0, -1, 10, 10}, {0, 5, 0, 5, 10, 10}, "depth along y exactly at the bound"},
        {{tenth, 0, -fifth, 0, fifth, 1}, {0.3, 0, 0.3, 0, 1, 1}, "hulls meet by less than a float's rounding"},
        {{tenth, 0, 0, 0, fifth, 1}, {sum, 0, sum, 0, 1, 1}, "box ends exactly where the other begins"},
        {{1e7 + 0.25, 0, 1e7 - 0.5, 0, 16, 16}, {1e7 + 16.125, 0, 1e7 + 16.5, 0, 16, 16}, "far from the origin"},
        {{0, 0, -1, 0, 10, 10}, {10, 0, 10, 0, 10, 10}, "hulls share only an edge"},
        {{0, 0, -1, 0, 10, 10, ArcObject::LEFT}, {8, 0, 8, 0, 10, 10}, "the side that meets does not collide"},
        {{0, 0, -1, 0, 10, 10, ArcObject::ANY, true}, {8, 0, 8, 0, 10, 10, ArcObject::ANY, true}, "both immovable"},
        {{0, 0, -1, -1, 10, 10}, {9, 9, 9.5, 9.5, 10, 10}, "corner to corner, both axes"},
        {{0, 0, -1e-300, 0, 10, 10}, {10 - 1e-300, 0, 10, 0, 10, 10}, "movements below rounding"},
    };
    ArcG::worldBounds->set(-100, -100, 2e7, 2e7);
    ArcG::worldDivisions = 1;
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            const Body& one = swapped ? c.second : c.first;
            const Body& two = swapped ? c.first : c.second;
            Outcome     expected = collidePair(one, two, true);
            Outcome     actual = collidePair(one, two, false);
            EXPECT_EQ(actual, expected) << c.name << (swapped ? ", swapped" : "");
        }
    }
}

}  // namespace
}  // namespace arc
