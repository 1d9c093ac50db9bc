#include "dais/utils/AssetCache.h"

namespace dais {

std::shared_ptr<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto found = bitmaps_.find(id);
    return found == bitmaps_.end() ? nullptr : found->second;
}

}  // namespace dais
