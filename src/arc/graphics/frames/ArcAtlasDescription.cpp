/*
 * Turns sprite sheet descriptions in several text formats into one list of entries. Each reader
 * brings its format's habits of trimming, rotation and offset to a common form: the region as it
 * lies in the graphic, the untrimmed size, the region's offset from the top left of that size, and
 * an angle. Broken XML or JSON throws, while numbers that are absent mostly become 0. The readers
 * do not know the graphic's size, so `check` is a separate step, to be called once that size is
 * known and before the entries are relied on.
 */
#include "arc/graphics/frames/ArcAtlasDescription.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "dais/utils/PngDecoder.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {

using Json = nlohmann::ordered_json;

namespace {

using lang::strings::split;
using lang::strings::trim;

/// The whole number at the start of the text, 0 when there is none. A number beyond 32 bits keeps its size, an
/// infinity past the double range, and does not wrap into a plausible one, so the frame checks refuse it.
double readWhole(std::string_view text) {
    // "12.7" gives 12, while "5000000000" stays 5000000000 as a double.
    std::optional<int> whole = lang::num::parseInt(text);
    if (!whole) return 0;
    double written = lang::num::parseFloat(text);
    return std::fabs(written) > INT_MAX ? written : *whole;
}

/// What is wrong with the entry as a frame of a graphic of that size, or null.
const char* problemOf(const ArcAtlasEntry& e, double graphicWidth, double graphicHeight) {
    // NaN makes every `<` and `>` below false and would pass them, so finiteness is tested before
    // the ranges.
    auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (!finite({e.x, e.y, e.width, e.height}) || e.x < 0 || e.y < 0 || e.width < 0 || e.height < 0) {
        return "has no valid region";
    }
    // Equality passes, so a frame covering the whole graphic is accepted.
    if (e.x > graphicWidth || e.y > graphicHeight || e.width > graphicWidth || e.height > graphicHeight) {
        return "lies outside the graphic";
    }
    // The untrimmed size has no counterpart in the graphic to compare with, so the decoder's own
    // image limits bound it. The product is taken in doubles, where two sides within the limit
    // cannot overflow.
    constexpr double SIDE = static_cast<double>(dais::PngDecoder::MAX_IMAGE_SIDE);
    constexpr double PIXELS = static_cast<double>(dais::PngDecoder::MAX_IMAGE_PIXELS);
    if (!finite({e.sourceWidth, e.sourceHeight}) || e.sourceWidth < 0 || e.sourceHeight < 0 || e.sourceWidth > SIDE ||
        e.sourceHeight > SIDE || e.sourceWidth * e.sourceHeight > PIXELS) {
        return "has no valid source size";
    }
    // Offsets may be negative, so only their magnitude is bounded.
    if (!finite({e.offsetX, e.offsetY}) || std::fabs(e.offsetX) > SIDE || std::fabs(e.offsetY) > SIDE) {
        return "has no valid offset";
    }
    return nullptr;
}

// The returned node is a handle into `document`, which the caller must keep alive while using it.
// Nodes before the first element, such as a doctype or comment if the parser keeps them, are
// skipped.
pugi::xml_node parseXml(pugi::xml_document& document, const std::string& text) {
    pugi::xml_parse_result result = document.load_string(text.c_str());
    if (!result) throw lang::Error(std::string("Invalid XML: ") + result.description());
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) throw lang::Error("Invalid XML: no element");
    return root;
}

// Only an absent attribute throws; an empty one is returned as it is. The text belongs to the XML
// document and lives no longer than it.
const char* requiredAttribute(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) throw lang::Error(std::string(node.name()) + " is missing attribute " + name);
    return attribute.value();
}

ArcAtlasEntry readSparrowEntry(const pugi::xml_node& texture) {
    std::string name = requiredAttribute(texture, "name");
    double      x = lang::num::parseFloat(requiredAttribute(texture, "x"));
    double      y = lang::num::parseFloat(requiredAttribute(texture, "y"));
    double      width = lang::num::parseFloat(requiredAttribute(texture, "width"));
    double      height = lang::num::parseFloat(requiredAttribute(texture, "height"));
    // The presence of `frameX` alone marks an entry as trimmed, and the other three frame
    // attributes then become mandatory.
    bool        trimmed = static_cast<bool>(texture.attribute("frameX"));
    bool        rotated = std::string(texture.attribute("rotated").as_string()) == "true";
    bool        flipX = std::string(texture.attribute("flipX").as_string()) == "true";
    bool        flipY = std::string(texture.attribute("flipY").as_string()) == "true";

    double left = 0, top = 0, sizeWidth = width, sizeHeight = height;
    if (trimmed) {
        left = readWhole(requiredAttribute(texture, "frameX"));
        top = readWhole(requiredAttribute(texture, "frameY"));
        sizeWidth = readWhole(requiredAttribute(texture, "frameWidth"));
        sizeHeight = readWhole(requiredAttribute(texture, "frameHeight"));
    }
    // The region's size is given as it lies in the sheet. A turned, untrimmed region of 40 x 100
    // therefore has an upright source size of 100 x 40; a trimmed entry's frame size is taken as
    // written.
    if (rotated && !trimmed) std::swap(sizeWidth, sizeHeight);
    // The format places the frame relative to the region, the entry the region relative to the
    // frame, hence the sign change: `frameX` -5 becomes offset 5. Subtracting from 0 also avoids a
    // negative zero.
    return {name, x, y, width, height, sizeWidth, sizeHeight, 0 - left, 0 - top, rotated ? -90 : 0, flipX, flipY};
}

