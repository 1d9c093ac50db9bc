#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dais {
class BitmapData;
class Graphics;
class Sound;
}  // namespace dais

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcAtlasFrames;
class ArcGraphicSource;

/// The engine's font names, its logo drawing and the lookups through which it turns an asset id or a bitmap
/// class into a bitmap, and an engine sound id into a sound.
class ArcAssets {
public:
    ArcAssets() = delete;

    /// Family of the embedded default font.
    static constexpr const char* FONT_DEFAULT = "Nokia Cellphone FC Small";
    /// Family of the embedded font of the debugger overlay.
    static constexpr const char* FONT_DEBUGGER = "Monsterrat";

    /// Filled pieces of the engine logo: the centre diamond, then the corners top-left, top-right, bottom-left and
    /// bottom-right.
    static constexpr int LOGO_PIECES = 5;
    /// Adds the five filled pieces of the engine logo, a 100 x 100 drawing, to what the graphics hold.
    static void drawLogo(dais::Graphics& graphics);
    /// Adds one piece (0 to LOGO_PIECES - 1) of the logo, moved by the offset.
    static void drawLogoPiece(dais::Graphics& graphics, int piece, double offsetX = 0, double offsetY = 0);
    /// The engine sound of that id, which is written without extension ("arc/sounds/beep"); null when unknown.
    static std::shared_ptr<dais::Sound> getSound(const std::string& id);
    /// The image asset of that id, bypassing the platform's bitmap cache; null for an unknown id.
    static std::shared_ptr<dais::BitmapData> getBitmapData(const std::string& id);
    /// A new instance of the class when it is a bitmap, else null.
    static std::shared_ptr<dais::BitmapData> getBitmapFromClass(const lang::Class& type);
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
