#include "arc/collision/ArcQuadTree.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "arc/ArcObject.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcNewLife.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcSweptBox.h"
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
    switch (value->arcType) {
        case ArcType::OBJECT:
        case ArcType::TILEMAP:
        case ArcType::SPRITEGROUP:
            return static_cast<ArcObject*>(value);
        default:
            return nullptr;
    }
}

constexpr int PREFETCH_AHEAD = 8;

/// Asks for the lines of an object's box and flags ahead of their use.
void prefetchObject(const ArcBasic* value) {
    if (!value) return;
    const char* bytes = reinterpret_cast<const char*>(value);
    for (int offset = 0; offset < static_cast<int>(sizeof(ArcObject)); offset += 64) __builtin_prefetch(bytes + offset);
}

/// Asks for the line of an object's last position, once the object's own lines are likely in.
void prefetchLast(ArcBasic* value) {
    if (!value) return;
    if (const ArcObject* object = asObject(value); object && object->last) __builtin_prefetch(object->last);
}

}  // namespace

/// One query's state. Every filed object has one entry, however often it is filed; its swept hull, its box and
/// whether it takes part are read once, and read again only after a callback may have changed them. A callback may
/// change its own two objects in any way, so their entries go stale after every call; when it changed any other
/// object (seen by `ArcBasic::get_objectChanges`) every entry goes stale. `separate` changes only its two objects,
/// and only through the counted setters.
///
/// While a node tests its pairs, the query also holds that node's candidates (list B, or list A when there is no
/// B) position by position: their hulls and boxes in flat arrays, and a sieve of cells that finds the few positions
/// whose hulls may meet an object's hull in position order. A candidate that takes no part is in no cell and has a
/// hull that meets nothing; one whose entry went stale is offered to every object, and its entry is read again
/// exactly where it would have been read one candidate at a time.
///
/// A query runs inside a step (`ArcG::overlap` opens one), so no object it filed is freed before it ends, and one
/// that a call into user code (a callback, or the separation of a tile map, which runs its tiles' callbacks) takes
/// out of its group keeps its owner to the step's end, as a group's slot list keeps what it lets go of in a step. An
/// object destroyed meanwhile takes no further part: its entry meets nothing.
struct ArcQuadTree::Query {
    // What a node reads of every candidate comes first, within one line; the box only where hulls meet.
    struct Entry {
        // The query's step keeps every filed object to its end.
        ArcObject* object;
        unsigned   stamp;
        bool       takesPart;
        /// Not a tile map, whose separation runs its tiles' callbacks: `box` tells what `separate` would do.
        bool                       plain;
        double                     left, top, right, bottom;
        ArcSweptBox::PairedReaches box;
    };
    /// A candidate's hull as its entry stood when last read, small enough for a node's candidates to stay close. A
    /// position that is not stale has a fresh entry: whatever changes an entry makes its positions stale.
    struct Position {
        double left, top, right, bottom;
        int    index;
        bool   plain;
    };

    int                min = 1;
    int                list = A_LIST;
    bool               useBothLists = false;
    int                entry = -1;
    double             objectLeftEdge = 0, objectTopEdge = 0, objectRightEdge = 0, objectBottomEdge = 0;
    ProcessCallback    processingCallback;
    NotifyCallback     notifyCallback;
    bool               processSeparates = false;
    std::vector<Entry> entries;
    /// An entry is fresh while its stamp equals this.
    unsigned epoch = 1;
    /// Told apart from every other query run, also one nested in a callback.
    unsigned long serial = 0;
    // Numbers the queries of the whole run.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline unsigned long lastSerial = 0;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // the candidates of the node testing its pairs now, by position
    const std::vector<int>* candidates = nullptr;
    std::vector<Position>   positions;
    /// Where each entry stands among the candidates: its first position while `positionMark` equals `mark`, and
    /// from each position the next one of the same entry (-1 at the last).
    std::vector<int>      firstPosition;
    std::vector<unsigned> positionMark;
    std::vector<int>      nextPosition;
    unsigned              mark = 0;

    /// The node's sieve: its rectangle cut into columns and rows, and for each the candidate positions whose kept
    /// hulls reach into it, one bit a position; stale positions have a bit of their own. A hull can meet only hulls
    /// sharing a column and a row with it.
    struct Span {
        int left = 0, right = -1, top = 0, bottom = -1;
    };
    static constexpr int       MAX_CELLS = 64;
    double                     gridLeft = 0, gridTop = 0, columnScale = 1, rowScale = 1;
    int                        columns = 1, rows = 1;
    size_t                     words = 0;
    std::vector<std::uint64_t> columnBits, rowBits, staleBits;
    std::vector<Span>          spans;
    /// Counts positions made stale, so that a pass learns when to read its sieve again.
    unsigned long staleMarks = 0;

