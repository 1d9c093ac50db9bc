/*
 * Finds overlapping pairs without testing every object against every other. A root from recycle
 * leases a Query, load files the objects down the tree as indices into that query's entries,
 * execute tests the pairs within each node, and destroy returns nodes and query to their pools.
 * Child nodes borrow the root's query, so the root must outlive their use of it. Since each root
 * has its own query, a callback can start another one while this one runs.
 */
#include "arc/system/ArcQuadTree.h"

#include <algorithm>
#include <cstdint>

#include "arc/ArcObject.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Num.h"

namespace arc {
namespace {

double magnitude(double delta) {
    return delta > 0 ? delta : -delta;
}

/// The object behind a group member or query argument, without a cast through the type system: every kind but a
/// plain basic and a group is an object (a sprite group that holds no group is still a sprite).
ArcObject* asObject(ArcBasic* value) {
    // The cast is unchecked, so a value carrying one of these three tags must really derive from
    // ArcObject. Groups and plain basics give null.
    switch (value->arcType) {
        case ArcType::OBJECT:
        case ArcType::TILEMAP:
        case ArcType::SPRITEGROUP:
            return static_cast<ArcObject*>(value);
        default:
            return nullptr;
    }
}

}  // namespace

/// One query's state. Every filed object has one entry, however often it is filed; its swept hull and whether it
/// takes part are read once, and read again only after a callback may have changed them. A callback may change
/// its own two objects in any way, so their entries go stale after every call; when it changed any other object
/// (seen by `objectChanges`) every entry goes stale. `separate` changes only its two objects.
struct ArcQuadTree::Query {
    struct Entry {
        double     left, top, right, bottom;
        ArcObject* object;
        unsigned   stamp;
        bool       takesPart;
    };

    int                min = 1;
    int                list = A_LIST;
    bool               useBothLists = false;
    // Index of the object being filed; add sets it and addToList copies it into the nodes, so it
    // must not change while addObject descends.
    int                entry = -1;
    double             objectLeftEdge = 0, objectTopEdge = 0, objectRightEdge = 0, objectBottomEdge = 0;
    ProcessCallback    processingCallback;
    NotifyCallback     notifyCallback;
    // True when the process callback is ArcObject::separate itself, which process may then call
    // directly.
    bool               processSeparates = false;
    std::vector<Entry> entries;
    /// An entry is fresh while its stamp equals this.
    unsigned epoch = 1;
    /// Open-addressed index from object to entry; the size is a power of two, at least twice the entries.
    std::vector<ArcObject*> keys;
    // A slot means something only where its key is set, so clear resets the keys alone.
    std::vector<int>        slots;

    // The hull spans the last and the present position. An object 16 wide that moved from x = 4 to
    // x = 10 gets left 4 and right 4 + (16 + 6) = 26.
    void refresh(Entry& entry) const {
        const ArcObject& object = *entry.object;
        const double     x = object.get_x(), y = object.get_y();
        const double     lastX = object.last->get_x(), lastY = object.last->get_y();
        entry.left = x < lastX ? x : lastX;
        entry.top = y < lastY ? y : lastY;
        entry.right = entry.left + (object.get_width() + magnitude(x - lastX));
        entry.bottom = entry.top + (object.get_height() + magnitude(y - lastY));
        entry.takesPart = object.get_exists() && object.get_allowCollisions() > 0;
        entry.stamp = epoch;
    }
    // Rereads the object only when its entry is stale. The reference holds until entryFor adds an
    // entry, which may move the vector's storage.
    Entry& fresh(int index) {
        Entry& entry = entries[index];
        if (entry.stamp != epoch) refresh(entry);
        return entry;
    }

    // Aligned addresses agree in their lowest bits, so the address is multiplied and the upper
    // half of the product used. The mask needs a table whose size is a power of two and not 0;
    // entryFor grows the table before calling this.
    size_t slotOf(const ArcObject* object) const {
        auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(hash >> 32) & (keys.size() - 1);
    }
    // For rebuilding the table: it does not look for the object first, so the object must not be
    // in the table yet.
    void place(ArcObject* object, int index) {
        size_t slot = slotOf(object);
        while (keys[slot]) slot = (slot + 1) & (keys.size() - 1);
        keys[slot] = object;
        slots[slot] = index;
    }
    int entryFor(ArcObject* object) {
        // Keeps the table at most half full, so each probe ends at an empty slot. It starts at 64
        // slots and doubles to 128 once 32 entries exist, as (32 + 1) * 2 exceeds 64. Growing
        // changes the mask, so every object is placed again.
        if ((entries.size() + 1) * 2 > keys.size()) {
            size_t size = std::max<size_t>(64, keys.size() * 2);
            keys.assign(size, nullptr);
            slots.assign(size, -1);
            for (size_t i = 0; i < entries.size(); ++i) place(entries[i].object, static_cast<int>(i));
        }
        size_t slot = slotOf(object);
        for (; keys[slot]; slot = (slot + 1) & (keys.size() - 1)) {
            if (keys[slot] == object) return slots[slot];
        }
        int index = static_cast<int>(entries.size());
        keys[slot] = object;
        slots[slot] = index;
        entries.push_back(Entry{0, 0, 0, 0, object, 0, false});
        refresh(entries.back());
        return index;
    }

