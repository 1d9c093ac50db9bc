#include "arc/collision/ArcLinkedList.h"

#include <vector>

#include "arc/math/ArcNewLife.h"

namespace arc {

std::shared_ptr<ArcLinkedList> ArcLinkedList::recycle() {
    if (!_cachedListsHead) return lang::make<ArcLinkedList>();
    std::shared_ptr<ArcLinkedList> cell = _cachedListsHead;
    _cachedListsHead = cell->next;
    --_NUM_CACHED_ARC_LIST;
    cell->exists = true;
    cell->next = nullptr;
    // A new life, which the cell's next destroy ends by giving it back again.
    ArcNewLife::begin(*cell);
    return cell;
}

void ArcLinkedList::clearCache() {
    while (_cachedListsHead) {
        std::shared_ptr<ArcLinkedList> cell = _cachedListsHead;
        _cachedListsHead = cell->next;
        cell->object = nullptr;
        cell->next = nullptr;
    }
    _NUM_CACHED_ARC_LIST = 0;
}

void ArcLinkedList::onDestroy() {
    if (!exists) return;
    // The rest of the chain goes back first, from its far end, so this cell ends on top of the free list: each
    // cell's own destroy then finds the cell after it given back and gives back itself alone. Walked in a loop
    // rather than by recursion: a list can hold thousands of cells.
    std::vector<ArcLinkedList*> rest;
    for (ArcLinkedList* cell = next.get(); cell && cell->exists; cell = cell->next.get()) rest.push_back(cell);
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) (*it)->destroy();
    giveBack();
}

void ArcLinkedList::giveBack() {
    std::shared_ptr<ArcLinkedList> keep = self<ArcLinkedList>();
    object = nullptr;
    exists = false;
    next = _cachedListsHead;
    _cachedListsHead = keep;
    ++_NUM_CACHED_ARC_LIST;
}

}  // namespace arc
