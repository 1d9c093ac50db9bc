/*
 * Renders text by laying it out in a text field and drawing that field into the sprite's bitmap.
 * Setters change the field or the default format and mark the bitmap stale with `_regen`;
 * `regenGraphic` rebuilds it later, when the text is drawn, measured or framed. A rebuild sizes or
 * clears the bitmap, draws the border copies, blends in a translucent border and draws the text on
 * top. Those steps share `_fieldMatrix` and `_formatAdjusted`, so their order matters. Format
 * ranges, added directly or found by markup, are laid over the default format in each rebuild.
 */
#include "arc/text/ArcText.h"

#include <algorithm>

#include "arc/ArcG.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/graphics/atlas/ArcNode.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/math/ArcPoint.h"
#include "arc/text/ArcTextAlign.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/display/BitmapData.h"
#include "dais/text/Font.h"
#include "dais/text/TextField.h"
#include "dais/utils/Assets.h"
#include "lang/Num.h"
#include "lang/Restore.h"
#include "lang/Strings.h"

namespace arc {

void ArcText::construct(double x, double y, double fieldWidth, const std::optional<std::string>& text, int size,
                        bool embeddedFont) {
    ArcSprite::construct(x, y);
    bool empty = !text || text->empty();
    // The field does not exist yet, so this only stores the text; the field gets its content
    // further down.
    set_text(empty ? "" : *text);

    textField = lang::make<dais::TextField>();
    textField->selectable = false;
    textField->set_multiline(true);
    textField->set_wordWrap(true);
    _defaultFormat = dais::TextFormat();
    _defaultFormat.size = size;
    _defaultFormat.color = 0xFFFFFF;
    set_font(ArcAssets::FONT_DEFAULT);
    _formatAdjusted = dais::TextFormat();
    textField->set_defaultTextFormat(_defaultFormat);
    // A space keeps the first bitmap one line high.
    textField->set_text(empty ? " " : *text);
    set_fieldWidth(fieldWidth);
    // `set_font` above has switched embedding on, so the caller's choice has to come after it.
    textField->embedFonts = embeddedFont;
    textField->sharpness = 100;
    textField->set_height(10);

    set_allowCollisions(NONE);
    set_moves(false);
    drawFrame(true);
    shadowOffset = ArcPoint::get(1, 1);
}

void ArcText::onDestroy() {
    // Dropping the field first turns `regenGraphic` into a no-op, so reading the size during the
    // base clean-up cannot start a rebuild.
    textField = nullptr;
    _font.reset();
    _defaultFormat = dais::TextFormat();
    _formatAdjusted = dais::TextFormat();
    shadowOffset = ArcDestroyUtil::put(shadowOffset);
    ArcSprite::onDestroy();
}

// look

ArcText* ArcText::setFormat(const std::optional<std::string>& font, int size, uint32_t color,
                            const std::optional<std::string>& alignment, std::optional<ArcTextBorderStyle> borderStyle,
                            uint32_t borderColor, bool embeddedFont) {
    // With embedding, a missing font selects the default font. Without it, a missing font leaves
    // both the font and the embedding as they were.
    if (embeddedFont) {
        set_font(font);
    } else if (font) {
        set_systemFont(*font);
    }
    set_size(size);
    set_color(color);
    if (alignment) set_alignment(*alignment);
    // Border size and quality are not passed on, so they go back to the default arguments of
    // `setBorderStyle`, whatever was set before.
    setBorderStyle(borderStyle.value_or(ArcTextBorderStyle::NONE), borderColor);
    updateDefaultFormat();
    return this;
}

ArcText* ArcText::setBorderStyle(ArcTextBorderStyle style, uint32_t color, double size, double quality) {
    set_borderStyle(style);
    set_borderColor(color);
    set_borderSize(size);
    set_borderQuality(quality);
    return this;
}

void ArcText::updateDefaultFormat() {
    if (textField) {
        // The default format covers text set later; characters already in the field need
        // `setTextFormat` too. That second call also overwrites the formats of the ranges, which
        // the next rebuild lays on again.
        textField->set_defaultTextFormat(_defaultFormat);
        textField->setTextFormat(_defaultFormat);
    }
    _regen = true;
}

// formats and markup

ArcText* ArcText::addFormat(const std::shared_ptr<ArcTextFormat>& format, int start, int end) {
    if (!format) return this;
    _formatRanges.emplace_back(format, start, end);
    // `applyFormats` stops at the first range that starts beyond the text, so the ranges must stay
    // sorted by start. The stable sort keeps equal starts in the order they were added, and the
    // later one is applied last.
    std::stable_sort(
        _formatRanges.begin(), _formatRanges.end(),
        [](const ArcTextFormatRange& a, const ArcTextFormatRange& b) { return a.range.start < b.range.start; });
    _regen = true;
    return this;
}

ArcText* ArcText::removeFormat(const std::shared_ptr<ArcTextFormat>& format, std::optional<int> start,
                               std::optional<int> end) {
    std::erase_if(_formatRanges, [&](const ArcTextFormatRange& r) {
        if (r.format != format) return false;
        // Without both bounds, each range of this format goes. With them, touching is enough and
        // the range goes whole, not trimmed: bounds 3 and 5 take out a range from 5 to 9.
        if (!start || !end) return true;
        return *start <= r.range.end && *end >= r.range.start;
    });
    _regen = true;
    return this;
}

ArcText* ArcText::clearFormats() {
    _formatRanges.clear();
    updateDefaultFormat();
    return this;
}

namespace {

/// One span found by markup: its rule, where its markers stood, and whether a second marker closed it.
struct MarkupSpan {
    const ArcTextFormatMarkerPair* rule;
    int                            start;
    int                            end;
    bool                           closed;
};

// An empty marker would match at each position, and `removeAll` would never move past it, so such
// rules are skipped.
bool hasMarker(const ArcTextFormatMarkerPair& rule) {
    return rule.marker && !rule.marker->empty();
}

/// Every occurrence counts, also where occurrences overlap; they open and close spans in turn.
void scanSpans(const std::u32string& input, const ArcTextFormatMarkerPair& rule, std::vector<MarkupSpan>& spans) {
    std::u32string marker = lang::strings::toCodePoints(*rule.marker);
    if (input.find(marker) == std::u32string::npos) return;
    // Index of the span still waiting for its second marker, -1 when there is none. An index stays
    // good when `push_back` moves the vector's storage; a pointer would not.
    long open = -1;
    for (size_t p = 0; p < input.size(); ++p) {
        if (input.compare(p, marker.size(), marker) != 0) continue;
        if (open < 0) {
            open = static_cast<long>(spans.size());
            spans.push_back({&rule, static_cast<int>(p), 0, false});
        } else {
            spans[open].end = static_cast<int>(p);
            spans[open].closed = true;
            open = -1;
        }
    }
}

// Copies the stretches between markers in one pass over the original. A marker that forms only
// when two sides join therefore stays: taking ab out of aabb leaves ab.
void removeAll(std::u32string& text, const std::u32string& marker) {
    std::u32string out;
    size_t         from = 0;
    for (size_t at = text.find(marker); at != std::u32string::npos; at = text.find(marker, from)) {
        out.append(text, from, at - from);
        from = at + marker.size();
    }
    out.append(text, from);
    text = std::move(out);
}

/// Every recorded position past `at` moves left by `length`: a marker of that length stood at `at`.
void shiftPast(std::vector<MarkupSpan>& spans, int at, int length) {
    for (MarkupSpan& span : spans) {
        if (span.start > at) span.start -= length;
        if (span.closed && span.end > at) span.end -= length;
    }
}

}  // namespace

// Replaces text and ranges by the marked input: finds the spans, strips the markers, corrects the
// positions and then adds the ranges. Positions count code points, not bytes, so a multi-byte
// character moves them by one. An empty rule list returns at once, with the current text and
// formats kept.
ArcText* ArcText::applyMarkup(const std::string& input, const std::vector<ArcTextFormatMarkerPair>& rules) {
    if (rules.empty()) return this;
    clearFormats();
    std::u32string          text = lang::strings::toCodePoints(input);
    std::vector<MarkupSpan> spans;
    // Spans of a rule without a format are found too, only so that the positions after its markers move with them;
    // they get no range.
    for (const ArcTextFormatMarkerPair& rule : rules) {
        if (hasMarker(rule)) scanSpans(text, rule, spans);
    }
    // Stripping starts only after the spans of all rules are recorded, because they must share the
    // positions of the unstripped input.
    for (const ArcTextFormatMarkerPair& rule : rules) {
        if (hasMarker(rule)) removeAll(text, lang::strings::toCodePoints(*rule.marker));
    }
    // Turns positions in the marked input into positions in the stripped text, one marker at a
    // time. In a*b*c the span is 1 to 3; the marker at 1 pulls the end to 2, and the range 1 to 2
    // covers just the b in abc.
    for (size_t i = 0; i < spans.size(); ++i) {
        int length = static_cast<int>(lang::strings::toCodePoints(*spans[i].rule->marker).size());
        shiftPast(spans, spans[i].start, length);
        if (spans[i].closed) shiftPast(spans, spans[i].end, length);
    }
    set_text(lang::strings::fromCodePoints(text));
    for (const MarkupSpan& span : spans) {
        if (!span.rule->format) continue;
        // A span that was never closed runs to the end of the stripped text.
        addFormat(span.rule->format, span.start, span.closed ? span.end : static_cast<int>(text.size()));
    }
    return this;
}

// Reads the field's format, not `_defaultFormat`; without a field the result is an empty format.
dais::TextFormat ArcText::dtfCopy() const {
    dais::TextFormat copy;
    if (!textField) return copy;
    const dais::TextFormat& current = textField->get_defaultTextFormat();
    copy.font = current.font;
    copy.size = current.size;
    copy.color = current.color;
    copy.bold = current.bold;
    copy.italic = current.italic;
    copy.underline = current.underline;
    copy.url = current.url;
    copy.target = current.target;
    copy.align = current.align;
    return copy;
}

// the bitmap

void ArcText::regenGraphic() {
    // Measuring inside a rebuild (the sprite's own setters read the size) must not start another one.
    if (!textField || !_regen || _regenerating) return;
    // Given back however the rebuild ends: a setter that a subclass overrides may throw, and the text must rebuild
    // at the next measure all the same.
    lang::Restore regenerating(_regenerating, true);

    const std::shared_ptr<ArcGraphic>& graphic = get_graphic();
    double                             oldWidth = graphic ? graphic->width : 0;
    double                             oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;
    double                             newWidth = textField->get_width();
    double                             textHeight = textField->get_textHeight();
    // A text height of zero keeps the previous height, so emptied text does not collapse the
    // sprite.
    double                             newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;
    // A changed size needs a new bitmap; an unchanged one is wiped and used again, which saves an
    // allocation.
    if (oldWidth != newWidth || oldHeight != newHeight) {
        regenSize(newWidth, newHeight);
    } else {
        clearBitmaps();
    }
    if (textLength() > 0) {
        copyTextFormat(_defaultFormat, _formatAdjusted, true);
        // Border copies leave the matrix moved, so each rebuild starts it afresh.
        _fieldMatrix.identity();
        applyBorderStyle();
        applyBorderTransparency();
        // The border pass left its own colours in the field. The text colours have to be back
        // before the final draw, which comes last so that the text covers the border.
        applyFormats(_formatAdjusted, false);
        if (get_graphic()) drawTextFieldTo(get_graphic()->get_bitmap());
    }
    _regen = false;
    resetFrame();
}

void ArcText::regenSize(double width, double height) {
    set_height(height);
    // A key of its own keeps two texts from sharing one cached bitmap and drawing over each other.
    std::string key = ArcG::bitmap ? ArcG::bitmap->getUniqueKey(std::string("text")) : std::string("text");
    makeGraphic(lang::num::toInt(width), lang::num::toInt(height), 0x00000000, false, key);
    // Cloned before anything is drawn, so the border bitmap starts out transparent and has the
    // same size.
    if (_hasBorderAlpha && get_graphic()) _borderPixels = get_graphic()->get_bitmap()->clone();
    frameHeight = lang::num::toInt(get_height());
    textField->set_height(1.2 * get_height());
}

void ArcText::clearBitmaps() {
    if (const auto& graphic = get_graphic()) graphic->get_bitmap()->fillRect(graphic->get_bitmap()->get_rect(), 0);
    if (!_hasBorderAlpha) return;
    // A border bitmap left from an earlier size would cut the border off: it always has the frame's size.
    if (_borderPixels && _borderPixels->get_width() == frameWidth && _borderPixels->get_height() == frameHeight) {
        _borderPixels->fillRect(_borderPixels->get_rect(), 0);
    } else {
        _borderPixels = lang::make<dais::BitmapData>(frameWidth, frameHeight, true, 0x00000000u);
    }
}

// A translucent border is gathered in a bitmap of its own, so that its overlapping copies can be
// faded once as a whole; an opaque one goes straight into the sprite's bitmap. The static null
// gives the returned reference something to refer to when there is no graphic.
const std::shared_ptr<dais::BitmapData>& ArcText::borderTarget() const {
    static const std::shared_ptr<dais::BitmapData> none;
    if (_hasBorderAlpha) return _borderPixels;
    return get_graphic() ? get_graphic()->get_bitmap() : none;
}

int ArcText::textLength() const {
    return textField ? textField->get_length() : 0;
}

void ArcText::drawTextFieldTo(const std::shared_ptr<dais::BitmapData>& target) {
    if (!textField || !target || target->get_width() < 1 || target->get_height() < 1) return;
    target->draw(*textField, &_fieldMatrix, nullptr, std::nullopt, nullptr, false);
}

// The matrix stays moved after the copy, so offsets add up from call to call. A border style has
// to undo its own moves, or the text itself would be drawn out of place.
void ArcText::copyTextWithOffset(double x, double y) {
    _fieldMatrix.translate(x, y);
    drawTextFieldTo(borderTarget());
}

void ArcText::applyBorderStyle() {
    // Size 3 at quality 1 gives three rounds one pixel apart; at quality 0 it gives one round of 3
    // pixels. The minimum of one also keeps the division below from dividing by zero.
    int    iterations = std::max(1, lang::num::toInt(_borderSize * _borderQuality));
    double delta = _borderSize / iterations;
    if (_borderStyle == ArcTextBorderStyle::NONE) return;
    applyFormats(_formatAdjusted, true);
    // Outline styles return to the centre after each round, so their distance `c` grows by
    // `delta`. The shadow carries on from where it stands and steps by `delta` alone.
    double c = delta;
    for (int i = 0; i < iterations; ++i) {
        switch (_borderStyle) {
            case ArcTextBorderStyle::SHADOW:
                copyTextWithOffset(delta, delta);
                break;
            case ArcTextBorderStyle::OUTLINE:
                // Around the text clockwise from the upper left, then back to the centre.
                copyTextWithOffset(-c, -c);
                copyTextWithOffset(c, 0);
                copyTextWithOffset(c, 0);
                copyTextWithOffset(0, c);
                copyTextWithOffset(0, c);
                copyTextWithOffset(-c, 0);
                copyTextWithOffset(-c, 0);
                copyTextWithOffset(0, -c);
                _fieldMatrix.translate(c, 0);
                break;
            case ArcTextBorderStyle::OUTLINE_FAST:
                // Just the four corners: upper left, upper right, lower right and lower left, then
                // back to the centre. That makes four draws a round instead of eight.
                copyTextWithOffset(-c, -c);
                copyTextWithOffset(2 * c, 0);
                copyTextWithOffset(0, 2 * c);
                copyTextWithOffset(-2 * c, 0);
                _fieldMatrix.translate(c, -c);
                break;
            case ArcTextBorderStyle::NONE:
                break;
        }
        c += delta;
    }
    if (_borderStyle == ArcTextBorderStyle::SHADOW) {
        // The shadow rounds have moved the matrix by `_borderSize` on both axes. The initial
        // `shadowOffset` of 1, 1 undoes exactly that: at size 3 the text returns from 3, 3 to 0,
        // 0. Another offset moves the text away from the origin.
        _fieldMatrix.translate(-shadowOffset->get_x() * _borderSize, -shadowOffset->get_y() * _borderSize);
    }
}

void ArcText::applyBorderTransparency() {
    const auto& graphic = get_graphic();
    if (!_hasBorderAlpha || !_borderPixels || !graphic) return;
    if (!_borderColorTransform) _borderColorTransform = dais::ColorTransform();
    // The top byte is the alpha: 0x80 gives 128 / 255, about 0.5.
    _borderColorTransform->alphaMultiplier = ((_borderColor >> 24) & 0xFF) / 255.0;
    _borderPixels->colorTransform(_borderPixels->get_rect(), *_borderColorTransform);
    graphic->get_bitmap()->draw(*_borderPixels, nullptr, nullptr, nullptr, false);
}

// Lays the default format on the whole text and then each range over it. A rebuild with a border
// runs this twice, first in the border colours for the copies and then in the text colours. Border
// alpha is masked off here because `applyBorderTransparency` handles it.
void ArcText::applyFormats(dais::TextFormat& formatAdjusted, bool useBorderColor) {
    if (!textField) return;
    copyTextFormat(_defaultFormat, formatAdjusted, false);
    formatAdjusted.color = useBorderColor ? std::optional<uint32_t>(_borderColor & 0xFFFFFF) : _defaultFormat.color;
    // The field keeps per-character attributes between passes: bold and italic of a span that was removed since
    // would otherwise stay on its characters.
    formatAdjusted.bold = formatAdjusted.bold.value_or(false);
    formatAdjusted.italic = formatAdjusted.italic.value_or(false);
    textField->setTextFormat(formatAdjusted);
    int length = textLength();
    for (const ArcTextFormatRange& r : _formatRanges) {
        // Sorted ranges allow an early end: with a length of 5 the last index is 4, so a start of
        // 5 stops the loop. Ends beyond the text are cut to its length below.
        if (length - 1 < r.range.start) break;
        copyTextFormat(r.format->format, formatAdjusted, false);
        formatAdjusted.color =
            useBorderColor ? std::optional<uint32_t>(r.format->borderColor & 0xFFFFFF) : r.format->format.color;
        textField->setTextFormat(formatAdjusted, r.range.start, std::min(r.range.end, length));
    }
}

// Attributes not named here keep their value in `to`. Alignment is copied on request only, so the
// passes in `applyFormats` leave the one chosen by `regenGraphic` alone.
void ArcText::copyTextFormat(const dais::TextFormat& from, dais::TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    if (withAlign) to.align = from.align;
}

// The bitmap is brought up to date before the atlas takes it. False means there was no graphic or
// the atlas gave no node; the sprite then keeps its frames.
bool ArcText::stampOnAtlas(ArcAtlas& atlas) {
    regenGraphic();
    std::shared_ptr<ArcGraphic> graphic = get_graphic();
    if (!graphic) return false;
    std::shared_ptr<ArcNode> node = atlas.addNode(graphic->get_bitmap(), graphic->key);
    if (!node) return false;
    set_frames(node->getImageFrame());
    return true;
}

// sprite overrides

void ArcText::draw() {
    regenGraphic();
    ArcSprite::draw();
}

void ArcText::drawFrame(bool force) {
    // Text that is already stale forces the frame even when the caller does not ask for it.
    _regen = _regen || force;
    ArcSprite::drawFrame(_regen);
}

void ArcText::calcFrame(bool onTile) {
    // There is no field while the base constructor runs or after destruction, and so no text to
    // frame.
    if (!textField) return;
    if (ArcG::renderTile && !onTile) return;
    regenGraphic();
    ArcSprite::calcFrame(onTile);
}

void ArcText::updateHitbox() {
    regenGraphic();
    ArcSprite::updateHitbox();
}

// Measuring brings the bitmap up to date first; texts are never const objects, only const views of them.
double ArcText::get_width() const {
    const_cast<ArcText*>(this)->regenGraphic();
    return ArcSprite::get_width();
}

double ArcText::get_height() const {
    const_cast<ArcText*>(this)->regenGraphic();
    return ArcSprite::get_height();
}

uint32_t ArcText::set_color(uint32_t value) {
    // Just the lower 24 bits are compared, so a change in the top byte alone is ignored:
    // 0xFF112233 after 0x112233 returns here.
    if (_defaultFormat.color == (value & 0xFFFFFF)) return value;
    _defaultFormat.color = value & 0xFFFFFF;
    // The sprite keeps the colour as given; through `updateColorTransform` it does not tint the text.
    ArcSprite::set_color(value);
    updateDefaultFormat();
    return value;
}

void ArcText::updateColorTransform() {
    bool translucent = get_alpha() != 1;
    // An opaque text makes no transform of its own, but one left from a translucent time must have
    // its multiplier set back to 1.
    if (translucent || colorTransformIfMade()) editColorTransform().alphaMultiplier = translucent ? get_alpha() : 1;
    useColorTransform = translucent;
    dirty = true;
}

std::shared_ptr<ArcFramesCollection> ArcText::set_frames(const std::shared_ptr<ArcFramesCollection>& frames) {
    std::shared_ptr<ArcFramesCollection> result = ArcSprite::set_frames(frames);
    // Frames set from outside replace the rendered text, so a rebuild still pending must not
    // overwrite them. The next change to the text or its look marks it stale again.
    _regen = false;
    return result;
}

std::shared_ptr<ArcGraphic> ArcText::set_graphic(const std::shared_ptr<ArcGraphic>& graphic) {
    std::shared_ptr<ArcGraphic> old = get_graphic();
    ArcSprite::set_graphic(graphic);
    // The old graphic is offered for removal only after the sprite has switched, when this text no
    // longer uses it.
    if (ArcG::bitmap) ArcG::bitmap->removeIfNoUse(old);
    return graphic;
}

// properties

std::string ArcText::set_text(const std::string& value) {
    _text = value;
    if (!textField) return value;
    std::string before = textField->get_text();
    textField->set_text(value);
    // The field's content is compared before and after, so setting the same text again costs no
    // rebuild.
    if (textField->get_text() != before) _regen = true;
    return value;
}

int ArcText::get_size() const {
    return _defaultFormat.size ? lang::num::toInt(*_defaultFormat.size) : 0;
}

int ArcText::set_size(int value) {
    _defaultFormat.size = value;
    updateDefaultFormat();
    return value;
}

std::optional<std::string> ArcText::set_font(const std::optional<std::string>& value) {
    if (textField) textField->embedFonts = true;
    if (value) {
        std::string name = *value;
        // A name that is a font asset is replaced by the font's own name; another name is used as
        // given.
        if (dais::Assets::exists(name, dais::AssetType::FONT)) {
            if (auto font = dais::Assets::getFont(name)) name = font->get_fontName();
        }
        _defaultFormat.font = name;
    } else {
        _defaultFormat.font = ArcAssets::FONT_DEFAULT;
    }
    updateDefaultFormat();
    _font = _defaultFormat.font;
    return _font;
}

bool ArcText::get_embedded() const {
    return textField && textField->embedFonts;
}

std::string ArcText::set_systemFont(const std::string& value) {
    // `_font` is left alone here and goes on holding the font last chosen through `set_font`.
    if (textField) textField->embedFonts = false;
    _defaultFormat.font = value;
    updateDefaultFormat();
    return value;
}

bool ArcText::set_bold(bool value) {
    // An attribute still unset differs from false as well, so the first call writes it even when
    // the value is false.
    if (_defaultFormat.bold != value) {
        _defaultFormat.bold = value;
        updateDefaultFormat();
    }
    return value;
}

bool ArcText::set_italic(bool value) {
    if (_defaultFormat.italic != value) {
        _defaultFormat.italic = value;
        updateDefaultFormat();
    }
    return value;
}

bool ArcText::get_wordWrap() const {
    return textField && textField->get_wordWrap();
}

bool ArcText::set_wordWrap(bool value) {
    if (textField && textField->get_wordWrap() != value) {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

std::string ArcText::get_alignment() const {
    return ArcTextAlign::fromDais(_defaultFormat.align);
}

std::string ArcText::set_alignment(const std::string& value) {
    _defaultFormat.align = ArcTextAlign::toDais(value);
    updateDefaultFormat();
    return value;
}

ArcTextBorderStyle ArcText::set_borderStyle(ArcTextBorderStyle value) {
    if (value != _borderStyle) _regen = true;
    return _borderStyle = value;
}

uint32_t ArcText::set_borderColor(uint32_t value) {
    // Without a border the colour does not show, so no rebuild is due; choosing a style later
    // marks the text stale itself.
    if (value != _borderColor && _borderStyle != ArcTextBorderStyle::NONE) _regen = true;
    // 0xFF000000 is opaque and 0x80000000 translucent. A colour without an alpha byte, such as
    // 0x000000, has alpha 0 and gives an invisible border.
    _hasBorderAlpha = ((value >> 24) & 0xFF) < 0xFF;
    return _borderColor = value;
}

double ArcText::set_borderSize(double value) {
    if (value != _borderSize && _borderStyle != ArcTextBorderStyle::NONE) _regen = true;
    return _borderSize = value;
}

double ArcText::set_borderQuality(double value) {
    // Quality is a share of the border size, so clamping to 1 allows at most about one round per
    // pixel of it.
    value = std::clamp(value, 0.0, 1.0);
    if (value != _borderQuality && _borderStyle != ArcTextBorderStyle::NONE) _regen = true;
    return _borderQuality = value;
}

double ArcText::get_fieldWidth() const {
    return textField ? textField->get_width() : 0;
}

double ArcText::set_fieldWidth(double value) {
    if (!textField) return value;
    // Zero or less lets the width follow the text, without wrapping. A positive width is fixed:
    // auto-size goes off before the width is set, since an auto-sizing field would work out its
    // own.
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
    } else {
        set_autoSize(false);
        set_wordWrap(true);
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

bool ArcText::get_autoSize() const {
    return textField && textField->get_autoSize() != dais::TextFieldAutoSize::NONE;
}

bool ArcText::set_autoSize(bool value) {
    if (textField) {
        // LEFT keeps the left edge in place while the field grows to the right.
        textField->set_autoSize(value ? dais::TextFieldAutoSize::LEFT : dais::TextFieldAutoSize::NONE);
        _regen = true;
    }
    return value;
}

}  // namespace arc