// A parent that is no object, an absent member and a value that is no number all give 0, so
// optional members need no tests by the caller.
double jsonNumber(const Json& object, const char* member) {
    if (!object.is_object()) return 0;
    auto found = object.find(member);
    if (found == object.end() || !found->is_number()) return 0;
    return found->get<double>();
}

const Json& jsonMember(const Json& object, const char* member) {
    // Static because a reference to it is returned. Being null, it can be passed on to
    // `jsonMember` or `jsonNumber`, which then find nothing in it.
    static const Json none;
    if (!object.is_object()) return none;
    auto found = object.find(member);
    return found != object.end() ? *found : none;
}

ArcAtlasEntry texturePackerEntry(const std::optional<std::string>& name, const Json& data) {
    const Json& rotatedValue = jsonMember(data, "rotated");
    bool        rotated = (rotatedValue.is_boolean() && rotatedValue.get<bool>()) ||
                   (rotatedValue.is_number() && rotatedValue.get<double>() != 0);
    const Json& sourceSize = jsonMember(data, "sourceSize");
    const Json& spriteSourceSize = jsonMember(data, "spriteSourceSize");
    const Json& frame = jsonMember(data, "frame");
    double      x = jsonNumber(frame, "x"), y = jsonNumber(frame, "y");
    double      w = jsonNumber(frame, "w"), h = jsonNumber(frame, "h");
    // The frame's size is written upright, but the entry needs the region in the sheet: a turned
    // 100 x 40 frame occupies 40 x 100. The source size stays upright and is not swapped.
    if (rotated) std::swap(w, h);
    return {name,
            x,
            y,
            w,
            h,
            jsonNumber(sourceSize, "w"),
            jsonNumber(sourceSize, "h"),
            jsonNumber(spriteSourceSize, "x"),
            jsonNumber(spriteSourceSize, "y"),
            rotated ? -90 : 0};
}

void readTexturePackerJsonEntries(std::vector<ArcAtlasEntry>& entries, const Json& description) {
    if (!description.is_object()) throw lang::Error("Invalid TexturePacker JSON: not an object");
    const Json& list = jsonMember(description, "frames");
    // Frames come either as an array, each naming itself in `filename`, or as an object whose keys
    // are the names; the ordered JSON type keeps the latter in file order. Anything else adds no
    // entries.
    if (list.is_array()) {
        for (const auto& data : list) {
            const Json&                filename = jsonMember(data, "filename");
            std::optional<std::string> name;
            if (filename.is_string()) {
                name = filename.get<std::string>();
            } else if (!filename.is_null()) {
                // A name of another type is kept as its JSON text, so the number 12 becomes "12".
                // An absent or null one leaves the entry unnamed.
                name = filename.dump();
            }
            entries.push_back(texturePackerEntry(name, data));
        }
    } else if (list.is_object()) {
        for (const auto& [name, data] : list.items()) entries.push_back(texturePackerEntry(name, data));
    }
}

/// The two numbers of a "key: a, b" line.
std::pair<double, double> getDimensions(const std::string& line) {
    // For "xy: 2, 4" the pieces are " 2" and " 4". Without a colon the first piece starts at the
    // beginning of the line.
    size_t colon = line.find(':'), comma = line.find(',');
    size_t from = colon == std::string::npos ? 0 : colon + 1;
    size_t to = comma == std::string::npos ? 0 : comma;
    // Without a comma `to` is 0 and can lie before `from`; unswapped, `to - from` would wrap round
    // to a huge length.
    if (to < from) std::swap(from, to);
    double first = readWhole(std::string_view(line).substr(from, to - from));
    double second = readWhole(std::string_view(line).substr(comma == std::string::npos ? 0 : comma + 1));
    return {first, second};
}

void readLibGdxEntries(std::vector<ArcAtlasEntry>& entries, const std::string& text) {
    std::vector<std::string> lines = split(trim(text), '\n');
    // The page header has five lines, or four when "repeat:" already stands on the fourth. A wrong
    // count would shift every record after it.
    size_t                   header = lines.size() > 3 && lines[3].find("repeat:") != std::string::npos ? 4 : 5;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(header, lines.size())));
    // A record is seven lines, the last of which is not read. An incomplete record at the end is
    // dropped.
    for (size_t record = 0; record + 7 <= lines.size(); record += 7) {
        const std::string& name = lines[record];
        bool               rotated = lines[record + 1].find("true") != std::string::npos;
        auto [x, y] = getDimensions(lines[record + 2]);
        auto [width, height] = getDimensions(lines[record + 3]);
        auto [origWidth, origHeight] = getDimensions(lines[record + 4]);
        // With an original height of 64, a packed height of 50 and a bottom offset of 4, the top
        // offset is 64 - 4 - 50 = 10. `height` is still the upright one here, so this also holds
        // for rotated records, whose sides are swapped only for the region.
        auto [offsetX, offsetY] = getDimensions(lines[record + 5]);
        // The offset's y counts from the bottom of the untrimmed frame.
        entries.push_back({name, x, y, rotated ? height : width, rotated ? width : height, origWidth, origHeight,
                           offsetX, origHeight - offsetY - height, rotated ? 90 : 0});
    }
}

