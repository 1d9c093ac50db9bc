#include "arc/collision/ArcLinkedList.h"

#include <vector>

namespace arc {

std::shared_ptr<ArcLinkedList> ArcLinkedList::recycle() {
    if (!_cachedListsHead) return lang::make<ArcLinkedList>();
    std::shared_ptr<ArcLinkedList> cell = _cachedListsHead;
    _cachedListsHead = cell->next;
    --_NUM_CACHED_ARC_LIST;
    cell->exists = true;
    cell->next = nullptr;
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
    // The rest of the chain goes back first, so this cell ends on top of the free list. Walked in a loop rather
    // than by recursion: a list can hold thousands of cells.
    std::vector<ArcLinkedList*> chain;
    for (ArcLinkedList* cell = this; cell && cell->exists; cell = cell->next.get()) chain.push_back(cell);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ArcLinkedList*                 cell = *it;
        std::shared_ptr<ArcLinkedList> keep = cell->self<ArcLinkedList>();
        cell->object = nullptr;
        cell->exists = false;
        cell->next = _cachedListsHead;
        _cachedListsHead = keep;
        ++_NUM_CACHED_ARC_LIST;
    }
}

}  // namespace arc
