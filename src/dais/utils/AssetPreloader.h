#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lang/Callback.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace dais {

class AssetLibrary;

/// Makes asset libraries ready before the application starts. The built-in libraries need no reading, so `load`
/// reports each one as loaded and then completes, at once.
class AssetPreloader : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.utils.AssetPreloader";

    void addLibrary(std::shared_ptr<AssetLibrary> library);
    /// A library registered under that name by the time `load` runs.
    void addLibraryName(const std::string& name);
    /// Reports progress (loaded, total) once per library, then completes; a second call does nothing. A callback
    /// that lets go of this preloader lets the load finish.
    void load();
    bool complete() const { return complete_; }

    lang::Callback<void(int, int)> onProgress;
    lang::Callback<void()>         onComplete;

private:
    std::vector<std::shared_ptr<AssetLibrary>> libraries_;
    lang::WalkList<std::string>                names_;
    bool                                       loading_ = false;
    bool                                       complete_ = false;
};

}  // namespace dais
