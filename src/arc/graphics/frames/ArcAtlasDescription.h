#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace arc {

/// One frame as a texture-atlas description gives it, before any graphic is involved.
struct ArcAtlasEntry {
    std::optional<std::string> name;
    double                     x = 0, y = 0, width = 0, height = 0;  ///< the region in the graphic
    double                     sourceWidth = 0, sourceHeight = 0;    ///< the untrimmed size
    double                     offsetX = 0, offsetY = 0;
    int                        angle = 0;
    bool                       flipX = false, flipY = false;
};

/// The frames of one description and the name its reader gives in errors ("Sparrow XML", "LibGDX atlas", ...).
struct ArcAtlasDescription {
    const char*                format = "";
    std::vector<ArcAtlasEntry> entries;

    /// The description formats, read from text; malformed text throws lang::Error with the reader's text.
    static ArcAtlasDescription readSparrow(const std::string& text);
    static ArcAtlasDescription readTexturePackerJson(const std::string& text);
    static ArcAtlasDescription readTexturePackerJsonData(const nlohmann::ordered_json& description);
    static ArcAtlasDescription readTexturePackerXml(const std::string& text);
    static ArcAtlasDescription readLibGdx(const std::string& text);
    static ArcAtlasDescription readSpriteSheetPacker(const std::string& text);

    /// Throws lang::Error ("Invalid <format>: frame "name" ...") for the first entry that cannot be a frame of a
    /// graphic of that size. A region reaching past the graphic's edge is clamped later, but a region that is not a
    /// number, negative, or larger than the graphic, and a source size that painting could not allocate, are
    /// damage.
    void check(double graphicWidth, double graphicHeight) const;
};

}  // namespace arc