    void refresh(Entry& entry) const {
        const ArcObject& object = *entry.object;
        entry.stamp = epoch;
        if (object.isDestroyed()) {
            // Its last position went with it; it meets nothing from now on.
            entry.takesPart = false;
            return;
        }
        const double x = object.get_x(), y = object.get_y();
        const double lastX = object.last->get_x(), lastY = object.last->get_y();
        const double width = object.get_width(), height = object.get_height();
        entry.left = x < lastX ? x : lastX;
        entry.top = y < lastY ? y : lastY;
        entry.right = entry.left + (width + magnitude(x - lastX));
        entry.bottom = entry.top + (height + magnitude(y - lastY));
        entry.box = ArcSweptBox::paired(
            ArcSweptBox::reaches(ArcSweptBox{x, y, lastX, lastY, width, height, object.get_allowCollisions()}));
        entry.takesPart = object.get_exists() && object.get_allowCollisions() > 0;
    }
    Entry& fresh(int index) {
        Entry& entry = entries[index];
        if (entry.stamp != epoch) refresh(entry);
        return entry;
    }

    /// The object's entry, made on first meeting; the object carries the query's serial and its entry number.
    int entryFor(ArcObject* object) {
        if (object->_quadTreeQuery == serial) return object->_quadTreeEntry;
        int index = static_cast<int>(entries.size());
        object->_quadTreeQuery = serial;
        object->_quadTreeEntry = index;
        entries.push_back(Entry{object, 0, false, object->arcType != ArcType::TILEMAP, 0, 0, 0, 0, {}});
        refresh(entries.back());
        return index;
    }