    bool process(int one, int two) {
        ArcObject* first = entries[one].object;
        ArcObject* second = entries[two].object;
        // A tile map's separation may run its tiles' callbacks.
        if (processSeparates && first->arcType != ArcType::TILEMAP && second->arcType != ArcType::TILEMAP) {
            // Skips the std::function call and the change counter; only the two entries need
            // rereading.
            bool separated = ArcObject::separate(first, second);
            entries[one].stamp = entries[two].stamp = epoch - 1;
            return separated;
        }
        const unsigned long before = objectChanges;
        bool                accepted = processingCallback(first, second);
        afterCallback(one, two, before);
        return accepted;
    }
    void notify(int one, int two) {
        const unsigned long before = objectChanges;
        notifyCallback(entries[one].object, entries[two].object);
        afterCallback(one, two, before);
    }
    void afterCallback(int one, int two, unsigned long before) {
        // An unchanged counter limits the damage to the pair, and a stamp of epoch - 1 marks both
        // entries stale. Otherwise raising the epoch makes every entry stale at once without
        // visiting any.
        if (objectChanges == before) {
            entries[one].stamp = entries[two].stamp = epoch - 1;
        } else {
            ++epoch;
        }
    }

    // The vectors keep their storage for the next lease, and dropping the callbacks frees whatever
    // they captured. The minimum, list and useBothLists stay, since reset, add and load set them
    // anew.
    void clear() {
        if (!entries.empty()) std::fill(keys.begin(), keys.end(), nullptr);
        entries.clear();
        processingCallback = nullptr;
        notifyCallback = nullptr;
        processSeparates = false;
        epoch = 1;
    }

