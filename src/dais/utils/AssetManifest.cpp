/*
 * Turns manifest text into records in two stages: the outer JSON object is read first, then its
 * "assets" string is unserialized into a list whose entries become records. A manifest without
 * "assets" is accepted and simply has no records.
 */
#include "dais/utils/AssetManifest.h"

#include <nlohmann/json.hpp>

#include "lang/Dynamic.h"
#include "lang/Error.h"
#include "tamsk/Unserializer.h"

namespace dais {
namespace {

std::optional<std::string> optionalString(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw lang::Error(std::string("Manifest field ") + key + " is not a string");
    return found->get<std::string>();
}

AssetManifest::Record readRecord(const lang::Dynamic& value) {
    if (!value.hasNamedEntries()) throw lang::Error("Manifest asset is not a record");
    AssetManifest::Record record;
    // Size and class name may be null and fall back to 0 and an empty string; type and id get no
    // such fallback.
    record.size = value.get("size").isNull() ? 0 : value.get("size").asInt();
    record.type = value.get("type").asString();
    record.className = value.get("className").isNull() ? "" : value.get("className").asString();
    record.id = value.get("id").asString();
    return record;
}

}  // namespace

std::shared_ptr<AssetManifest> AssetManifest::parse(const std::string& text, const std::string& rootPath) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
    // turns into a lang::Error.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw lang::Error("Manifest is not a JSON object");
    auto manifest = lang::make<AssetManifest>();
    manifest->name = optionalString(json, "name");
    manifest->libraryType = optionalString(json, "libraryType");
    manifest->rootPath = optionalString(json, "rootPath");
    if (!manifest->rootPath) manifest->rootPath = rootPath;
    // A version that is absent or not an integer, such as "2" in quotes, is ignored and leaves the
    // default 0.
    if (auto version = json.find("version"); version != json.end() && version->is_number_integer()) {
        manifest->version = version->get<int>();
    }
    if (auto assets = optionalString(json, "assets")) {
        lang::Dynamic list = tamsk::Unserializer::run(*assets);
        for (const auto& value : list.array()) manifest->assets.push_back(readRecord(value));
    }
    return manifest;
}

}  // namespace dais