void readSpriteSheetPackerEntries(std::vector<ArcAtlasEntry>& entries, const std::string& text) {
    for (const auto& line : split(trim(text), '\n')) {
        size_t equals = line.find('=');
        // A line without a frame (a blank line inside the text) names nothing.
        if (equals == std::string::npos) continue;
        std::string              name = trim(line.substr(0, equals));
        // Only the text up to a second equals sign is used, so "hero = 0 0 32 48" and "hero = 0 0
        // 32 48 = x" give the same entry.
        std::vector<std::string> rest = split(line.substr(equals + 1), '=');
        std::vector<std::string> numbers = split(trim(rest[0]), ' ');
        // Numbers missing at the end of the line count as 0. The format has no trimming, so the
        // region's size serves as the source size too.
        auto                     at = [&](size_t i) { return i < numbers.size() ? readWhole(numbers[i]) : 0.0; };
        double                   width = at(2), height = at(3);
        entries.push_back({name, at(0), at(1), width, height, width, height});
    }
}

}  // namespace

ArcAtlasDescription ArcAtlasDescription::readSparrow(const std::string& text) {
    ArcAtlasDescription description{"Sparrow XML", {}};
    pugi::xml_document  document;
    pugi::xml_node      root = parseXml(document, text);
    // Only direct children of the root named `SubTexture` count. One that lacks a required
    // attribute throws, so no partial list is returned.
    for (pugi::xml_node texture : root.children("SubTexture")) description.entries.push_back(readSparrowEntry(texture));
    return description;
}

ArcAtlasDescription ArcAtlasDescription::readTexturePackerXml(const std::string& text) {
    ArcAtlasDescription description{"TexturePacker XML", {}};
    pugi::xml_document  document;
    pugi::xml_node      root = parseXml(document, text);
    for (pugi::xml_node sprite : root.children()) {
        // Any element counts as a sprite, whatever its name; other nodes are passed over.
        if (sprite.type() != pugi::node_element) continue;
        std::optional<std::string> name;
        if (auto n = sprite.attribute("n")) name = n.value();
        auto   number = [&](const char* attribute) { return readWhole(sprite.attribute(attribute).as_string()); };
        double w = number("w"), h = number("h");
        // Either offset attribute marks the sprite as trimmed. All four trim values are then read,
        // and an absent one is 0 instead of falling back to the region's size.
        bool   trimmed = sprite.attribute("oX") || sprite.attribute("oY");
        bool   rotated = std::string(sprite.attribute("r").as_string()) == "y";
        description.entries.push_back({name, number("x"), number("y"), w, h, trimmed ? number("oW") : w,
                                       trimmed ? number("oH") : h, trimmed ? number("oX") : 0,
                                       trimmed ? number("oY") : 0, rotated ? -90 : 0});
    }
    return description;
}

ArcAtlasDescription ArcAtlasDescription::readTexturePackerJson(const std::string& text) {
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::exception& error) {
        // Rethrown as `lang::Error`, so callers handle bad JSON and bad XML alike.
        throw lang::Error(std::string("Invalid JSON: ") + error.what());
    }
    return readTexturePackerJsonData(parsed);
}

// Entry point for JSON that is already parsed; it throws when the top level is not an object.
ArcAtlasDescription ArcAtlasDescription::readTexturePackerJsonData(const Json& data) {
    ArcAtlasDescription description{"TexturePacker JSON", {}};
    readTexturePackerJsonEntries(description.entries, data);
    return description;
}

ArcAtlasDescription ArcAtlasDescription::readLibGdx(const std::string& text) {
    ArcAtlasDescription description{"LibGDX atlas", {}};
    readLibGdxEntries(description.entries, text);
    return description;
}

ArcAtlasDescription ArcAtlasDescription::readSpriteSheetPacker(const std::string& text) {
    ArcAtlasDescription description{"SpriteSheetPacker text", {}};
    readSpriteSheetPackerEntries(description.entries, text);
    return description;
}

// Stops at the first bad entry and throws with the format, the frame's name and the reason. The
// entries are not altered.
void ArcAtlasDescription::check(double graphicWidth, double graphicHeight) const {
    for (const ArcAtlasEntry& entry : entries) {
        if (const char* problem = problemOf(entry, graphicWidth, graphicHeight)) {
            std::string name = entry.name ? "\"" + *entry.name + "\"" : "(unnamed)";
            throw lang::Error(std::string("Invalid ") + format + ": frame " + name + " " + problem);
        }
    }
}

}  // namespace arc
