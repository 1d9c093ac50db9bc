/*
 * Looks assets up by id. A miss gives null, and using find avoids the empty entry that operator[]
 * would insert.
 */
#include "dais/utils/AssetCache.h"

#include "dais/media/Sound.h"

namespace dais {

std::shared_ptr<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto found = bitmaps_.find(id);
    return found == bitmaps_.end() ? nullptr : found->second;
}

std::shared_ptr<Sound> AssetCache::getSound(const std::string& id) const {
    auto found = sounds_.find(id);
    return found == sounds_.end() ? nullptr : found->second;
}

}  // namespace dais
