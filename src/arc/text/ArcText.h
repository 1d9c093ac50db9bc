#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/math/ArcMatrix.h"
#include "arc/text/ArcTextBorderStyle.h"
#include "arc/text/ArcTextFormat.h"
#include "arc/text/ArcTextFormatMarkerPair.h"
#include "arc/text/ArcTextFormatRange.h"
#include "dais/geom/ColorTransform.h"
#include "dais/text/TextFormat.h"

namespace dais {
class BitmapData;
class TextField;
}  // namespace dais

namespace arc {

class ArcAtlas;

/// A sprite that shows text: it owns a platform text field, and renders it into a bitmap graphic of its own
/// (with a shadow or outline in a border colour, and coloured spans) only after something that changes the picture
/// was set. Setters only mark the text; the bitmap is rebuilt once, before the text is next drawn, measured or has
/// its hit box updated. The text's colour comes from its format, not from the sprite's tint; only `alpha` reaches
/// its colour transform.
class ArcText : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.text.ArcText";
    /// Pixels added to the laid-out text height to make the bitmap height.
    static constexpr int VERTICAL_GUTTER = 4;

    ArcText() = default;

protected:
    friend struct lang::MakeAccess;
    /// A field width of 0 or less sizes the field to the text; a larger one wraps the text at that width. A null or
    /// empty text still lays out one line (the field holds a space), so the first bitmap is one line high.
    void construct(double x = 0, double y = 0, double fieldWidth = 0,
                   const std::optional<std::string>& text = std::nullopt, int size = 8, bool embeddedFont = true);

public:
    /// Drops the text field and hands `shadowOffset` back to its pool; the bitmap leaves the cache once unused.
    void onDestroy() override;

    // look; each returns this text
    /// A null font selects the default font (with `embeddedFont`) or keeps the current one (without); the border
    /// size and quality go back to 1.
    ArcText* setFormat(const std::optional<std::string>& font = std::nullopt, int size = 8, uint32_t color = 0xFFFFFFFF,
                       const std::optional<std::string>& alignment = std::nullopt,
                       std::optional<ArcTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0x00000000,
                       bool embeddedFont = true);
    ArcText* setBorderStyle(ArcTextBorderStyle style, uint32_t color = 0x00000000, double size = 1, double quality = 1);
    /// The text field takes the whole-text format as its default and over the whole text; marks the text.
    void updateDefaultFormat();

    // formats and markup (positions in code points); each returns this text
    /// Start and end as the platform reads them: the defaults format the whole text, an end of 0 or less with a
    /// positive start only the character at start.
    ArcText* addFormat(const std::shared_ptr<ArcTextFormat>& format, int start = -1, int end = -1);
    /// Drops the ranges of this very format; with both positions given only those that overlap or touch them.
    ArcText* removeFormat(const std::shared_ptr<ArcTextFormat>& format, std::optional<int> start = std::nullopt,
                          std::optional<int> end = std::nullopt);
    ArcText* clearFormats();
    /// The input without its markers becomes the text, and what stood between two markers of a rule takes the
    /// rule's format (a marker left open formats to the end). An empty rule list changes nothing.
    ArcText* applyMarkup(const std::string& input, const std::vector<ArcTextFormatMarkerPair>& rules);
    /// A copy of the text field's default format without margins, indent and leading.
    dais::TextFormat dtfCopy() const;

    // the bitmap
    /// Brings the bitmap up to date when the text is marked; nothing otherwise.
    void regenGraphic();
    /// Draws the text field into the target at the current drawing position.
    void drawTextFieldTo(const std::shared_ptr<dais::BitmapData>& target);
    /// Moves the drawing position by (x, y), then draws into the border target.
    void copyTextWithOffset(double x, double y);
    /// Draws the border copies of the current border style.
    void applyBorderStyle();
    /// Lays the translucent border bitmap over the text's bitmap at the border colour's alpha.
    void applyBorderTransparency();
    /// Formats the text field for one drawing pass: its own colours, or the border colours.
    void applyFormats(dais::TextFormat& formatAdjusted, bool useBorderColor = false);
    /// Font, bold, italic, size and colour (unset ones too), and with `withAlign` the alignment.
    static void copyTextFormat(const dais::TextFormat& from, dais::TextFormat& to, bool withAlign = true);
    /// Moves the bitmap into the atlas; false, and nothing changed, when the atlas has no room for it.
    bool stampOnAtlas(ArcAtlas& atlas);

