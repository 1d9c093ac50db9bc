/*
 * Turns a graphic and its atlas description into a collection of frames, and derives bordered
 * collections from it. A reader takes the graphic from the bitmap cache and looks for a collection
 * filed with it; only without one does it parse, check and add the frames. The graphic's list of
 * atlas collections is the shared state: lookups search it, and a failed read takes its entry out.
 * Bordered collections use the same lookup, with the border as the key.
 */
#include "arc/graphics/frames/ArcAtlasFrames.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "arc/ArcG.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcAtlasDescription.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/utils/Assets.h"
#include "lang/Error.h"

namespace arc {

using Json = nlohmann::ordered_json;

void ArcAtlasFrames::construct(std::shared_ptr<ArcGraphic> parent, ArcPoint* border) {
    ArcFramesCollection::construct(std::move(parent), ArcFrameCollectionType::ATLAS, border);
}

// Without a border the search key is (0, 0), so a bordered collection is not returned to a caller
// who asked for none. The graphic must not be null.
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
    // Given back only after the loop, since the comparison above still reads it.
    if (border != nullptr) border->putWeak();
    return found;
}

namespace {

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
    auto frames = lang::make<ArcAtlasFrames>(graphic);
    try {
        read(*frames);
    } catch (...) {
        // Taken by reference so that the graphic's own list changes, and before destroy, so that a
        // lookup cannot meet a destroyed collection.
        auto& filed = graphic->getFramesCollections(ArcFrameCollectionType::ATLAS);
        filed.erase(std::remove(filed.begin(), filed.end(), frames), filed.end());
        frames->destroy();
        throw;
    }
    return frames;
}

/// Checks the description against the graphic and files its frames.
void addFrames(ArcAtlasFrames& frames, const ArcAtlasDescription& description) {
    // Runs over the whole description before the first frame is added, so damage in a late entry
    // throws before any frame is built.
    description.check(frames.parent->width, frames.parent->height);
    for (const ArcAtlasEntry& e : description.entries) {
        frames.addAtlasFrame(ArcRect::get(e.x, e.y, e.width, e.height), ArcPoint::get(e.sourceWidth, e.sourceHeight),
                             ArcPoint::get(e.offsetX, e.offsetY), e.name, e.angle, e.flipX, e.flipY);
    }
}

/// The steps every text reader shares: the cached graphic, a collection filed before, the description's text.
ArcAtlasFrames::Ptr readText(const ArcGraphicSource& source, const ArcAtlasFrames::Description& description,
                             ArcAtlasDescription (*read)(const std::string&)) {
    Start begun = start(source);
    if (!begun.graphic) return nullptr;
    // Tested before the description, so a null description still yields a filed collection and no
    // text is loaded for nothing.
    if (begun.found) return begun.found;
    if (!description) return nullptr;
    std::string text = descriptionText(*description);
    // Capturing by reference holds because fill runs the callback before it returns. Parsing
    // happens inside it, so malformed text also goes through fill's clean-up.
    return fill(begun.graphic, [&](ArcAtlasFrames& frames) { addFrames(frames, read(text)); });
}

}  // namespace

ArcAtlasFrames::Ptr ArcAtlasFrames::fromSparrow(const ArcGraphicSource& source, const Description& description) {
    return readText(source, description, ArcAtlasDescription::readSparrow);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerXml(const ArcGraphicSource& source,
                                                         const Description&      description) {
    return readText(source, description, ArcAtlasDescription::readTexturePackerXml);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerJson(const ArcGraphicSource& source,
                                                          const Description&      description) {
    return readText(source, description, ArcAtlasDescription::readTexturePackerJson);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromTexturePackerJsonData(const ArcGraphicSource& source, const Json& description) {
    Start begun = start(source);
    if (!begun.graphic) return nullptr;
    if (begun.found) return begun.found;
    return fill(begun.graphic, [&](ArcAtlasFrames& frames) {
        addFrames(frames, ArcAtlasDescription::readTexturePackerJsonData(description));
    });
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromLibGdx(const ArcGraphicSource& source, const Description& description) {
    return readText(source, description, ArcAtlasDescription::readLibGdx);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::fromSpriteSheetPacker(const ArcGraphicSource& source,
                                                          const Description&      description) {
    return readText(source, description, ArcAtlasDescription::readSpriteSheetPacker);
}

std::shared_ptr<ArcFramesCollection> ArcAtlasFrames::addBorder(ArcPoint* border) {
    return addAtlasBorder(border);
}

ArcAtlasFrames::Ptr ArcAtlasFrames::addAtlasBorder(ArcPoint* border) {
    // Borders add up: a collection with border (1, 1) that is given (2, 2) is searched for and
    // created under (3, 3).
    ArcPoint* total = ArcPoint::get(this->border->get_x() + border->get_x(), this->border->get_y() + border->get_y());
    Ptr       result = findFrame(parent, total);
    if (result) {
        // The collection found has its own border point, so the one made for the search goes back.
        total->put();
    } else {
        result = lang::make<ArcAtlasFrames>(parent, total);
        // Passes the extra border, not the sum, because these frames are already cut by this
        // collection's own border.
        for (const auto& frame : frames) result->pushFrame(frame->setBorderTo(border));
    }
    // Released last, as the loop above reads it for each frame.
    border->putWeak();
    return result;
}

}  // namespace arc