    /// Queries not running now, so that one in steady state allocates nothing.
    static std::vector<std::unique_ptr<Query>>& pool() {
        static std::vector<std::unique_ptr<Query>> queries;
        return queries;
    }
    // The caller owns the returned pointer and must hand it to giveBack or delete it. The pool is
    // empty at first and whenever all queries are in use, as with nested ones; a new query is then
    // made.
    static Query* lease() {
        auto& queries = pool();
        if (queries.empty()) return new Query();
        Query* query = queries.back().release();
        queries.pop_back();
        return query;
    }
    static void giveBack(Query* query) {
        query->clear();
        pool().emplace_back(query);
    }
};

std::shared_ptr<ArcQuadTree> ArcQuadTree::recycle(double x, double y, double width, double height,
                                                  ArcQuadTree* parent) {
    if (!_cachedTreesHead) return make<ArcQuadTree>(x, y, width, height, parent);
    std::shared_ptr<ArcQuadTree> node = _cachedTreesHead;
    _cachedTreesHead = node->next;
    // Without this cut the node in use would keep the rest of the free list alive through its
    // link.
    node->next = nullptr;
    --_NUM_CACHED_QUAD_TREES;
    node->reset(x, y, width, height, parent);
    return node;
}

void ArcQuadTree::clearCache() {
    // Nodes are unlinked one at a time; dropping the head alone would destroy the chain
    // recursively, one stack level per node.
    while (_cachedTreesHead) {
        std::shared_ptr<ArcQuadTree> node = _cachedTreesHead;
        _cachedTreesHead = node->next;
        node->next = nullptr;
    }
    _NUM_CACHED_QUAD_TREES = 0;
}

ArcQuadTree::~ArcQuadTree() {
    // A root dropped without `destroy` still holds its lease; the pool may be gone at exit, so it is not given back.
    if (_ownsQuery) delete _query;
}

void ArcQuadTree::construct(double x, double y, double width, double height, ArcQuadTree* parent) {
    ArcRect::construct(x, y, width, height);
    reset(x, y, width, height, parent);
}

void ArcQuadTree::reset(double x, double y, double width, double height, ArcQuadTree* parent) {
    exists = true;
    set(x, y, width, height);
    // A root that is reset while it still holds a query returns it before leasing the next, so
    // none is lost.
    if (_ownsQuery) Query::giveBack(_query);
    _ownsQuery = !parent;
    _query = parent ? parent->_query : Query::lease();
    if (parent) {
        // These are copies: a new child starts with the objects that cover its parent, and those
        // filed later reach it through addToList.
        _listA = parent->_listA;
        _listB = parent->_listB;
    } else {
        _listA.clear();
        _listB.clear();
        // At least 1: a minimum of 0 (tiny world, no divisions) would let nodes halve without end.
        _query->min = std::max(1, num::floorInt((width + height) / (2.0 * divisions)));
    }
    // One side above the minimum is enough. For a 640 x 480 root with 6 divisions the minimum is
    // floor(1120 / 12) = 93, so nodes of 160 x 120 still divide and those of 80 x 60 do not.
    _canSubdivide = width > _query->min || height > _query->min;
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

void ArcQuadTree::load(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2, NotifyCallback notifyCallback,
                       ProcessCallback processCallback) {
    add(objectOrGroup1, A_LIST);
    if (objectOrGroup2) {
        add(objectOrGroup2, B_LIST);
        _query->useBothLists = true;
    } else {
        _query->useBothLists = false;
    }
    using Separate = bool (*)(ArcObject*, ArcObject*);
    // target gives a pointer only when the function holds a plain function pointer of this type; a
    // lambda around separate takes the general path. It must be read before processCallback is
    // moved from below.
    const Separate* target = processCallback ? processCallback.target<Separate>() : nullptr;
    _query->processSeparates = target && *target == &ArcObject::separate;
    _query->notifyCallback = std::move(notifyCallback);
    _query->processingCallback = std::move(processCallback);
}

int ArcQuadTree::get_min() const {
    // A destroyed node has no query and reports 1.
    return _query ? _query->min : 1;
}

void ArcQuadTree::add(ArcBasic* objectOrGroup, int list) {
    if (!objectOrGroup) return;
    _query->list = list;
    // Groups are walked recursively and never filed themselves. The length is read once, and
    // missing or non-existing members are skipped.
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        int length = group->length;
        for (int i = 0; i < length; ++i) {
            std::shared_ptr<ArcBasic> member = group->memberAt(i);
            if (!member || !member->get_exists()) continue;
            if (ArcGroupBase::resolveGroup(member.get())) {
                add(member.get(), list);
            } else if (ArcObject* object = asObject(member.get())) {
                // A plain basic has no box and takes no part.
                add(object, list);
            }
        }
        return;
    }
    ArcObject* object = asObject(objectOrGroup);
    if (!object || !object->get_exists() || object->get_allowCollisions() == 0) return;
    Query& query = *_query;
    // An object filed again, through a second group or in both lists, gets the same index back.
    query.entry = query.entryFor(object);
    // Filing goes by the present box; the swept hull comes in later, when pairs are tested.
    query.objectLeftEdge = object->get_x();
    query.objectTopEdge = object->get_y();
    query.objectRightEdge = object->get_x() + object->get_width();
    query.objectBottomEdge = object->get_y() + object->get_height();
    addObject();
}

void ArcQuadTree::fileInto(std::shared_ptr<ArcQuadTree>& child, double x, double y) {
    // The child is made only now, with half the parent's size on each side, and goes on dividing
    // by itself.
    if (!child) child = recycle(x, y, _halfWidth, _halfHeight, this);
    child->addObject();
}

void ArcQuadTree::addObject() {
    const Query& query = *_query;
    const double oL = query.objectLeftEdge, oT = query.objectTopEdge;
    const double oR = query.objectRightEdge, oB = query.objectBottomEdge;
    // The object stays here when the node is at its smallest or lies wholly inside the object, as
    // dividing further would separate nothing.
    if (!_canSubdivide || (_leftEdge >= oL && oR >= _rightEdge && _topEdge >= oT && oB >= _bottomEdge)) {
        addToList();
        return;
    }
    // Quick path for an object strictly inside one quadrant. In a node from 0 to 100, one at x 10
    // to 30 and y 10 to 30 goes north-west and the other quadrants are not looked at.
    if (oL > _leftEdge && _midpointX > oR) {
        if (oT > _topEdge && _midpointY > oB) {
            fileInto(_northWestTree, _leftEdge, _topEdge);
            return;
        }
        if (oT > _midpointY && _bottomEdge > oB) {
            fileInto(_southWestTree, _leftEdge, _midpointY);
            return;
        }
    }
    if (oL > _midpointX && _rightEdge > oR) {
        if (oT > _topEdge && _midpointY > oB) {
            fileInto(_northEastTree, _midpointX, _topEdge);
            return;
        }
        if (oT > _midpointY && _bottomEdge > oB) {
            fileInto(_southEastTree, _midpointX, _midpointY);
            return;
        }
    }
    // Objects on a midline or an outer edge are filed in each quadrant they overlap: in the same
    // node, x 40 to 60 and y 10 to 20 goes both north-west and north-east. One that overlaps no
    // quadrant is filed nowhere and meets nothing.
    if (oR > _leftEdge && _midpointX > oL && oB > _topEdge && _midpointY > oT) {
        fileInto(_northWestTree, _leftEdge, _topEdge);
    }
    if (oR > _midpointX && _rightEdge > oL && oB > _topEdge && _midpointY > oT) {
        fileInto(_northEastTree, _midpointX, _topEdge);
    }
    if (oR > _midpointX && _rightEdge > oL && oB > _midpointY && _bottomEdge > oT) {
        fileInto(_southEastTree, _midpointX, _midpointY);
    }
    if (oR > _leftEdge && _midpointX > oL && oB > _midpointY && _bottomEdge > oT) {
        fileInto(_southWestTree, _leftEdge, _midpointY);
    }
}

void ArcQuadTree::addToList() {
    (_query->list == A_LIST ? _listA : _listB).push_back(_query->entry);
    if (!_canSubdivide) return;
    // An object covering this node also covers the children, so it joins their lists too and meets
    // what is filed there.
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child) child->addToList();
    }
}

