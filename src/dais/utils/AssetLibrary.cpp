/*
 * Maps asset ids to types and finds their bytes on request. An id must be filed in the type map
 * before any bytes are served; they then come from the library's own copy if there is one,
 * otherwise from the built-in file of that id. Manifest details sit in a separate map that plays
 * no part in finding bytes.
 */
#include "dais/utils/AssetLibrary.h"

#include "dais/utils/AssetManifest.h"
#include "dais/utils/EmbeddedResources.h"
#include "lang/Error.h"

namespace dais {

std::shared_ptr<AssetLibrary> AssetLibrary::fromEmbedded() {
    auto library = lang::make<AssetLibrary>();
    for (uint64_t i = 0; i < EmbeddedResources::count(); ++i) {
        std::string id = EmbeddedResources::at(i).id;
        library->addAsset(id, assetTypeOf(id));
    }
    return library;
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& manifest) {
    auto library = lang::make<AssetLibrary>();
    for (const auto& record : manifest.assets) {
        auto type = assetTypeNamed(record.type);
        if (!type) throw lang::Error("Unknown asset type " + record.type + " of " + record.id);
        library->addAsset(record.id, *type);
        library->manifestEntries_[record.id] = {record.className, record.size};
    }
    return library;
}

std::string AssetLibrary::className(const std::string& id) const {
    auto found = manifestEntries_.find(id);
    return found == manifestEntries_.end() ? "" : found->second.className;
}

int AssetLibrary::size(const std::string& id) const {
    auto found = manifestEntries_.find(id);
    return found == manifestEntries_.end() ? 0 : found->second.size;
}

void AssetLibrary::addAsset(const std::string& id, AssetType type) {
    assets_[id] = type;
    // Drops bytes an earlier call filed under this id, which getBytes would otherwise still prefer
    // to the built-in file.
    owned_.erase(id);
}

void AssetLibrary::addAsset(const std::string& id, AssetType type, std::string bytes) {
    assets_[id] = type;
    owned_[id] = std::move(bytes);
}

bool AssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    auto found = assets_.find(id);
    if (found == assets_.end()) return false;
    if (!type || *type == found->second) return true;
    // TEXT and BINARY stand in for each other: an asset filed as BINARY passes a TEXT query, while
    // one filed as IMAGE fails it.
    bool readable = found->second == AssetType::TEXT || found->second == AssetType::BINARY;
    return readable && (*type == AssetType::TEXT || *type == AssetType::BINARY);
}

std::optional<std::string_view> AssetLibrary::getBytes(const std::string& id) const {
    if (assets_.count(id) == 0) return std::nullopt;
    // The view points into the stored string, so it goes stale when this id is filed again or the
    // library is destroyed.
    if (auto own = owned_.find(id); own != owned_.end()) return std::string_view(own->second);
    const EmbeddedResources::Entry* entry = EmbeddedResources::find(id);
    if (entry == nullptr) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(entry->data), entry->size);
}

}  // namespace dais
