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
    // A preloader has no destroy: a progress callback that drops it lets the load run to its end, as any drop does.
    lang::CallOut guard(*this, lang::neverDestroyed);
    int           total = static_cast<int>(libraries_.size() + names_.size());
    int           loaded = 0;
    for (size_t i = 0, listed = libraries_.size(); i < listed; ++i) onProgress.callIfSet(++loaded, total);
    guard.each(names_, [&](const std::string& name) {
        if (auto library = Assets::getLibrary(name)) libraries_.push_back(library);
        onProgress.callIfSet(++loaded, total);
    });
    complete_ = true;
    onComplete.callIfSet();
}

}  // namespace dais
