#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>

#include "arc/graphics/ArcGraphic.h"
#include "dais/display/BitmapData.h"

namespace lang {
class Class;
}  // namespace lang

namespace arc {

/// What the graphic cache and the atlas readers accept as an image: a graphic, a bitmap, an asset key, or a bitmap
/// class (a class whose instance made with no arguments is a bitmap holding an embedded image). Null by default.
class ArcGraphicSource {
public:
    ArcGraphicSource() = default;
    ArcGraphicSource(std::nullptr_t) {}
    template <std::derived_from<ArcGraphic> T>
    ArcGraphicSource(std::shared_ptr<T> graphic) {
        _graphic = std::move(graphic);
    }
    template <std::derived_from<dais::BitmapData> T>
    ArcGraphicSource(std::shared_ptr<T> bitmap) {
        _bitmap = std::move(bitmap);
    }
    ArcGraphicSource(std::string assetKey) : _assetKey(std::move(assetKey)) {}
    ArcGraphicSource(const char* assetKey) : _assetKey(std::string(assetKey)) {}
    /// A bitmap class; null counts as no source.
    ArcGraphicSource(const lang::Class* bitmapClass) : _class(bitmapClass) {}

    bool isNull() const { return !_graphic && !_bitmap && !_assetKey && _class == nullptr; }
    const std::shared_ptr<ArcGraphic>&       graphic() const { return _graphic; }
    const std::shared_ptr<dais::BitmapData>& bitmap() const { return _bitmap; }
    const std::optional<std::string>&        assetKey() const { return _assetKey; }
    const lang::Class*                       bitmapClass() const { return _class; }
    /// The asset key, or for a bitmap class its full name (which names no asset); empty for other sources.
    std::optional<std::string> text() const;

    /// The bitmap of the source: a bitmap as it is, a new instance of a bitmap class, the image asset of a key
    /// (loaded without the asset cache); null for anything else, a graphic included, and for unknown assets.
    static std::shared_ptr<dais::BitmapData> resolveBitmapData(const ArcGraphicSource& source);
    /// `key` when given; else an asset key itself or a bitmap class's name; else empty.
    static std::optional<std::string> resolveKey(const ArcGraphicSource&           source,
                                                 const std::optional<std::string>& key = std::nullopt);

private:
    std::shared_ptr<ArcGraphic>       _graphic;
    std::shared_ptr<dais::BitmapData> _bitmap;
    std::optional<std::string>        _assetKey;
    const lang::Class*                _class = nullptr;
};
}  // namespace arc