    /// Takes the node's candidate list and reads each candidate's hull; the sieve's cells are about half a hull.
    void beginNode(const std::vector<int>& list, double nodeLeft, double nodeTop, double nodeWidth, double nodeHeight) {
        candidates = &list;
        const size_t count = list.size();
        positions.resize(count);
        spans.assign(count, Span{});
        nextPosition.resize(count);
        if (firstPosition.size() < entries.size()) {
            firstPosition.resize(entries.size());
            positionMark.resize(entries.size(), 0);
        }
        if (++mark == 0) {
            std::fill(positionMark.begin(), positionMark.end(), 0);
            mark = 1;
        }
        double widths = 0, heights = 0;
        int    sized = 0;
        for (size_t position = count; position-- > 0;) {
            // A node's entries lie scattered over the table: fetch a few ahead.
            if (position >= PREFETCH_AHEAD) __builtin_prefetch(&entries[list[position - PREFETCH_AHEAD]]);
            const int index = list[position];
            nextPosition[position] = positionMark[index] == mark ? firstPosition[index] : -1;
            firstPosition[index] = static_cast<int>(position);
            positionMark[index] = mark;
            const Entry& entry = fresh(index);
            const double width = entry.right - entry.left, height = entry.bottom - entry.top;
            // Also false for NaN and infinite sizes.
            if (entry.takesPart && width < nodeWidth && height < nodeHeight) {
                widths += width;
                heights += height;
                ++sized;
            }
        }
        words = (count + 63) / 64;
        columns = cellsAcross(nodeWidth, sized ? widths / sized : nodeWidth);
        rows = cellsAcross(nodeHeight, sized ? heights / sized : nodeHeight);
        gridLeft = nodeLeft;
        gridTop = nodeTop;
        columnScale = columns / nodeWidth;
        rowScale = rows / nodeHeight;
        columnBits.assign(static_cast<size_t>(columns) * words, 0);
        rowBits.assign(static_cast<size_t>(rows) * words, 0);
        staleBits.assign(words, 0);
        for (size_t position = 0; position < count; ++position) reload(position);
    }
    static int cellsAcross(double side, double hull) {
        const double cells = 2 * side / hull;
        return cells >= 2 ? (cells < MAX_CELLS ? static_cast<int>(cells) : MAX_CELLS) : 1;
    }
    /// The cells from `low` to `high` on one axis of the sieve. Below the first cell or above the last counts as
    /// that cell, and a NaN edge reaches to the end, so two hulls that meet always share a cell.
    static int cellOf(double value, double origin, double scale, int count, bool high) {
        const double cell = (value - origin) * scale;
        if (!(cell < count)) return high || cell >= count ? count - 1 : 0;
        return cell >= 1 ? static_cast<int>(cell) : 0;
    }
    Span spanOf(double left, double top, double right, double bottom) const {
        return Span{cellOf(left, gridLeft, columnScale, columns, false),
                    cellOf(right, gridLeft, columnScale, columns, true), cellOf(top, gridTop, rowScale, rows, false),
                    cellOf(bottom, gridTop, rowScale, rows, true)};
    }
    void setBits(size_t position, bool on) {
        const Span&         span = spans[position];
        const size_t        word = position >> 6;
        const std::uint64_t bit = std::uint64_t{1} << (position & 63);
        for (int column = span.left; column <= span.right; ++column) {
            std::uint64_t& bits = columnBits[static_cast<size_t>(column) * words + word];
            bits = on ? bits | bit : bits & ~bit;
        }
        for (int row = span.top; row <= span.bottom; ++row) {
            std::uint64_t& bits = rowBits[static_cast<size_t>(row) * words + word];
            bits = on ? bits | bit : bits & ~bit;
        }
    }
    /// The positions in 64 * `word` and on whose hulls may meet a hull over `span`, and the stale ones.
    std::uint64_t meeting(const Span& span, size_t word) const {
        std::uint64_t across = 0, down = 0;
        for (int column = span.left; column <= span.right; ++column) {
            across |= columnBits[static_cast<size_t>(column) * words + word];
        }
        for (int row = span.top; row <= span.bottom; ++row) down |= rowBits[static_cast<size_t>(row) * words + word];
        return (across & down) | staleBits[word];
    }
    void makeStale(size_t position) {
        staleBits[position >> 6] |= std::uint64_t{1} << (position & 63);
        ++staleMarks;
    }
    /// Reads the entry at a position again, keeps what it holds there and files it in the sieve's cells.
    void reload(size_t position) {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        const int        index = (*candidates)[position];
        const Entry&     entry = fresh(index);
        Position&        kept = positions[position];
        setBits(position, false);
        if (entry.takesPart) {
            kept = Position{entry.left, entry.top, entry.right, entry.bottom, index, entry.plain};
            spans[position] = spanOf(entry.left, entry.top, entry.right, entry.bottom);
            setBits(position, true);
        } else {
            kept = Position{infinity, infinity, -infinity, -infinity, index, entry.plain};
            spans[position] = Span{};
        }
        staleBits[position >> 6] &= ~(std::uint64_t{1} << (position & 63));
    }
    /// Marks an entry stale, with every position it holds among the candidates.
    void stale(int index) {
        entries[index].stamp = epoch - 1;
        if (positionMark[index] != mark) return;
        for (int position = firstPosition[index]; position >= 0; position = nextPosition[position]) {
            makeStale(static_cast<size_t>(position));
        }
    }

    /// Of `bits` in 64 * `word` and on, the positions whose kept hulls meet the hull, other than the object's own,
    /// and the stale ones, which are read again only where they are reached. A pass without branches: about half the
    /// positions the sieve offers meet, too many to guess at.
    std::uint64_t hullsMeeting(std::uint64_t bits, size_t word, double left, double top, double right, double bottom,
                               int self) const {
        const std::uint64_t stale = bits & staleBits[word];
        std::uint64_t       meeting = stale;
        for (bits &= ~stale; bits; bits &= bits - 1) {
            const int       bit = __builtin_ctzll(bits);
            const Position& other = positions[(word << 6) + static_cast<size_t>(bit)];
            const bool      meets = (right > other.left) & (other.right > left) & (bottom > other.top) &
                               (other.bottom > top) & (other.index != self);
            meeting |= std::uint64_t{meets} << bit;
        }
        return meeting;
    }

    bool isStale(size_t position) const { return (staleBits[position >> 6] >> (position & 63)) & 1; }

    /// `separate` of two plain objects, which changes only them and only through the counted setters. Without a
    /// contact along x, `separateX` changes nothing, not even a touching flag, and answers false.
    bool separate(int one, int two, bool alongX) {
        ArcObject* first = entries[one].object;
        ArcObject* second = entries[two].object;
        bool       separated = alongX ? ArcObject::separate(first, second) : ArcObject::separateY(first, second);
        stale(one);
        stale(two);
        return separated;
    }
    bool process(int one, int two) {
        const unsigned long before = ArcBasic::get_objectChanges();
        bool                accepted = processingCallback(entries[one].object, entries[two].object);
        afterCallback(one, two, before);
        return accepted;
    }
    void notify(int one, int two) {
        const unsigned long before = ArcBasic::get_objectChanges();
        notifyCallback(entries[one].object, entries[two].object);
        afterCallback(one, two, before);
    }
    /// Read only after a call into user code: nothing else destroys an object during a query.
    bool destroyed(int index) const { return entries[index].object->isDestroyed(); }
    void afterCallback(int one, int two, unsigned long before) {
        if (ArcBasic::get_objectChanges() == before) {
            stale(one);
            stale(two);
        } else {
            ++epoch;
            for (size_t position = 0; position < candidates->size(); ++position) makeStale(position);
        }
    }