// A pair that shares several nodes is tested in each of them. The result is collected without
// stopping early, so callbacks run for the remaining pairs and children after a hit.
bool ArcQuadTree::execute() {
    Query&                  query = *_query;
    bool                    result = false;
    const std::vector<int>& others = query.useBothLists ? _listB : _listA;
    for (size_t i = 0; i < _listA.size(); ++i) {
        // Each object meets the objects after it in a single list, or all of list B.
        size_t from = query.useBothLists ? 0 : i + 1;
        // In a single list of three, the first meets the second and third, the second meets the
        // third, and the last has no partner left. The size test comes first to spare a needless
        // reread.
        if (from >= others.size() || !query.fresh(_listA[i]).takesPart) continue;
        if (overlapNode(_listA[i], others, from)) result = true;
    }
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child && child->execute()) result = true;
    }
    return result;
}

bool ArcQuadTree::overlapNode(int self, const std::vector<int>& others, size_t from) {
    Query& query = *_query;
    // The object's hull is taken once for the whole pass, also when a callback moves it meanwhile.
    const Query::Entry hull = query.fresh(self);
    bool               result = false;
    for (size_t j = from; j < others.size(); ++j) {
        const int           index = others[j];
        // Partners, unlike the object itself, are reread when stale, so one that a callback moved
        // or removed is judged by its new state.
        const Query::Entry& check = query.fresh(index);
        // The same object can be in both lists, or twice in one, and must not collide with itself.
        if (!check.takesPart || check.object == hull.object) continue;
        // The comparisons are strict: hulls that only touch, one ending at 26 and the other
        // starting there, do not overlap.
        if (hull.right > check.left && check.right > hull.left && hull.bottom > check.top && check.bottom > hull.top) {
            // Without a process callback every overlapping pair is accepted; notify runs for
            // accepted pairs only.
            if (!query.processingCallback || query.process(self, index)) {
                result = true;
                if (query.notifyCallback) query.notify(self, index);
            }
        }
    }
    return result;
}

void ArcQuadTree::destroy() {
    // Children go first, because they point to the query that the root gives back below.
    _northWestTree = ArcDestroyUtil::destroy(_northWestTree);
    _northEastTree = ArcDestroyUtil::destroy(_northEastTree);
    _southWestTree = ArcDestroyUtil::destroy(_southWestTree);
    _southEastTree = ArcDestroyUtil::destroy(_southEastTree);
    _listA.clear();
    _listB.clear();
    if (_ownsQuery) Query::giveBack(_query);
    _ownsQuery = false;
    _query = nullptr;
    // A second destroy stops here; otherwise the node would enter the free list twice and be
    // handed out to two users.
    if (!exists) return;
    exists = false;
    next = _cachedTreesHead;
    _cachedTreesHead = self<ArcQuadTree>();
    ++_NUM_CACHED_QUAD_TREES;
    ArcRect::destroy();
}

}  // namespace arc
