#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Dynamic.h"

namespace dais {
class AssetLibrary;
}

namespace game {

/// Describes the embedded assets to the platform: registers the three embedded fonts and the asset library
/// "default" made from the manifest the build generated, and lists what the loading screen must preload.
class ManifestResources {
public:
    ManifestResources() = delete;

    /// Libraries handed to the preloader as objects.
    static const std::vector<std::shared_ptr<dais::AssetLibrary>>& get_preloadLibraries() { return _preloadLibraries; }
    /// Libraries handed to the preloader by name.
    static const std::vector<std::string>& get_preloadLibraryNames() { return _preloadLibraryNames; }
    /// Base directory for assets that are files on disk: the configuration's "rootPath", else the program's
    /// directory with a trailing "/"; null before `init`.
    static const std::optional<std::string>& get_rootPath() { return _rootPath; }

    /// Once, before the window exists; `configuration` is null or a record whose field "rootPath" is read.
    static void init(const lang::Dynamic& configuration = nullptr);

    /// The manifest text built into the program.
    static std::string manifestText();
    /// The directory holding the running program, with a trailing "/".
    static std::string programDirectory();

private:
    // set by `init` alone
    // What the manifest loaded, set by init for the whole run.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::vector<std::shared_ptr<dais::AssetLibrary>> _preloadLibraries;
    static inline std::vector<std::string>                         _preloadLibraryNames;
    static inline std::optional<std::string>                       _rootPath;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace game
