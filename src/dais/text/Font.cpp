/*
 * Keeps a process-wide list of fonts, looks them up by name and style, and renders glyphs to
 * coverage bitmaps with FreeType. Registration opens a face over the font's own bytes, measures
 * whether the outlines lie on a coarse grid, and lists the font once the face is usable; the
 * measured grid later picks the load flags and render mode. The FreeType face and the HarfBuzz
 * font built on it share one current size, so metrics, shaping and fresh glyph renders go through
 * selectSize first.
 */
#include "dais/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>

#include <cmath>
#include <numeric>

#include "keel/Log.h"

namespace dais {

/// The FreeType library; every font keeps it alive, so faces never outlive it.
struct Font::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

namespace {

/// The largest em, in design pixels, that still counts as a pixel font.
constexpr int MAX_PIXEL_GRID = 32;

struct Registry {
    // Held as void because Library is a private type of Font that this namespace cannot name;
    // registerFont casts it back.
    std::shared_ptr<void>              library;
    std::vector<std::shared_ptr<Font>> fonts;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

long toFixed(double size) {
    return std::lround(size * 64);
}

}  // namespace

std::shared_ptr<Font> Font::registerFont(const std::string& fontName, std::vector<uint8_t> data, FontStyle style,
                                         const std::string& assetId) {
    Registry& reg = registry();
    if (!reg.library) reg.library = std::make_shared<Library>();
    auto library = std::static_pointer_cast<Library>(reg.library);

    std::shared_ptr<Font> font(new Font());
    font->library_ = library;
    // FreeType reads a memory face from the caller's buffer without copying it, so the bytes move
    // into the font before the face opens and stay there.
    font->data_ = std::move(data);
    if (!library->handle || font->data_.empty() ||
        FT_New_Memory_Face(library->handle, font->data_.data(), static_cast<FT_Long>(font->data_.size()), 0,
                           &font->face_) != 0 ||
        !FT_IS_SCALABLE(font->face_)) {
        keel::log("fonts", "cannot read the font data of \"" + fontName + "\"");
        return nullptr;
    }
    font->fontName_ = fontName;
    font->assetId_ = assetId;
    font->style_ = style;
    font->pixelGrid_ = font->detectPixelGrid();
    font->shaper_ = hb_ft_font_create_referenced(font->face_);

    // Reached only once the new data has opened, so a failed registration leaves the earlier font
    // listed. Holders of a replaced font keep it alive.
    std::erase_if(reg.fonts, [&](const auto& f) { return f->fontName_ == fontName && f->style_ == style; });
    reg.fonts.push_back(font);
    return font;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts() {
    return registry().fonts;
}

std::shared_ptr<Font> Font::fromAssetId(const std::string& assetId) {
    for (const auto& font : registry().fonts) {
        if (!assetId.empty() && font->assetId_ == assetId) return font;
    }
    return nullptr;
}

std::shared_ptr<Font> Font::find(const std::string& fontName, bool bold, bool italic) {
    const auto& fonts = registry().fonts;
    auto        closest = [&](const std::string& name) -> std::shared_ptr<Font> {
        std::shared_ptr<Font> best;
        int                   bestScore = -1;
        for (const auto& font : fonts) {
            if (font->fontName_ != name && font->assetId_ != name) continue;
            // Matching weight outranks matching slant: when bold italic is asked for, a bold font
            // scores 2 and an italic one 1. On a tie the font registered earlier stays.
            int score = (font->isBold() == bold ? 2 : 0) + (font->isItalic() == italic ? 1 : 0);
            if (score > bestScore) best = font, bestScore = score;
        }
        return best;
    };
    if (auto font = closest(fontName)) return font;
    if (auto font = closest(DEFAULT_FONT_NAME)) return font;
    return fonts.empty() ? nullptr : fonts.front();
}

void Font::clearRegistry() {
    registry().fonts.clear();
}

Font::Metrics Font::metrics(double size) {
    selectSize(size);
    const FT_Size_Metrics& m = face_->size->metrics;
    // 26.6 fixed point; metrics lie far below where a double stops holding whole numbers exactly.
    return {static_cast<double>(m.ascender) / 64.0, static_cast<double>(-m.descender) / 64.0};
}

hb_font_t* Font::shaper(double size) {
    selectSize(size);
    return shaper_;
}

const Font::Glyph& Font::glyph(unsigned glyphIndex, double size) {
    // Sizes that round to the same 1/64 pixel share an entry: glyph 5 at size 8 has 5 in the high
    // half and 512 in the low.
    uint64_t key = static_cast<uint64_t>(glyphIndex) << 32 | static_cast<uint32_t>(toFixed(size));
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    selectSize(size);
    // The entry exists before rendering, so a glyph that fails stays cached as an empty one and is
    // not tried again.
    Glyph& out = glyphs_[key];
    // Pixel fonts are drawn in black and white from their unhinted outline, which lies on the pixel grid at whole
    // multiples of the design size: no blur, no fringe.
    FT_Int32 loadFlags = isPixelFont() ? FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face_, glyphIndex, loadFlags) != 0 ||
        FT_Render_Glyph(face_->glyph, isPixelFont() ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return out;
    }
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            bool    mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            // Monochrome rows pack eight pixels to a byte, leftmost in the top bit: x = 10 tests
            // byte 1 with mask 0x20.
            uint8_t value = mono ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0) : row[x];
            out.coverage[static_cast<size_t>(y) * out.width + x] = value;
        }
    }
    return out;
}

Font::~Font() {
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

void Font::selectSize(double size) {
    // The floor of 1 cannot equal the initial -1, so the first call sets a size.
    long fixed = std::max(1L, toFixed(size));
    if (fixed == currentSize_) return;
    FT_Set_Char_Size(face_, 0, fixed, 72, 72);
    // HarfBuzz keeps its own scale taken from the face and must be told when that changes.
    if (shaper_) hb_ft_font_changed(shaper_);
    currentSize_ = fixed;
}

int Font::detectPixelGrid() const {
    // A pixel font draws every printable ASCII glyph with straight on-curve points on a coarse grid of font
    // units; the grid step gives the design size.
    long step = 0;
    for (FT_ULong code = 33; code < 127; ++code) {
        FT_UInt index = FT_Get_Char_Index(face_, code);
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) continue;
        const FT_Outline& outline = face_->glyph->outline;
        for (int i = 0; i < outline.n_points; ++i) {
            if (FT_CURVE_TAG(outline.tags[i]) != FT_CURVE_TAG_ON) return 0;
            // A gcd with 0 gives the other value, so the starting 0 and zero coordinates leave the
            // step alone. With 1024 units per em and coordinates whose common divisor is 128, the
            // result is 8.
            step = std::gcd(step, std::gcd(std::labs(outline.points[i].x), std::labs(outline.points[i].y)));
        }
    }
    int unitsPerEm = face_->units_per_EM;
    if (step == 0 || unitsPerEm % step != 0 || unitsPerEm / step > MAX_PIXEL_GRID) return 0;
    return static_cast<int>(unitsPerEm / step);
}

}  // namespace dais
