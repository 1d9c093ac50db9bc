#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dais/utils/AssetType.h"
#include "lang/Object.h"

namespace dais {

/// A set of assets by id, served from the files built into the executable.
class AssetManifest;

class AssetLibrary : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.utils.AssetLibrary";

    /// A library of every built-in file, typed by extension.
    static std::shared_ptr<AssetLibrary> fromEmbedded();
    /// A library of the manifest's records, served from the built-in files of the same ids. Throws lang::Error for
    /// a record of an unknown type.
    static std::shared_ptr<AssetLibrary> fromManifest(const AssetManifest& manifest);

    /// Files an asset; its bytes are the built-in file of the same id.
    void addAsset(const std::string& id, AssetType type);
    /// Files an asset with bytes of its own (made at run time, or test data).
    void addAsset(const std::string& id, AssetType type, std::string bytes);
    /// Whether the library has the id (of that type when given; TEXT and BINARY assets can be read either way).
    bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    /// The asset's bytes (NUL-terminated after their size), or null when the library lacks it.
    std::optional<std::string_view>         getBytes(const std::string& id) const;
    const std::map<std::string, AssetType>& assets() const { return assets_; }
    /// The class name and size a manifest gave the asset ("" and 0 when it came from elsewhere).
    std::string className(const std::string& id) const;
    int         size(const std::string& id) const;

private:
    std::map<std::string, AssetType>   assets_;
    std::map<std::string, std::string> owned_;  // NUL-terminated by std::string, like the built-in files
    struct ManifestEntry {
        std::string className;
        int         size = 0;
    };
    std::map<std::string, ManifestEntry> manifestEntries_;
};

}  // namespace dais
