#pragma once

#include <memory>
#include <vector>

#include "arc/math/ArcRect.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"

namespace arc {

class ArcBasic;
class ArcObject;

/// The broad phase of `ArcG::overlap` and `ArcG::collide`: divides the world rectangle into quadrants where
/// objects need it, files every colliding object into the nodes it occupies, then tests the pairs that share a
/// node by their swept hulls. Nodes come from a class-wide free list. Each root leases its query's state (a flat
/// table of the filed objects and their hulls) from a pool and shares it with its nodes, so a callback may run
/// another query.
class ArcQuadTree : public ArcRect, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcQuadTree";
    using ProcessCallback = lang::Callback<bool(ArcObject*, ArcObject*)>;
    using NotifyCallback = lang::Callback<void(ArcObject*, ArcObject*)>;

    /// The process that separates each pair (`ArcObject::separate`), made once: a query with it separates without a
    /// call through the callback, and comparing with it allocates nothing.
    static const ProcessCallback& separating();

    static constexpr int A_LIST = 0;
    static constexpr int B_LIST = 1;
    /// How finely the root may be divided; set from `ArcG::worldDivisions` before every query.
    static int get_divisions() { return divisions; }
    static int set_divisions(int value) { return divisions = value; }

    /// A node from the free list (a new one when empty) reset to the rectangle; a parent's lists are copied in. Its
    /// next `destroy` gives it back.
    static std::shared_ptr<ArcQuadTree> recycle(double x, double y, double width, double height,
                                                ArcQuadTree* parent = nullptr);
    /// Empties the free list of nodes.
    static void clearCache();
    /// Nodes in the free list; for inspection only.
    static int get_numCached() { return _NUM_CACHED_QUAD_TREES; }

    ~ArcQuadTree() override;

protected:
    friend struct lang::MakeAccess;
    void construct(double x, double y, double width, double height, ArcQuadTree* parent = nullptr);
    /// Gives this node and its children back to the free list, and a root's query state back to its pool.
    void onDestroy() override;

public:
    void reset(double x, double y, double width, double height, ArcQuadTree* parent = nullptr);
    /// Files the first object or group into list A and, when given, the second into list B.
    void load(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2 = nullptr, NotifyCallback notifyCallback = nullptr,
              ProcessCallback processCallback = nullptr);
    void add(ArcBasic* objectOrGroup, int list);
    /// Tests every pair in this node and below; true when any pair was accepted.
    bool execute();
    /// The rectangle's destroy is the destroy-once interface's: once per life.
    void destroy() override { IArcDestroyable::destroy(); }

    /// The minimum node side of this node's query (at least 1).
    int  get_min() const;
    bool get_canSubdivide() const { return _canSubdivide; }
    bool exists = false;

    std::shared_ptr<ArcQuadTree> next;

private:
    // Set from the engine's world divisions before every query.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int divisions = 6;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    /// The children, null until an object needs them (north-west, north-east, south-east, south-west).
    std::shared_ptr<ArcQuadTree> _northWestTree;
    std::shared_ptr<ArcQuadTree> _northEastTree;
    std::shared_ptr<ArcQuadTree> _southEastTree;
    std::shared_ptr<ArcQuadTree> _southWestTree;
    struct Query;

    void addObject();
    void addToList();
    /// Tests the object of entry `self` against this node's candidates from position `from` on.
    bool overlapNode(int self, size_t from);
    void fileInto(std::shared_ptr<ArcQuadTree>& child, double x, double y);

    bool   _canSubdivide = false;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0;
    double _midpointX = 0, _midpointY = 0;

    /// The query's state; leased by the root, borrowed by its nodes.
    Query* _query = nullptr;
    bool   _ownsQuery = false;
    /// The objects filed here, in filing order, as indices into the query's table; kept with their capacity.
    std::vector<int> _listA;
    std::vector<int> _listB;

    // A free list shared by every user for the whole run, so spent objects are reused.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::shared_ptr<ArcQuadTree> _cachedTreesHead;
    // The count keeps its system name.
    static inline int _NUM_CACHED_QUAD_TREES = 0;  // NOLINT(bugprone-reserved-identifier)
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc
