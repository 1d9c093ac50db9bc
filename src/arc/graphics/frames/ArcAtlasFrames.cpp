#include "arc/graphics/frames/ArcAtlasFrames.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/BitmapFrontEnd.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"
#include "lang/Num.h"
#include "lang/Strings.h"

namespace arc {

using Json = nlohmann::ordered_json;

void ArcAtlasFrames::construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border) {
    ArcFramesCollection::construct(std::move(parent), ArcFrameCollectionType::ATLAS, border);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::findFrame(const std::shared_ptr<ArcGraphic>& graphic, ArcPoint* border) {
    ArcPoint        zero;
    const ArcPoint* wanted = border != nullptr ? border : &zero;
    Ptr             found;
    for (const auto& collection : graphic->getFramesCollections(ArcFrameCollectionType::ATLAS)) {
        auto atlas = std::dynamic_pointer_cast<ArcAtlasFrames>(collection);
        if (atlas && samePoint(atlas->border, wanted)) {
            found = atlas;
            break;
        }
    }
    if (border != nullptr) border->putWeak();
    return found;
}

namespace {

using strings::split;
using strings::trim;

/// The whole number at the start of the text, 0 when there is none. A number beyond 32 bits keeps its size (no
/// wrapping into a plausible one), so the frame checks refuse it.
double readWhole(std::string_view text) {
    std::optional<int> whole = num::parseInt(text);
    if (!whole) return 0;
    double written = num::parseFloat(text);
    return std::isfinite(written) && std::fabs(written) > INT_MAX ? written : *whole;
}

/// One frame as a description gives it.
struct FrameEntry {
    std::optional<std::string> name;
    double                     x = 0, y = 0, width = 0, height = 0;  ///< the region in the graphic
    double                     sourceWidth = 0, sourceHeight = 0;    ///< the untrimmed size
    double                     offsetX = 0, offsetY = 0;
    int                        angle = 0;
    bool                       flipX = false, flipY = false;
};

/// What is wrong with the frame, or null. The graphic clamps a region that reaches past its edge, but a region
/// that is not a number, negative, or larger than the graphic, and a source size that painting could not
/// allocate, are damage.
const char* frameProblem(const FrameEntry& e, const ArcGraphic& graphic) {
    auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (!finite({e.x, e.y, e.width, e.height}) || e.x < 0 || e.y < 0 || e.width < 0 || e.height < 0) {
        return "has no valid region";
    }
    if (e.x > graphic.width || e.y > graphic.height || e.width > graphic.width || e.height > graphic.height) {
        return "lies outside the graphic";
    }
    constexpr double SIDE = static_cast<double>(dais::Assets::MAX_IMAGE_SIDE);
    if (!finite({e.sourceWidth, e.sourceHeight}) || e.sourceWidth < 0 || e.sourceHeight < 0 || e.sourceWidth > SIDE ||
        e.sourceHeight > SIDE || e.sourceWidth * e.sourceHeight > static_cast<double>(dais::Assets::MAX_IMAGE_PIXELS)) {
        return "has no valid source size";
    }
    if (!finite({e.offsetX, e.offsetY}) || std::fabs(e.offsetX) > SIDE || std::fabs(e.offsetY) > SIDE) {
        return "has no valid offset";
    }
    return nullptr;
}

/// Adds the frame, or refuses it with the reader's error text ("Invalid <reader>: frame ...").
void addFrame(ArcAtlasFrames& frames, const char* reader, const FrameEntry& e) {
    if (const char* problem = frameProblem(e, *frames.parent)) {
        std::string name = e.name ? "\"" + *e.name + "\"" : "(unnamed)";
        throw Error(std::string("Invalid ") + reader + ": frame " + name + " " + problem);
    }
    frames.addAtlasFrame(ArcRect::get(e.x, e.y, e.width, e.height), ArcPoint::get(e.sourceWidth, e.sourceHeight),
                         ArcPoint::get(e.offsetX, e.offsetY), e.name, e.angle, e.flipX, e.flipY);
}

/// The description text: the text asset of that id when there is one, else the string itself.
std::string descriptionText(const std::string& description) {
    if (dais::Assets::exists(description)) {
        if (auto text = dais::Assets::getText(description)) return *text;
    }
    return description;
}

/// The graphic of the source, and the collection already filed with it when there is one.
struct Start {
    std::shared_ptr<ArcGraphic>     graphic;
    std::shared_ptr<ArcAtlasFrames> found;
};

Start start(const ArcGraphicSource& source) {
    auto graphic = ArcG::bitmap->add(source, false);
    if (!graphic) return {};
    return {graphic, ArcAtlasFrames::findFrame(graphic)};
}

/// Reads the frames into a new collection; a failure unfiles and destroys it, so that a later call reads afresh.
ArcAtlasFrames::Ptr fill(const std::shared_ptr<ArcGraphic>& graphic, const std::function<void(ArcAtlasFrames&)>& read) {
    auto frames = make<ArcAtlasFrames>(graphic);
    try {
        read(*frames);
    } catch (...) {
        auto& filed = graphic->getFramesCollections(ArcFrameCollectionType::ATLAS);
        filed.erase(std::remove(filed.begin(), filed.end(), frames), filed.end());
        frames->destroy();
        throw;
    }
    return frames;
}

pugi::xml_node parseXml(pugi::xml_document& document, const std::string& text) {
    pugi::xml_parse_result result = document.load_string(text.c_str());
    if (!result) throw Error(std::string("Invalid XML: ") + result.description());
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) throw Error("Invalid XML: no element");
    return root;
}

const char* requiredAttribute(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) throw Error(std::string(node.name()) + " is missing attribute " + name);
    return attribute.value();
}

