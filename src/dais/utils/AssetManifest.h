#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Object.h"

namespace dais {

/// A parsed asset manifest: JSON whose "assets" member lists the asset records in save-data text.
class AssetManifest : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.utils.AssetManifest";

    struct Record {
        int         size = 0;
        std::string type;  ///< "IMAGE", "TEXT", "SOUND", "MUSIC", "FONT" (or "BINARY")
        std::string className;
        std::string id;
    };

    /// Throws lang::Error when the text is not a manifest (bad JSON, or records that are not records).
    /// The manifest's own "rootPath" wins over `rootPath` when it is set.
    static std::shared_ptr<AssetManifest> parse(const std::string& text, const std::string& rootPath);

    std::optional<std::string> name;
    std::optional<std::string> libraryType;
    std::optional<std::string> rootPath;
    int                        version = 0;
    std::vector<Record>        assets;
};

}  // namespace dais