    void clear() {
        entries.clear();
        candidates = nullptr;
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
    static Query* lease() {
        auto&  queries = pool();
        Query* query = queries.empty() ? new Query() : queries.back().release();
        if (!queries.empty()) queries.pop_back();
        query->serial = ++lastSerial;
        return query;
    }
    static void giveBack(Query* query) {
        query->clear();
        pool().emplace_back(query);
    }
};

std::shared_ptr<ArcQuadTree> ArcQuadTree::recycle(double x, double y, double width, double height,
                                                  ArcQuadTree* parent) {
    if (!_cachedTreesHead) return lang::make<ArcQuadTree>(x, y, width, height, parent);
    std::shared_ptr<ArcQuadTree> node = _cachedTreesHead;
    _cachedTreesHead = node->next;
    node->next = nullptr;
    --_NUM_CACHED_QUAD_TREES;
    node->reset(x, y, width, height, parent);
    ArcNewLife::begin(*node);
    return node;
}

void ArcQuadTree::clearCache() {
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
    if (_ownsQuery) Query::giveBack(_query);
    _ownsQuery = !parent;
    _query = parent ? parent->_query : Query::lease();
    if (parent) {
        _listA = parent->_listA;
        _listB = parent->_listB;
    } else {
        _listA.clear();
        _listB.clear();
        // At least 1: a minimum of 0 (tiny world, no divisions) would let nodes halve without end.
        _query->min = std::max(1, lang::num::floorInt((width + height) / (2.0 * divisions)));
    }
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
    // A plain function is known by its address: the separation needs no call through the callback.
    _query->processSeparates = processCallback && processCallback == separating();
    _query->notifyCallback = std::move(notifyCallback);
    _query->processingCallback = std::move(processCallback);
}

const ArcQuadTree::ProcessCallback& ArcQuadTree::separating() {
    static const ProcessCallback separate(&ArcObject::separate);
    return separate;
}

int ArcQuadTree::get_min() const {
    return _query ? _query->min : 1;
}

void ArcQuadTree::add(ArcBasic* objectOrGroup, int list) {
    if (!objectOrGroup) return;
    _query->list = list;
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        // Filing runs no callback: the slots stay as they are while it reads them.
        const ArcGroupBase::MemberList* members = group->members.get();
        const int length = members ? std::min(group->length, static_cast<int>(members->size())) : 0;
        for (int i = 0; i < length; ++i) {
            // Large groups are scattered over memory: fetch a few members ahead.
            if (i + PREFETCH_AHEAD < length) prefetchObject((*members)[i + PREFETCH_AHEAD].get());
            if (i + PREFETCH_AHEAD / 2 < length) prefetchLast((*members)[i + PREFETCH_AHEAD / 2].get());
            ArcBasic* member = (*members)[i].get();
            if (!member || !member->get_exists()) continue;
            if (ArcGroupBase::resolveGroup(member)) {
                add(member, list);
            } else if (ArcObject* object = asObject(member)) {
                // A plain basic has no box and takes no part.
                add(object, list);
            }
        }
        return;
    }
    ArcObject* object = asObject(objectOrGroup);
    if (!object || !object->get_exists() || object->get_allowCollisions() == 0) return;
    Query& query = *_query;
    query.entry = query.entryFor(object);
    query.objectLeftEdge = object->get_x();
    query.objectTopEdge = object->get_y();
    query.objectRightEdge = object->get_x() + object->get_width();
    query.objectBottomEdge = object->get_y() + object->get_height();
    addObject();
}

void ArcQuadTree::fileInto(std::shared_ptr<ArcQuadTree>& child, double x, double y) {
    if (!child) child = recycle(x, y, _halfWidth, _halfHeight, this);
    child->addObject();
}