void readSparrowEntry(ArcAtlasFrames& frames, const pugi::xml_node& texture) {
    std::string name = requiredAttribute(texture, "name");
    double      x = num::parseFloat(requiredAttribute(texture, "x"));
    double      y = num::parseFloat(requiredAttribute(texture, "y"));
    double      width = num::parseFloat(requiredAttribute(texture, "width"));
    double      height = num::parseFloat(requiredAttribute(texture, "height"));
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
    if (rotated && !trimmed) std::swap(sizeWidth, sizeHeight);
    addFrame(frames, "Sparrow XML",
             {name, x, y, width, height, sizeWidth, sizeHeight, 0 - left, 0 - top, rotated ? -90 : 0, flipX, flipY});
}

double jsonNumber(const Json& object, const char* member) {
    if (!object.is_object()) return 0;
    auto found = object.find(member);
    if (found == object.end() || !found->is_number()) return 0;
    return found->get<double>();
}

const Json& jsonMember(const Json& object, const char* member) {
    static const Json none;
    if (!object.is_object()) return none;
    auto found = object.find(member);
    return found != object.end() ? *found : none;
}

void texturePackerHelper(const std::optional<std::string>& name, const Json& data, ArcAtlasFrames& frames) {
    const Json& rotatedValue = jsonMember(data, "rotated");
    bool        rotated = (rotatedValue.is_boolean() && rotatedValue.get<bool>()) ||
                   (rotatedValue.is_number() && rotatedValue.get<double>() != 0);
    const Json& sourceSize = jsonMember(data, "sourceSize");
    const Json& spriteSourceSize = jsonMember(data, "spriteSourceSize");
    const Json& frame = jsonMember(data, "frame");
    double      x = jsonNumber(frame, "x"), y = jsonNumber(frame, "y");
    double      w = jsonNumber(frame, "w"), h = jsonNumber(frame, "h");
    if (rotated) std::swap(w, h);
    addFrame(frames, "TexturePacker JSON",
             {name, x, y, w, h, jsonNumber(sourceSize, "w"), jsonNumber(sourceSize, "h"),
              jsonNumber(spriteSourceSize, "x"), jsonNumber(spriteSourceSize, "y"), rotated ? -90 : 0});
}

void readTexturePackerJson(ArcAtlasFrames& frames, const Json& description) {
    if (!description.is_object()) throw Error("Invalid TexturePacker JSON: not an object");
    const Json& list = jsonMember(description, "frames");
    if (list.is_array()) {
        for (const auto& data : list) {
            const Json&                filename = jsonMember(data, "filename");
            std::optional<std::string> name;
            if (filename.is_string()) {
                name = filename.get<std::string>();
            } else if (!filename.is_null()) {
                name = filename.dump();
            }
            texturePackerHelper(name, data, frames);
        }
    } else if (list.is_object()) {
        for (const auto& [name, data] : list.items()) texturePackerHelper(name, data, frames);
    }
}

/// The two numbers of a "key: a, b" line.
std::pair<double, double> getDimensions(const std::string& line) {
    size_t colon = line.find(':'), comma = line.find(',');
    size_t from = colon == std::string::npos ? 0 : colon + 1;
    size_t to = comma == std::string::npos ? 0 : comma;
    if (to < from) std::swap(from, to);
    double first = readWhole(std::string_view(line).substr(from, to - from));
    double second = readWhole(std::string_view(line).substr(comma == std::string::npos ? 0 : comma + 1));
    return {first, second};
}

void readLibGdx(ArcAtlasFrames& frames, const std::string& text) {
    std::vector<std::string> lines = split(trim(text), '\n');
    size_t                   header = lines.size() > 3 && lines[3].find("repeat:") != std::string::npos ? 4 : 5;
    lines.erase(lines.begin(), lines.begin() + std::min(header, lines.size()));
    for (size_t record = 0; record + 7 <= lines.size(); record += 7) {
        const std::string& name = lines[record];
        bool               rotated = lines[record + 1].find("true") != std::string::npos;
        auto [x, y] = getDimensions(lines[record + 2]);
        auto [width, height] = getDimensions(lines[record + 3]);
        auto [origWidth, origHeight] = getDimensions(lines[record + 4]);
        auto [offsetX, offsetY] = getDimensions(lines[record + 5]);
        // The offset's y counts from the bottom of the untrimmed frame.
        addFrame(frames, "LibGDX atlas",
                 {name, x, y, rotated ? height : width, rotated ? width : height, origWidth, origHeight, offsetX,
                  origHeight - offsetY - height, rotated ? 90 : 0});
    }
}

void readSpriteSheetPacker(ArcAtlasFrames& frames, const std::string& text) {
    for (const auto& line : split(trim(text), '\n')) {
        size_t equals = line.find('=');
        // A line without a frame (a blank line inside the text) names nothing.
        if (equals == std::string::npos) continue;
        std::string              name = trim(line.substr(0, equals));
        std::vector<std::string> rest = split(line.substr(equals + 1), '=');
        std::vector<std::string> numbers = split(trim(rest[0]), ' ');
        auto                     at = [&](size_t i) { return i < numbers.size() ? readWhole(numbers[i]) : 0.0; };
        double                   width = at(2), height = at(3);
        addFrame(frames, "SpriteSheetPacker text", {name, at(0), at(1), width, height, width, height});
    }
}

/// The steps every text reader shares: the cached graphic, a collection filed before, the description's text.
ArcAtlasFrames::Ptr readText(const ArcGraphicSource& source, const ArcAtlasFrames::Description& description,
                             const std::function<void(ArcAtlasFrames&, const std::string&)>& read) {
    Start begun = start(source);
    if (!begun.graphic) return nullptr;
    if (begun.found) return begun.found;
    if (!description) return nullptr;
    std::string text = descriptionText(*description);
    return fill(begun.graphic, [&](ArcAtlasFrames& frames) { read(frames, text); });
}

}  // namespace

ArcAtlasFrames::Ptr ArcAtlasFrames::fromSparrow(const ArcGraphicSource& source, const Description& description) {
    return readText(source, description, [](ArcAtlasFrames& frames, const std::string& text) {
        pugi::xml_document document;
        pugi::xml_node     root = parseXml(document, text);
        for (pugi::xml_node texture : root.children("SubTexture")) readSparrowEntry(frames, texture);
    });
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerXml(const ArcGraphicSource& source,
                                                         const Description&      description) {
    return readText(source, description, [](ArcAtlasFrames& frames, const std::string& text) {
        pugi::xml_document document;
        pugi::xml_node     root = parseXml(document, text);
        for (pugi::xml_node sprite : root.children()) {
            if (sprite.type() != pugi::node_element) continue;
            std::optional<std::string> name;
            if (auto n = sprite.attribute("n")) name = n.value();
            auto   number = [&](const char* attribute) { return readWhole(sprite.attribute(attribute).as_string()); };
            double w = number("w"), h = number("h");
            bool   trimmed = sprite.attribute("oX") || sprite.attribute("oY");
            bool   rotated = std::string(sprite.attribute("r").as_string()) == "y";
            addFrame(frames, "TexturePacker XML",
                     {name, number("x"), number("y"), w, h, trimmed ? number("oW") : w, trimmed ? number("oH") : h,
                      trimmed ? number("oX") : 0, trimmed ? number("oY") : 0, rotated ? -90 : 0});
        }
    });
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerJson(const ArcGraphicSource& source,
                                                          const Description&      description) {
    return readText(source, description, [](ArcAtlasFrames& frames, const std::string& text) {
        Json parsed;
        try {
            parsed = Json::parse(text);
        } catch (const Json::exception& error) {
            throw Error(std::string("Invalid JSON: ") + error.what());
        }
        readTexturePackerJson(frames, parsed);
    });
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerJsonData(const ArcGraphicSource& source, const Json& description) {
    Start begun = start(source);
    if (!begun.graphic) return nullptr;
    if (begun.found) return begun.found;
    return fill(begun.graphic, [&](ArcAtlasFrames& frames) { readTexturePackerJson(frames, description); });
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromLibGdx(const ArcGraphicSource& source, const Description& description) {
    return readText(source, description, readLibGdx);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromSpriteSheetPacker(const ArcGraphicSource& source,
                                                          const Description&      description) {
    return readText(source, description, readSpriteSheetPacker);
}

std::shared_ptr<ArcFramesCollection> ArcAtlasFrames::addBorder(ArcPoint* border) {
    return addAtlasBorder(border);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::addAtlasBorder(ArcPoint* border) {
    ArcPoint* total = ArcPoint::get(this->border->get_x() + border->get_x(), this->border->get_y() + border->get_y());
    Ptr       result = findFrame(parent, total);
    if (result) {
        total->put();
    } else {
        result = make<ArcAtlasFrames>(parent, total);
        for (const auto& frame : frames) result->pushFrame(frame->setBorderTo(border));
    }
    border->putWeak();
    return result;
}

}  // namespace arc
