#include "arc/system/ArcQuadTree.h"

#include <algorithm>

#include "arc/ArcObject.h"
#include "arc/group/ArcGroupBase.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/ArcLinkedList.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Num.h"

namespace arc {
namespace {

double magnitude(double delta) {
    return delta > 0 ? delta : -delta;
}

struct Hull {
    double x, y, width, height;
};

// The box swept by the object's movement during the frame.
Hull hullOf(const ArcObject& object) {
    double x = object.get_x();
    double y = object.get_y();
    double lastX = object.last->get_x();
    double lastY = object.last->get_y();
    return {x < lastX ? x : lastX, y < lastY ? y : lastY, object.get_width() + magnitude(x - lastX),
            object.get_height() + magnitude(y - lastY)};
}

bool takesPart(const ArcObject& object) {
    return object.get_exists() && object.get_allowCollisions() > 0;
}

}  // namespace

std::shared_ptr<ArcQuadTree> ArcQuadTree::recycle(double x, double y, double width, double height,
                                                  ArcQuadTree* parent) {
    if (!_cachedTreesHead) return make<ArcQuadTree>(x, y, width, height, parent);
    std::shared_ptr<ArcQuadTree> node = _cachedTreesHead;
    _cachedTreesHead = node->next;
    node->next = nullptr;
    --_NUM_CACHED_QUAD_TREES;
    node->reset(x, y, width, height, parent);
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

void ArcQuadTree::construct(double x, double y, double width, double height, ArcQuadTree* parent) {
    ArcRect::construct(x, y, width, height);
    reset(x, y, width, height, parent);
}

void ArcQuadTree::reset(double x, double y, double width, double height, ArcQuadTree* parent) {
    exists = true;
    set(x, y, width, height);
    _query = parent ? parent->_query : std::make_shared<Query>();
    _headA = _tailA = ArcLinkedList::recycle();
    _headB = _tailB = ArcLinkedList::recycle();
    if (parent) {
        if (parent->_headA->object) {
            for (ArcLinkedList* cell = parent->_headA.get(); cell; cell = cell->next.get()) {
                appendTo(_tailA, cell->object);
            }
        }
        if (parent->_headB->object) {
            for (ArcLinkedList* cell = parent->_headB.get(); cell; cell = cell->next.get()) {
                appendTo(_tailB, cell->object);
            }
        }
    } else {
        // At least 1: a minimum of 0 (tiny world, no divisions) would let nodes halve without end.
        _query->min = std::max(1, num::floorInt((width + height) / (2.0 * divisions)));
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

void ArcQuadTree::appendTo(std::shared_ptr<ArcLinkedList>& tail, ArcObject* object) {
    if (tail->object) {
        auto cell = ArcLinkedList::recycle();
        tail->next = cell;
        tail = cell;
    }
    tail->object = object;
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
    _query->notifyCallback = std::move(notifyCallback);
    _query->processingCallback = std::move(processCallback);
}

int ArcQuadTree::get_min() const {
    return _query ? _query->min : 1;
}

void ArcQuadTree::add(ArcBasic* objectOrGroup, int list) {
    if (!objectOrGroup) return;
    _query->list = list;
    if (ArcGroupBase* group = ArcGroupBase::resolveGroup(objectOrGroup)) {
        int length = group->length;
        for (int i = 0; i < length; ++i) {
            std::shared_ptr<ArcBasic> member = group->memberAt(i);
            if (!member || !member->get_exists()) continue;
            if (ArcGroupBase::resolveGroup(member.get())) {
                add(member.get(), list);
            } else if (auto* object = dynamic_cast<ArcObject*>(member.get())) {
                // A plain basic has no box and takes no part.
                add(object, list);
            }
        }
        return;
    }
    auto* object = dynamic_cast<ArcObject*>(objectOrGroup);
    if (!object || !object->get_exists() || object->get_allowCollisions() == 0) return;
    Query& query = *_query;
    query.object = object;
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
    appendTo(_query->list == A_LIST ? _tailA : _tailB, _query->object);
    if (!_canSubdivide) return;
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child) child->addToList();
    }
}

bool ArcQuadTree::execute() {
    bool result = false;
    if (_headA->object) {
        for (ArcLinkedList* cell = _headA.get(); cell; cell = cell->next.get()) {
            ArcObject*     object = cell->object;
            ArcLinkedList* iterator = _query->useBothLists ? _headB.get() : cell->next.get();
            if (object && takesPart(*object) && iterator && iterator->object && overlapNode(object, iterator)) {
                result = true;
            }
        }
    }
    for (auto* child : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()}) {
        if (child && child->execute()) result = true;
    }
    return result;
}

bool ArcQuadTree::overlapNode(ArcObject* object, ArcLinkedList* iterator) {
    const Query& query = *_query;
    const Hull   hull = hullOf(*object);
    bool         result = false;
    for (; iterator; iterator = iterator->next.get()) {
        ArcObject* checkObject = iterator->object;
        if (!checkObject || checkObject == object || !takesPart(*checkObject)) continue;
        Hull check = hullOf(*checkObject);
        if (hull.x + hull.width > check.x && check.x + check.width > hull.x && hull.y + hull.height > check.y &&
            check.y + check.height > hull.y) {
            if (!query.processingCallback || query.processingCallback(object, checkObject)) {
                result = true;
                if (query.notifyCallback) query.notifyCallback(object, checkObject);
            }
        }
    }
    return result;
}

void ArcQuadTree::destroy() {
    _headA = ArcDestroyUtil::destroy(_headA);
    _headB = ArcDestroyUtil::destroy(_headB);
    _tailA = nullptr;
    _tailB = nullptr;
    _northWestTree = ArcDestroyUtil::destroy(_northWestTree);
    _northEastTree = ArcDestroyUtil::destroy(_northEastTree);
    _southWestTree = ArcDestroyUtil::destroy(_southWestTree);
    _southEastTree = ArcDestroyUtil::destroy(_southEastTree);
    _query = nullptr;
    if (!exists) return;
    exists = false;
    next = _cachedTreesHead;
    _cachedTreesHead = self<ArcQuadTree>();
    ++_NUM_CACHED_QUAD_TREES;
    ArcRect::destroy();
}

}  // namespace arc
