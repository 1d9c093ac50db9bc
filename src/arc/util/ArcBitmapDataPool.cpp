/*
 * Keeps finished bitmaps in a doubly linked list, newest at the head. `put` adds at the head and
 * pushes out the tail when the list is full, and `get` searches from the head and takes the match
 * out. Every single removal goes through `unlink`, which keeps `_head`, `_tail` and `length` in
 * step.
 */
#include "arc/util/ArcBitmapDataPool.h"

#include "dais/display/BitmapData.h"
#include "lang/Object.h"

namespace arc {

std::shared_ptr<dais::BitmapData> ArcBitmapDataPool::get(int width, int height, bool transparent,
                                                         std::optional<uint32_t> fillColor, bool exactSize) {
    for (ArcBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) {
        const dais::BitmapData& candidate = *node->bmd;
        if (candidate.get_transparent() != transparent) continue;
        if (candidate.get_width() < width || candidate.get_height() < height) continue;
        if (exactSize && (candidate.get_width() != width || candidate.get_height() != height)) continue;
        // Copied out before `unlink`, which lets go of the node and with it the list's hold on the
        // bitmap.
        std::shared_ptr<dais::BitmapData> bitmap = node->bmd;
        unlink(node);
        if (fillColor) bitmap->fillRect(dais::Rectangle(0, 0, width, height), *fillColor);
        return bitmap;
    }
    return lang::make<dais::BitmapData>(width, height, transparent, fillColor.value_or(0xFFFFFFFF));
}

void ArcBitmapDataPool::put(const std::shared_ptr<dais::BitmapData>& bitmap) {
    // A bitmap listed twice could be handed to two callers at once and disposed while one still draws into it.
    if (!bitmap || contains(bitmap.get())) return;
    if (maxLength < 1) {
        bitmap->dispose();
        return;
    }
    // One eviction is enough: `length` never exceeds `maxLength`, since `set_maxLength` trims the
    // list before it lowers the limit.
    if (length >= maxLength) evictOldest();
    auto node = std::make_shared<ArcBitmapDataPoolNode>(bitmap, nullptr, _head);
    if (_head) {
        _head->prev = node.get();
    } else {
        _tail = node.get();
    }
    _head = node;
    ++length;
}

void ArcBitmapDataPool::clear() {
    // The bitmaps are disposed while the chain is still whole; dropping `_head` afterwards
    // releases the nodes, each of which owns the next.
    for (ArcBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) node->bmd->dispose();
    length = 0;
    _tail = nullptr;
    _head = nullptr;
}

int ArcBitmapDataPool::set_maxLength(int value) {
    if (value != maxLength) {
        while (_head && value < length) evictOldest();
        maxLength = value;
    }
    return value;
}

bool ArcBitmapDataPool::contains(const dais::BitmapData* bitmap) {
    for (ArcBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) {
        if (node->bmd.get() == bitmap) return true;
    }
    return false;
}

void ArcBitmapDataPool::unlink(ArcBitmapDataPoolNode* node) {
    // Hold the node while its neighbours let go of it.
    std::shared_ptr<ArcBitmapDataPoolNode> self = node->prev ? node->prev->next : _head;
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        _tail = node->prev;
    }
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        _head = node->next;
    }
    // The previous node or `_head` owns the following node by now, so letting go of it here does
    // not free the rest of the list.
    node->next = nullptr;
    node->prev = nullptr;
    --length;
}

void ArcBitmapDataPool::evictOldest() {
    if (!_tail) return;
    std::shared_ptr<dais::BitmapData> oldest = _tail->bmd;
    unlink(_tail);
    oldest->dispose();
}

}  // namespace arc