    // sprite overrides
    void     draw() override;
    void     drawFrame(bool force = false) override;
    void     calcFrame(bool onTile = false) override;
    void     updateHitbox() override;
    double   get_width() const override;
    double   get_height() const override;
    uint32_t set_color(uint32_t value) override;
    void     updateColorTransform() override;
    /// Clears the mark: the new frames are the regenerated picture.
    std::shared_ptr<ArcFramesCollection> set_frames(const std::shared_ptr<ArcFramesCollection>& frames) override;
    /// Lets the previous bitmap graphic leave the cache when nothing uses it any more.
    std::shared_ptr<ArcGraphic> set_graphic(const std::shared_ptr<ArcGraphic>& graphic) override;

    // properties
    const std::string&  get_text() const { return _text; }
    virtual std::string set_text(const std::string& value);
    /// The format's size, truncated; 0 when it has none.
    int         get_size() const;
    virtual int set_size(int value);
    /// The font name last set; an asset path of a font reads as that font's name.
    const std::optional<std::string>& get_font() const { return _font; }
    std::optional<std::string>        set_font(const std::optional<std::string>& value);
    bool                              get_embedded() const;
    std::optional<std::string>        get_systemFont() const { return _defaultFormat.font; }
    /// A font of the system by name; turns embedded fonts off and keeps `font`.
    std::string set_systemFont(const std::string& value);
    bool        get_bold() const { return _defaultFormat.bold.value_or(false); }
    bool        set_bold(bool value);
    bool        get_italic() const { return _defaultFormat.italic.value_or(false); }
    bool        set_italic(bool value);
    bool        get_wordWrap() const;
    bool        set_wordWrap(bool value);
    /// One of the `ArcTextAlign` names.
    std::string        get_alignment() const;
    std::string        set_alignment(const std::string& value);
    ArcTextBorderStyle get_borderStyle() const { return _borderStyle; }
    ArcTextBorderStyle set_borderStyle(ArcTextBorderStyle value);
    uint32_t           get_borderColor() const { return _borderColor; }
    uint32_t           set_borderColor(uint32_t value);
    double             get_borderSize() const { return _borderSize; }
    double             set_borderSize(double value);
    double             get_borderQuality() const { return _borderQuality; }
    /// Clamped to 0..1; returns the clamped value.
    double                                 set_borderQuality(double value);
    double                                 get_fieldWidth() const;
    double                                 set_fieldWidth(double value);
    bool                                   get_autoSize() const;
    bool                                   set_autoSize(bool value);
    const std::vector<ArcTextFormatRange>& get_formatRanges() const { return _formatRanges; }
    /// Whether the bitmap will be rebuilt before the next draw or measurement.
    bool isMarked() const { return _regen; }

    /// The platform field this sprite owns; null once destroyed.
    std::shared_ptr<dais::TextField> textField;
    /// Where SHADOW puts the text, in border sizes from the copies' end; changing it does not mark the text.
    ArcPoint* shadowOffset = nullptr;

private:
    void                                     regenSize(double width, double height);
    void                                     clearBitmaps();
    const std::shared_ptr<dais::BitmapData>& borderTarget() const;
    int                                      textLength() const;

    std::string                         _text;
    ArcTextBorderStyle                  _borderStyle = ArcTextBorderStyle::NONE;
    uint32_t                            _borderColor = 0x00000000;
    double                              _borderSize = 1;
    double                              _borderQuality = 1;
    dais::TextFormat                    _defaultFormat;
    dais::TextFormat                    _formatAdjusted;
    std::vector<ArcTextFormatRange>     _formatRanges;
    std::optional<std::string>          _font;
    bool                                _regen = true;
    bool                                _regenerating = false;
    std::shared_ptr<dais::BitmapData>   _borderPixels;
    std::optional<dais::ColorTransform> _borderColorTransform;
    bool                                _hasBorderAlpha = false;
    /// Where the text field is drawn into the bitmap during a rebuild.
    ArcMatrix _fieldMatrix;
};

}  // namespace arc
