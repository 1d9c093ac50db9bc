#include "dais/utils/AssetPreloader.h"

#include "dais/utils/Assets.h"
#include "lang/CallOut.h"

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
    lang::CallOut guard(*this);
    int           total = static_cast<int>(libraries_.size() + names_.size());
    int           loaded = 0;
    for (size_t i = 0, listed = libraries_.size(); i < listed; ++i) {
        onProgress.callIfSet(++loaded, total);
        if (guard.gone()) return;
    }
    for (const auto& name : guard.walk(names_)) {
        if (auto library = Assets::getLibrary(name)) libraries_.push_back(library);
        onProgress.callIfSet(++loaded, total);
        if (guard.gone()) return;
    }
    complete_ = true;
    onComplete.callIfSet();
}

}  // namespace dais
