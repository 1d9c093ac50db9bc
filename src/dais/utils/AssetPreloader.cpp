#include "dais/utils/AssetPreloader.h"

#include "dais/utils/Assets.h"

namespace dais {

void AssetPreloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
    if (library) libraries_.push_back(std::move(library));
}

void AssetPreloader::addLibraryName(const std::string& name) {
    names_.push_back(name);
}

void AssetPreloader::load() {
    if (loading_ || complete_) return;
    loading_ = true;
    int total = static_cast<int>(libraries_.size() + names_.size());
    int loaded = 0;
    for (size_t i = 0; i < libraries_.size(); ++i) {
        if (onProgress) onProgress(++loaded, total);
    }
    for (const auto& name : names_) {
        if (auto library = Assets::getLibrary(name)) libraries_.push_back(library);
        if (onProgress) onProgress(++loaded, total);
    }
    complete_ = true;
    if (onComplete) onComplete();
}

}  // namespace dais
