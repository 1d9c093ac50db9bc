/*
 * Works out the asset root path, then registers the embedded fonts and the manifest's library with
 * the asset system.
 */
#include "app/ManifestResources.h"

#include <filesystem>

#include "app/ManifestData.h"
#include "dais/text/EmbeddedFonts.h"
#include "dais/utils/AssetLibrary.h"
#include "dais/utils/AssetManifest.h"
#include "dais/utils/Assets.h"

namespace game {

void ManifestResources::init(const lang::Dynamic& configuration) {
    // Cleared first, so a second call replaces the lists rather than adding to them.
    _preloadLibraries.clear();
    _preloadLibraryNames.clear();
    _rootPath.reset();
    if (configuration.hasNamedEntries() && configuration.has("rootPath")) {
        _rootPath = configuration.get("rootPath").toString();
    }
    if (!_rootPath) _rootPath = programDirectory();
    dais::Assets::defaultRootPath = *_rootPath;

    dais::EmbeddedFonts::registerAll();

    auto manifest = dais::AssetManifest::parse(manifestText(), *_rootPath);
    dais::Assets::registerLibrary("default", dais::AssetLibrary::fromManifest(*manifest));
    if (auto library = dais::Assets::getLibrary("default")) {
        _preloadLibraries.push_back(library);
    } else {
        // By name when the lookup right after registration finds nothing, so "default" lands in
        // exactly one of the two lists.
        _preloadLibraryNames.push_back("default");
    }
}

std::string ManifestResources::manifestText() {
    return std::string(manifest_data::TEXT);
}

std::string ManifestResources::programDirectory() {
    std::error_code       error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The file name is only there for parent_path to strip, which leaves the current directory.
    if (error) program = std::filesystem::current_path(error) / "veltrane";
    return program.parent_path().string() + "/";
}

}  // namespace game
