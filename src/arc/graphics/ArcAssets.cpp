/*
 * Draws the engine logo from a constant table of polygons and turns asset ids and bitmap classes
 * into bitmaps, sounds and frames. The whole logo is drawn by calling the single-piece method once
 * per piece, in table order. Lookups for graphic sources are passed on to ArcGraphicSource, so its
 * rules for bitmaps and keys hold here too.
 */
#include "arc/graphics/ArcAssets.h"

#include <utility>

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/ArcGraphicSource.h"
#include "arc/graphics/EmbeddedBitmaps.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/media/Sound.h"
#include "dais/utils/Assets.h"
#include "dais/utils/EmbeddedResources.h"
#include "lang/Class.h"

namespace arc {
namespace {

// The list merely refers to its array of points. That array lives as long as LOGO because the
// table is initialised in place; a copied piece shares it.
struct LogoPiece {
    uint32_t                                   color;
    std::initializer_list<std::pair<int, int>> points;
};

// Each polygon ends on its first point.
const LogoPiece LOGO[] = {
    {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
    {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
    {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
    {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
    {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
};

}  // namespace

void ArcAssets::drawLogo(dais::Graphics& graphics) {
    // LOGO_PIECES has to equal the number of entries in LOGO, as the table is indexed without a
    // check.
    for (int piece = 0; piece < LOGO_PIECES; ++piece) drawLogoPiece(graphics, piece);
}

void ArcAssets::drawLogoPiece(dais::Graphics& graphics, int piece, double offsetX, double offsetY) {
    const LogoPiece& logoPiece = LOGO[piece];
    graphics.beginFill(logoPiece.color);
    bool first = true;
    for (const auto& [x, y] : logoPiece.points) {
        // Moving to the first point keeps the outline from being joined to the previous pen
        // position. Piece 1 at offset (10, 20) starts at (10, 20) and draws its first edge to (35,
        // 20).
        if (first)
            graphics.moveTo(x + offsetX, y + offsetY);
        else
            graphics.lineTo(x + offsetX, y + offsetY);
        first = false;
    }
    graphics.endFill();
}

std::shared_ptr<dais::BitmapData> ArcAssets::getBitmapData(const std::string& id) {
    if (!dais::Assets::exists(id)) return nullptr;
    return dais::Assets::getBitmapData(id, false);
}

std::shared_ptr<dais::Sound> ArcAssets::getSound(const std::string& id) {
    return dais::Assets::getSound(id + ".ogg");
}

std::shared_ptr<dais::BitmapData> ArcAssets::getBitmapFromClass(const lang::Class& type) {
    return type.createAs<dais::BitmapData>();
}

std::shared_ptr<ArcAtlasFrames> ArcAssets::getVirtualInputFrames() {
    // The regions of the sheet, one "name = x y width height" line each.
    const auto* data = dais::EmbeddedResources::find("__ASSET__:file_arc_system_VirtualInputData");
    // The size is passed because the bytes need not end in a zero. A missing resource gives an
    // empty text.
    std::string text = data ? std::string(reinterpret_cast<const char*>(data->data), data->size) : std::string();
    auto        graphic = ArcGraphic::fromClass(&lang::Class::of<GraphicVirtualInput>());
    return ArcAtlasFrames::fromSpriteSheetPacker(graphic, text);
}

std::shared_ptr<dais::BitmapData> ArcAssets::resolveBitmapData(const ArcGraphicSource& source) {
    return ArcGraphicSource::resolveBitmapData(source);
}

std::optional<std::string> ArcAssets::resolveKey(const ArcGraphicSource&           source,
                                                 const std::optional<std::string>& key) {
    return ArcGraphicSource::resolveKey(source, key);
}

}  // namespace arc