void ArcQuadTree::addObject() {
    const Query& query = *_query;
    const double oL = query.objectLeftEdge, oT = query.objectTopEdge;
    const double oR = query.objectRightEdge, oB = query.objectBottomEdge;
    if (!_canSubdivide || (_leftEdge >= oL && oR >= _rightEdge && _topEdge >= oT && oB >= _bottomEdge)) {
        addToList();
        return;
    }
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
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child) child->addToList();
    }
}

bool ArcQuadTree::execute() {
    Query&                  query = *_query;
    bool                    result = false;
    const std::vector<int>& others = query.useBothLists ? _listB : _listA;
    if (!_listA.empty() && !others.empty()) {
        query.beginNode(others, _leftEdge, _topEdge, _rightEdge - _leftEdge, _bottomEdge - _topEdge);
        for (size_t i = 0; i < _listA.size(); ++i) {
            // Each object meets the objects after it in a single list, or all of list B.
            size_t from = query.useBothLists ? 0 : i + 1;
            if (from >= others.size() || !query.fresh(_listA[i]).takesPart) continue;
            if (overlapNode(_listA[i], from)) result = true;
        }
    }
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child && child->execute()) result = true;
    }
    return result;
}

bool ArcQuadTree::overlapNode(int self, size_t from) {
    Query& query = *_query;
    // The object's hull is taken once for the whole pass, also when a callback moves it meanwhile.
    const Query::Entry& entry = query.fresh(self);
    const double        left = entry.left, top = entry.top, right = entry.right, bottom = entry.bottom;
    const Query::Span   span = query.spanOf(left, top, right, bottom);
    // A tile map's separation may run its tiles' callbacks.
    const bool separates = query.processSeparates && entry.plain;
    // What `separate` would read of the object, as it stands now: read again after every pair that may change it.
    ArcSweptBox::PairedReaches mine = entry.box;
    bool                       result = false;
    for (size_t word = from >> 6; word < query.words; ++word) {
        std::uint64_t bits = query.meeting(span, word);
        if (word == from >> 6) bits &= ~std::uint64_t{0} << (from & 63);
        bits = query.hullsMeeting(bits, word, left, top, right, bottom, self);
        while (bits) {
            const size_t        j = (word << 6) + static_cast<size_t>(__builtin_ctzll(bits));
            const unsigned long staleMarks = query.staleMarks;
            // The positions after this one.
            const std::uint64_t after = ~((std::uint64_t{2} << (j & 63)) - 1);
            bits &= after;
            if (query.isStale(j)) query.reload(j);
            const Query::Position& other = query.positions[j];
            const int              index = other.index;
            const bool             meets = (right > other.left) & (other.right > left) & (bottom > other.top) &
                               (other.bottom > top) & (index != self);
            bool accepted;
            if (separates & other.plain) {
                // Most pairs whose hulls meet do not touch on either axis: then `separate` would change nothing. One
                // test of both axes; the hulls count only for a stale position, just read again.
                const int axes =
                    ArcSweptBox::touchingAxes(mine, query.entries[index].box, ArcObject::SEPARATE_BIAS) & -int{meets};
                if (!axes) continue;
                accepted = query.separate(self, index, axes & 1);
            } else {
                if (!meets) continue;
                accepted = true;
                if (query.processingCallback) {
                    accepted = query.process(self, index);
                    // An object that a callback destroyed takes no further part: no notice, and no more pairs.
                    if (query.destroyed(self)) return result || accepted;
                    if (query.destroyed(index)) {
                        result = result || accepted;
                        accepted = false;
                    }
                }
            }
            if (accepted) {
                result = true;
                if (query.notifyCallback) {
                    query.notify(self, index);
                    if (query.destroyed(self)) return result;
                }
            }
            if (separates) mine = query.fresh(self).box;
            // Only positions made stale since can join: the others' kept hulls and cells have not changed.
            if (query.staleMarks != staleMarks) bits |= query.staleBits[word] & after;
        }
    }
    return result;
}

void ArcQuadTree::onDestroy() {
    _northWestTree = ArcDestroyUtil::destroy(_northWestTree);
    _northEastTree = ArcDestroyUtil::destroy(_northEastTree);
    _southWestTree = ArcDestroyUtil::destroy(_southWestTree);
    _southEastTree = ArcDestroyUtil::destroy(_southEastTree);
    _listA.clear();
    _listB.clear();
    if (_ownsQuery) Query::giveBack(_query);
    _ownsQuery = false;
    _query = nullptr;
    exists = false;
    next = _cachedTreesHead;
    _cachedTreesHead = self<ArcQuadTree>();
    ++_NUM_CACHED_QUAD_TREES;
    ArcRect::destroy();
}

}  // namespace arc
