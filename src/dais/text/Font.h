#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lang/Object.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t    hb_font_t;

namespace dais {

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };

/// A font registered with the platform's font list: TrueType data under a family name. Registration and look-up
/// are static; every text field draws with the fonts registered here.
class Font : public lang::Object {
public:
    /// Family name of the font texts use when they name none or an unknown one.
    static constexpr const char* DEFAULT_FONT_NAME = "Nokia Cellphone FC Small";

    /// Pixel size of a glyph's ascent and descent.
    struct Metrics {
        double ascent = 0;
        double descent = 0;
    };
    /// A rendered glyph: coverage 0..255 per pixel, placed relative to the pen on the baseline.
    struct Glyph {
        int                  left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };

    // registry
    /// Registers the font data under `fontName` (the name texts ask for, whatever the file calls itself) and,
    /// when given, under the asset id it was loaded from. A family and style registered again replaces the
    /// earlier font. Null, and the registry unchanged, when the data is not a font.
    static std::shared_ptr<Font> registerFont(const std::string& fontName, std::vector<uint8_t> data,
                                              FontStyle style = FontStyle::REGULAR, const std::string& assetId = "");
    /// Every registered font, in the order of registration.
    static std::vector<std::shared_ptr<Font>> enumerateFonts();
    /// Null when no font was registered under that asset id.
    static std::shared_ptr<Font> fromAssetId(const std::string& assetId);
    /// The font of that family (or asset id) in the closest style; an unknown name gives the default font, and
    /// with no default font registered the first font. Null only when nothing is registered.
    static std::shared_ptr<Font> find(const std::string& fontName, bool bold = false, bool italic = false);
    /// Empties the font list.
    static void clearRegistry();

    // description
    const std::string& get_fontName() const { return fontName_; }
    FontStyle          get_fontStyle() const { return style_; }
    const std::string& get_assetId() const { return assetId_; }
    /// For a pixel font, the size in pixels at which one design pixel is one screen pixel; 0 for outline fonts.
    /// Pixel fonts are drawn without antialiasing.
    int  get_pixelGrid() const { return pixelGrid_; }
    bool isPixelFont() const { return pixelGrid_ > 0; }
    bool isBold() const { return style_ == FontStyle::BOLD || style_ == FontStyle::BOLD_ITALIC; }
    bool isItalic() const { return style_ == FontStyle::ITALIC || style_ == FontStyle::BOLD_ITALIC; }

    // glyphs
    Metrics metrics(double size);
    /// The HarfBuzz font at `size`, for shaping; owned by this font.
    hb_font_t* shaper(double size);
    /// Rendered once per glyph and size, then kept.
    const Glyph& glyph(unsigned glyphIndex, double size);

    ~Font() override;

private:
    struct Library;
    Font() = default;
    void selectSize(double size);
    int  detectPixelGrid() const;

    std::shared_ptr<Library>            library_;
    std::vector<uint8_t>                data_;
    FT_Face                             face_ = nullptr;
    hb_font_t*                          shaper_ = nullptr;
    std::string                         fontName_;
    std::string                         assetId_;
    FontStyle                           style_ = FontStyle::REGULAR;
    int                                 pixelGrid_ = 0;
    long                                currentSize_ = -1;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace dais
