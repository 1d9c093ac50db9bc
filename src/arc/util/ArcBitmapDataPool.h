#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace dais {
class BitmapData;
}

namespace arc {

/// One link of the pool's list, newest toward oldest.
class ArcBitmapDataPoolNode {
public:
    ArcBitmapDataPoolNode(std::shared_ptr<dais::BitmapData> bmd, ArcBitmapDataPoolNode* prev,
                          std::shared_ptr<ArcBitmapDataPoolNode> next)
        : bmd(std::move(bmd)), prev(prev), next(std::move(next)) {}

    std::shared_ptr<dais::BitmapData> bmd;
    /// The next newer node; not owning (the newer node owns this one through its `next`).
    ArcBitmapDataPoolNode*                 prev;
    std::shared_ptr<ArcBitmapDataPoolNode> next;
};

/// A small store of scratch bitmaps that callers have finished with, so that a caller needing one every frame can
/// take an old one instead of allocating. One pool for the whole program; it owns the bitmaps it holds and disposes
/// them when it drops them (eviction of the oldest, `clear`). Main thread only.
class ArcBitmapDataPool {
public:
    ArcBitmapDataPool() = delete;

    /// The most recently put bitmap with this transparency that is at least (exactly, with `exactSize`) this big
    /// leaves the pool; with a fill colour its top-left `width` x `height` is filled, else it keeps its old pixels.
    /// Without a match: a new bitmap of the size, filled with the colour (opaque white without one).
    static std::shared_ptr<dais::BitmapData> get(int width, int height, bool transparent = true,
                                                 std::optional<uint32_t> fillColor = std::nullopt,
                                                 bool                    exactSize = false);
    /// Keeps the bitmap as the newest, evicting the oldest when full. A null bitmap or one already pooled changes
    /// nothing; with `maxLength` below 1 the bitmap is disposed at once.
    static void put(const std::shared_ptr<dais::BitmapData>& bitmap);
    /// Disposes and drops every pooled bitmap.
    static void clear();
    static int  get_maxLength() { return maxLength; }
    /// Evicts the oldest bitmaps until no more than `value` remain.
    static int set_maxLength(int value);

    /// The number of pooled bitmaps.
    static int get_length() { return length; }

private:
    static bool contains(const dais::BitmapData* bitmap);
    static void unlink(ArcBitmapDataPoolNode* node);
    static void evictOldest();

    // A free list shared by every user for the whole run, so spent objects are reused.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline int                                    length = 0;
    static inline int                                    maxLength = 8;
    static inline std::shared_ptr<ArcBitmapDataPoolNode> _head;
    static inline ArcBitmapDataPoolNode*                 _tail = nullptr;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace arc
