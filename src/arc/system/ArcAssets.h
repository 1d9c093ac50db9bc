#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dais {
class BitmapData;
class Graphics;
}  // namespace dais

namespace arc {

class ArcAtlasFrames;
class ArcGraphicSource;
class Class;

/// The engine's font names, its logo drawing and the lookups through which it turns an asset id or a bitmap
/// class into a bitmap.
class ArcAssets {
public:
    ArcAssets() = delete;

    /// Family of the embedded default font.
    static constexpr const char* FONT_DEFAULT = "Nokia Cellphone FC Small";
    /// Family of the embedded font of the debugger overlay.
    static constexpr const char* FONT_DEBUGGER = "Monsterrat";

    /// Adds the five filled pieces of the engine logo, a 100 x 100 drawing, to what the graphics hold.
    static void drawLogo(dais::Graphics& graphics);
    /// The image asset of that id, bypassing the platform's bitmap cache; null for an unknown id.
    static std::shared_ptr<dais::BitmapData> getBitmapData(const std::string& id);
    /// A new instance of the class when it is a bitmap, else null.
    static std::shared_ptr<dais::BitmapData> getBitmapFromClass(const Class& type);
    /// The frames of the on-screen gamepad sheet, one per named region ("base", "thumb", "a", ...).
    static std::shared_ptr<ArcAtlasFrames> getVirtualInputFrames();
    /// A bitmap as it is, a new instance of a bitmap class, the image asset of an id; null for anything else.
    static std::shared_ptr<dais::BitmapData> resolveBitmapData(const ArcGraphicSource& source);
    /// The key the graphic cache files a source under: `key` when given, else an asset id itself or a bitmap
    /// class's full name; empty for a bitmap (the cache makes a unique key then) and for a graphic.
    static std::optional<std::string> resolveKey(const ArcGraphicSource&           source,
                                                 const std::optional<std::string>& key = std::nullopt);
};

}  // namespace arc
