/*
 * Reduces an image source to a bitmap or to a key, whichever the caller needs, by testing the
 * possible kinds in a fixed order.
 */
#include "arc/graphics/ArcGraphicSource.h"

#include "arc/graphics/ArcGraphic.h"
#include "lang/Class.h"
#include "dais/display/BitmapData.h"
#include "dais/utils/Assets.h"

namespace arc {

std::optional<std::string> ArcGraphicSource::text() const {
    if (_assetKey) return _assetKey;
    if (_class != nullptr) return _class->name();
    return std::nullopt;
}

std::shared_ptr<dais::BitmapData> ArcGraphicSource::resolveBitmapData(const ArcGraphicSource& source) {
    if (auto bitmap = source.bitmap()) return bitmap;
    if (auto type = source.bitmapClass()) return ArcGraphic::bitmapOfClass(type);
    if (source.assetKey()) return ArcGraphic::bitmapOfAsset(*source.assetKey());
    return nullptr;
}

std::optional<std::string> ArcGraphicSource::resolveKey(const ArcGraphicSource&           source,
                                                        const std::optional<std::string>& key) {
    // A source holding a bare bitmap or a graphic has no text, so without a given key the result
    // is empty and ArcAtlas::addNode packs nothing.
    if (key) return key;
    return source.text();
}

}  // namespace arc
