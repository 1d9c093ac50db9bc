#pragma once

#include <functional>
#include <memory>

#include "arc/math/ArcRect.h"

namespace arc {

class ArcBasic;
class ArcObject;
class ArcLinkedList;

/// The broad phase of `ArcG::overlap` and `ArcG::collide`: divides the world rectangle into quadrants where
/// objects need it, files every colliding object into the nodes it occupies, then tests the pairs that share a
/// node by their swept hulls. Nodes and list cells come from class-wide free lists. Each root keeps its query's state
/// in an object its nodes share, so a callback may run another query.
class ArcQuadTree : public ArcRect {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ArcQuadTree";
    using ProcessCallback = std::function<bool(ArcObject*, ArcObject*)>;
    using NotifyCallback = std::function<void(ArcObject*, ArcObject*)>;

    static constexpr int A_LIST = 0;
    static constexpr int B_LIST = 1;
    /// How finely the root may be divided; set from `ArcG::worldDivisions` before every query.
    static inline int divisions = 6;

    /// A node from the free list (a new one when empty) reset to the rectangle; a parent's lists are copied in.
    static std::shared_ptr<ArcQuadTree> recycle(double x, double y, double width, double height,
                                                ArcQuadTree* parent = nullptr);
    /// Empties the free list of nodes.
    static void clearCache();
    /// Nodes in the free list; for inspection only.
    static int get_numCached() { return _NUM_CACHED_QUAD_TREES; }

    void construct(double x, double y, double width, double height, ArcQuadTree* parent = nullptr);
    void reset(double x, double y, double width, double height, ArcQuadTree* parent = nullptr);
    /// Files the first object or group into list A and, when given, the second into list B.
    void load(ArcBasic* objectOrGroup1, ArcBasic* objectOrGroup2 = nullptr, NotifyCallback notifyCallback = nullptr,
              ProcessCallback processCallback = nullptr);
    void add(ArcBasic* objectOrGroup, int list);
    /// Tests every pair in this node and below; true when any pair was accepted.
    bool execute();
    /// Gives this node, its children and its cells back to the free lists.
    void destroy() override;

    /// The minimum node side of this node's query (at least 1).
    int  get_min() const;
    bool get_canSubdivide() const { return _canSubdivide; }
    bool exists = false;

    /// The children, null until an object needs them (north-west, north-east, south-east, south-west).
    std::shared_ptr<ArcQuadTree>   _northWestTree;
    std::shared_ptr<ArcQuadTree>   _northEastTree;
    std::shared_ptr<ArcQuadTree>   _southEastTree;
    std::shared_ptr<ArcQuadTree>   _southWestTree;
    std::shared_ptr<ArcLinkedList> _headA;
    std::shared_ptr<ArcLinkedList> _tailA;
    std::shared_ptr<ArcLinkedList> _headB;
    std::shared_ptr<ArcLinkedList> _tailB;
    std::shared_ptr<ArcQuadTree>   next;

private:
    /// What one query is working on; shared by the root and every node below it.
    struct Query {
        int             min = 1;
        int             list = A_LIST;
        bool            useBothLists = false;
        ArcObject*      object = nullptr;
        double          objectLeftEdge = 0, objectTopEdge = 0, objectRightEdge = 0, objectBottomEdge = 0;
        ProcessCallback processingCallback;
        NotifyCallback  notifyCallback;
    };

    void addObject();
    void addToList();
    /// Tests the object against every cell from `iterator` on.
    bool overlapNode(ArcObject* object, ArcLinkedList* iterator);
    void fileInto(std::shared_ptr<ArcQuadTree>& child, double x, double y);
    /// Stores the object in the tail cell, first linking a new tail when the current one is taken.
    static void appendTo(std::shared_ptr<ArcLinkedList>& tail, ArcObject* object);

    bool   _canSubdivide = false;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0;
    double _midpointX = 0, _midpointY = 0;

    std::shared_ptr<Query> _query;

    static inline std::shared_ptr<ArcQuadTree> _cachedTreesHead;
    static inline int                          _NUM_CACHED_QUAD_TREES = 0;
};

}  // namespace arc
