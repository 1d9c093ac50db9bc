/*
 * Lays out formatted text in a box and rasterises it, keeping one format per code point in step
 * with the characters. Changes to the text, its formats or the box size drop the cached layout;
 * the first getter or render that needs one rebuilds it through layout(). That pass cuts the text
 * into paragraphs at line breaks, shapes each with HarfBuzz, wraps the glyphs into lines, fits the
 * box when auto-size is on and then aligns the lines. Since auto-size can change the width, height
 * and x during this pass, code that reads the box has to lay out first.
 */
#include "dais/text/TextEngine.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "dais/display/PixelCompositor.h"
#include "dais/text/Font.h"
#include "lang/Error.h"
#include "lang/Strings.h"

namespace dais {

struct TextEngine::Item {
    unsigned              glyph = 0;
    // HarfBuzz cluster turned into an index into the whole text; `ch` is the character found
    // there, kept so wrapping and justifying can spot spaces.
    int                   charIndex = 0;
    char32_t              ch = 0;
    double                x = 0;  ///< from the line's start
    double                advance = 0;
    double                xOffset = 0, yOffset = 0;
    std::shared_ptr<Font> font;
    double                size = 0;
    uint32_t              color = 0;
    bool                  underline = false;
    bool                  fakeBold = false;
};

struct TextEngine::Line {
    std::vector<Item> items;
    int               begin = 0, end = 0;
    // Points at the format of the line's first character, inside `formats_` or `defaultFormat_`.
    // Changing either can leave it dangling or out of date, so each such change must also drop the
    // layout.
    const TextFormat* paragraph = nullptr;
    bool              firstOfParagraph = false, lastOfParagraph = false;
    TextLineMetrics   metrics;
    double            baseline = 0;
};

struct TextEngine::Layout {
    std::vector<Line> lines;
    double            textWidth = 0, textHeight = 0;
};

namespace {

constexpr double DEFAULT_SIZE = 12;

// Marks where a line may wrap and which glyphs stretch when justified. A no-break space is not
// matched, so it holds its neighbours together like a letter.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}
bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r';
}

// Sets every attribute. Characters start from copies of this format and merge never unsets one,
// which is why the layout can dereference margins, indent and align without a check.
TextFormat completeDefault() {
    TextFormat f;
    f.font = Font::DEFAULT_FONT_NAME;
    f.size = DEFAULT_SIZE;
    f.color = 0x000000;
    f.bold = f.italic = f.underline = false;
    f.url = f.target = "";
    f.align = TextFormatAlign::LEFT;
    f.leftMargin = f.rightMargin = f.indent = f.leading = f.letterSpacing = 0.0;
    return f;
}

/// The index range rule of setTextFormat; false when it selects nothing.
bool selectRange(int length, int& begin, int& end) {
    begin = std::max(0, begin);
    end = std::max(0, end);
    // With length 5, (-1, -1) becomes 0..5, (3, -1) becomes 3..4, and (7, -1) becomes 7..8, which
    // the limit below cuts to 7..5 and so selects nothing.
    if (end == 0) end = begin == 0 ? length : begin + 1;
    end = std::min(end, length);
    return begin < end;
}

}  // namespace

TextEngine::TextEngine() : defaultFormat_(completeDefault()) {}

TextEngine::~TextEngine() = default;

void TextEngine::set_text(const std::string& text) {
    chars_ = lang::strings::toCodePoints(text);
    text_ = lang::strings::fromCodePoints(chars_);
    formats_.assign(chars_.size(), defaultFormat_);
    changed();
}

void TextEngine::appendText(const std::string& text) {
    std::u32string added = lang::strings::toCodePoints(text);
    chars_ += added;
    text_ = lang::strings::fromCodePoints(chars_);
    formats_.resize(chars_.size(), defaultFormat_);
    changed();
}

void TextEngine::set_defaultTextFormat(const TextFormat& format) {
    defaultFormat_.merge(format);
    // Existing characters hold their own copies, but an empty text is measured with the default
    // format, so the layout may change.
    changed();
}

void TextEngine::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
    if (!selectRange(get_length(), beginIndex, endIndex)) return;
    for (int i = beginIndex; i < endIndex; ++i) formats_[i].merge(format);
    changed();
}

TextFormat TextEngine::getTextFormat(int beginIndex, int endIndex) const {
    if (!selectRange(get_length(), beginIndex, endIndex)) return defaultFormat_;
    TextFormat shared = formats_[beginIndex];
    // Clears an attribute at the first character that differs from the first one; once cleared it
    // stays cleared, since nothing here assigns a value again.
    auto       keepCommon = [](auto& mine, const auto& theirs) {
        if (mine != theirs) mine.reset();
    };
    for (int i = beginIndex + 1; i < endIndex; ++i) {
        const TextFormat& f = formats_[i];
        keepCommon(shared.font, f.font);
        keepCommon(shared.size, f.size);
        keepCommon(shared.color, f.color);
        keepCommon(shared.bold, f.bold);
        keepCommon(shared.italic, f.italic);
        keepCommon(shared.underline, f.underline);
        keepCommon(shared.url, f.url);
        keepCommon(shared.target, f.target);
        keepCommon(shared.align, f.align);
        keepCommon(shared.leftMargin, f.leftMargin);
        keepCommon(shared.rightMargin, f.rightMargin);
        keepCommon(shared.indent, f.indent);
        keepCommon(shared.leading, f.leading);
        keepCommon(shared.letterSpacing, f.letterSpacing);
    }
    return shared;
}

void TextEngine::set_wordWrap(bool value) {
    wordWrap_ = value;
    changed();
}

void TextEngine::set_multiline(bool value) {
    multiline_ = value;
}

void TextEngine::set_autoSize(TextFieldAutoSize value) {
    autoSize_ = value;
    changed();
}

double TextEngine::get_width() {
    layout();
    return width_;
}

void TextEngine::set_width(double value) {
    width_ = std::max(0.0, value);
    changed();
}

double TextEngine::get_height() {
    layout();
    return height_;
}

void TextEngine::set_height(double value) {
    height_ = std::max(0.0, value);
    changed();
}

double TextEngine::get_textWidth() {
    return layout().textWidth;
}

double TextEngine::get_textHeight() {
    return layout().textHeight;
}

int TextEngine::get_numLines() {
    return static_cast<int>(layout().lines.size());
}

TextLineMetrics TextEngine::getLineMetrics(int lineIndex) {
    const Layout& l = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(l.lines.size())) {
        throw lang::Error("The supplied index is out of bounds.");
    }
    return l.lines[lineIndex].metrics;
}

int TextEngine::getLineOffset(int lineIndex) {
    const Layout& l = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(l.lines.size())) {
        throw lang::Error("The supplied index is out of bounds.");
    }
    return l.lines[lineIndex].begin;
}

void TextEngine::render(const PixelSpan& target, const DrawSettings& settings) {
    PixelCompositor::requireTarget(target);
    // Must come before the box is read, because auto-size may still change it.
    const Layout& l = layout();
    int           w = static_cast<int>(std::ceil(width_)), h = static_cast<int>(std::ceil(height_));
    if (w <= 0 || h <= 0 || chars_.empty()) return;
    // Text goes to a transparent layer of its own first, so the matrix and other settings act once
    // on the finished image and plot clips to the box.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    PixelSpan             layer{pixels.data(), w, h, w};
    drawLines(l, layer);
    PixelCompositor::drawImage(target, layer, settings);
}

void TextEngine::changed() {
    layout_.reset();
}

// Returns the cached layout or builds it. There is at least one line even for an empty text, which
// applyAutoSize relies on when it takes the first line.
const TextEngine::Layout& TextEngine::layout() {
    if (layout_) return *layout_;
    auto out = std::make_unique<Layout>();
    int  begin = 0, length = get_length();
    for (int i = 0; i < length; ++i) {
        if (!isLineBreak(chars_[i])) continue;
        layoutParagraph(begin, i, *out);
        // A CR LF pair is one break. A break at the very end still opens an empty line: an "a"
        // followed by LF gives the paragraphs 0..1 and 2..2.
        if (chars_[i] == U'\r' && i + 1 < length && chars_[i + 1] == U'\n') ++i;
        begin = i + 1;
    }
    layoutParagraph(begin, length, *out);

    if (length > 0) {
        for (size_t i = 0; i < out->lines.size(); ++i) {
            const TextLineMetrics& m = out->lines[i].metrics;
            out->textWidth = std::max(out->textWidth, m.width);
            // Leading counts between lines only: two lines of ascent 10, descent 3 and leading 4
            // are 30 high.
            out->textHeight += m.ascent + m.descent + (i + 1 < out->lines.size() ? m.leading : 0);
        }
    }
    // Auto-size first: alignment measures the free room against the final width.
    applyAutoSize(*out);
    alignLines(*out);
    layout_ = std::move(out);
    return *layout_;
}

// Wraps one paragraph greedily: glyphs are added until the next would pass the available width.
// Margins and indent come from the paragraph's first character.
void TextEngine::layoutParagraph(int begin, int end, Layout& out) {
    const TextFormat& paragraph = formatAt(begin);
    std::vector<Item> items = shapeParagraph(begin, end);
    auto              available = [&](bool first) {
        return width_ - 2 * GUTTER - *paragraph.leftMargin - *paragraph.rightMargin - (first ? *paragraph.indent : 0);
    };
    size_t lineStart = 0;
    long   lastSpace = -1;
    double x = 0;
    bool   first = true;
    for (size_t i = 0; i < items.size(); ++i) {
        bool space = isSpace(items[i].ch);
        // A space never triggers a wrap but hangs past the edge, and `i > lineStart` puts at least
        // one glyph on each wrapped line, so the loop advances even in a box of zero width.
        if (wordWrap_ && !space && i > lineStart && x + items[i].advance > available(first)) {
            // Break after the last space of the line, or inside a word that is wider than the line.
            size_t            breakAt = lastSpace >= static_cast<long>(lineStart) ? lastSpace + 1 : i;
            std::vector<Item> lineItems(items.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                        items.begin() + static_cast<std::ptrdiff_t>(breakAt));
            finishLine(std::move(lineItems), items[lineStart].charIndex, items[breakAt].charIndex, first, false, out);
            first = false;
            lineStart = breakAt;
            lastSpace = -1;
            x = 0;
            // Glyphs after the break already belong to the new line. With advances of 10 and 45
            // pixels available, "aa bbb" overflows at the second b; the line breaks after the
            // space and the new one starts with x = 10 for the first b.
            for (size_t k = lineStart; k < i; ++k) x += items[k].advance;
        }
        if (space) lastSpace = static_cast<long>(i);
        x += items[i].advance;
    }
    int lineBegin = lineStart < items.size() ? items[lineStart].charIndex : begin;
    finishLine(std::vector<Item>(items.begin() + static_cast<std::ptrdiff_t>(lineStart), items.end()), lineBegin, end,
               first, true, out);
}

std::vector<TextEngine::Item> TextEngine::shapeParagraph(int begin, int end) {
    std::vector<Item> items;
    hb_buffer_t*      buffer = hb_buffer_create();
    for (int runStart = begin; runStart < end;) {
        const TextFormat& format = formats_[runStart];
        int               runEnd = runStart + 1;
        while (runEnd < end && formats_[runEnd] == format) ++runEnd;
        std::shared_ptr<Font> font = fontFor(format);
        if (font) {
            double size = format.size.value_or(DEFAULT_SIZE);
            hb_buffer_clear_contents(buffer);
            // Passes the whole paragraph with the run as a part of it, so HarfBuzz sees the
            // neighbouring characters as context and its clusters count from `begin`.
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(chars_.data() + begin), end - begin,
                                runStart - begin, runEnd - runStart);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font->shaper(size), buffer, nullptr, 0);
            unsigned             count = 0;
            hb_glyph_info_t*     infos = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
            // Asked for bold but given a regular face: the glyph is drawn twice, one pixel apart,
            // and the advance below grows by that pixel.
            bool                 fakeBold = format.bold.value_or(false) && !font->isBold();
            for (unsigned i = 0; i < count; ++i) {
                Item item;
                item.glyph = infos[i].codepoint;
                item.charIndex = begin + static_cast<int>(infos[i].cluster);
                item.ch = chars_[item.charIndex];
                // Shaper positions are in 1/64 pixel: 672 is 10.5, which a pixel font rounds to
                // 11.
                double advance = positions[i].x_advance / 64.0;
                // Pixel fonts keep whole-pixel advances at any size, so every glyph starts on a pixel.
                if (font->isPixelFont()) advance = std::round(advance);
                item.advance = advance + format.letterSpacing.value_or(0) + (fakeBold ? 1 : 0);
                item.xOffset = positions[i].x_offset / 64.0;
                item.yOffset = positions[i].y_offset / 64.0;
                item.font = font;
                item.size = size;
                item.color = format.color.value_or(0) & 0xFFFFFF;
                item.underline = format.underline.value_or(false);
                item.fakeBold = fakeBold;
                items.push_back(std::move(item));
            }
        }
        runStart = runEnd;
    }
    hb_buffer_destroy(buffer);
    return items;
}

void TextEngine::finishLine(std::vector<Item> items, int begin, int end, bool first, bool last, Layout& out) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.paragraph = &formatAt(begin);
    line.firstOfParagraph = first;
    line.lastOfParagraph = last;
    double x = 0;
    for (Item& item : items) {
        item.x = x;
        x += item.advance;
        Font::Metrics m = item.font->metrics(item.size);
        line.metrics.ascent = std::max(line.metrics.ascent, m.ascent);
        line.metrics.descent = std::max(line.metrics.descent, m.descent);
    }
    if (items.empty()) {
        // An empty line is as high as a line of its format's font.
        if (auto font = fontFor(*line.paragraph)) {
            Font::Metrics m = font->metrics(line.paragraph->size.value_or(DEFAULT_SIZE));
            line.metrics.ascent = m.ascent;
            line.metrics.descent = m.descent;
        }
    }
    // Spaces where a line wraps take no room; at the end of a paragraph they do.
    size_t visible = items.size();
    while (!last && visible > 0 && isSpace(items[visible - 1].ch)) --visible;
    // Only the measured width leaves the hanging spaces out; the items stay. With advances of 10,
    // "aa " is 20 wide where it wraps and 30 at the paragraph's end.
    line.metrics.width = visible > 0 ? items[visible - 1].x + items[visible - 1].advance : 0;
    line.metrics.leading = line.paragraph->leading.value_or(0);
    line.metrics.height = line.metrics.ascent + line.metrics.descent + line.metrics.leading;
    line.items = std::move(items);
    out.lines.push_back(std::move(line));
}

void TextEngine::applyAutoSize(Layout& out) {
    if (autoSize_ == TextFieldAutoSize::NONE) return;
    const TextLineMetrics& firstLine = out.lines.front().metrics;
    // `textHeight` is 0 for an empty text, so the empty line's own height keeps the box one line
    // high.
    height_ = (chars_.empty() ? firstLine.ascent + firstLine.descent : out.textHeight) + 2 * GUTTER;
    if (wordWrap_) return;
    double widest = 0;
    for (const Line& line : out.lines) {
        const TextFormat& p = *line.paragraph;
        widest = std::max(
            widest, *p.leftMargin + *p.rightMargin + (line.firstOfParagraph ? *p.indent : 0) + line.metrics.width);
    }
    double newWidth = widest + 2 * GUTTER;
    // Shrinking from 100 to 60 at x = 10 moves the field to 50 with RIGHT, or 30 with CENTER.
    // Laying out the same text again gives no further shift, since the old width then equals the
    // new one.
    if (autoSize_ == TextFieldAutoSize::RIGHT) x_ += width_ - newWidth;
    if (autoSize_ == TextFieldAutoSize::CENTER) x_ += (width_ - newWidth) / 2;
    width_ = newWidth;
}

void TextEngine::alignLines(Layout& out) {
    double y = GUTTER;
    for (Line& line : out.lines) {
        const TextFormat& p = *line.paragraph;
        double            indent = line.firstOfParagraph ? *p.indent : 0;
        double            slack = width_ - 2 * GUTTER - *p.leftMargin - *p.rightMargin - indent - line.metrics.width;
        double            offset = 0;
        switch (*p.align) {
            case TextFormatAlign::RIGHT:
                offset = std::floor(slack);
                break;
            case TextFormatAlign::CENTER:
                offset = std::floor(slack / 2);
                break;
            case TextFormatAlign::JUSTIFY: {
                size_t visible = line.items.size();
                while (visible > 0 && isSpace(line.items[visible - 1].ch)) --visible;
                long spaces =
                    std::count_if(line.items.begin(), line.items.begin() + static_cast<std::ptrdiff_t>(visible),
                                  [](const Item& item) { return isSpace(item.ch); });
                // The last line of a paragraph stays left-aligned.
                if (line.lastOfParagraph || spaces == 0 || slack <= 0) break;
                long seen = 0;
                for (size_t i = 0; i < visible; ++i) {
                    // Each glyph moves by the share of the spaces before it: a slack of 10 over 3
                    // spaces shifts the words by 0, 3, 6 and 10, so the last one ends at the right
                    // edge.
                    line.items[i].x += std::floor(slack * static_cast<double>(seen) / static_cast<double>(spaces));
                    if (isSpace(line.items[i].ch)) ++seen;
                }
                line.metrics.width += slack;
                break;
            }
            default:
                break;
        }
        // A line wider than its room starts at the left edge instead of being pushed out of the
        // box on that side.
        line.metrics.x = GUTTER + *p.leftMargin + indent + std::max(0.0, offset);
        line.baseline = y + line.metrics.ascent;
        y += line.metrics.height;
    }
}

void TextEngine::drawLines(const Layout& l, PixelSpan layer) {
    auto plot = [&](int x, int y, uint32_t color, uint8_t coverage) {
        if (x < 0 || y < 0 || x >= layer.width || y >= layer.height || coverage == 0) return;
        uint32_t& pixel = layer.at(x, y);
        // Coverage becomes the alpha: 128 with red 0xFF0000 gives 0x80FF0000. This needs a colour
        // whose top byte is clear, as shapeParagraph leaves it.
        pixel = PixelCompositor::blend(pixel, static_cast<uint32_t>(coverage) << 24 | color, BlendMode::NORMAL);
    };
    for (const Line& line : l.lines) {
        int baseline = static_cast<int>(std::round(line.baseline));
        for (const Item& item : line.items) {
            const Font::Glyph& g = item.font->glyph(item.glyph, item.size);
            int                penX = static_cast<int>(std::round(line.metrics.x + item.x + item.xOffset));
            // A positive offset or `top` points up while rows count down, hence the minus signs.
            int                penY = baseline - static_cast<int>(std::round(item.yOffset));
            for (int bold = 0; bold <= (item.fakeBold ? 1 : 0); ++bold) {
                for (int gy = 0; gy < g.height; ++gy) {
                    for (int gx = 0; gx < g.width; ++gx) {
                        plot(penX + bold + g.left + gx, penY - g.top + gy, item.color,
                             g.coverage[static_cast<size_t>(gy) * g.width + gx]);
                    }
                }
            }
            if (item.underline) {
                // Rounded up so that a fractional advance leaves no gap before the next glyph's
                // underline.
                for (int ux = 0; ux < static_cast<int>(std::ceil(item.advance)); ++ux) {
                    plot(penX + ux, baseline + 1, item.color, 255);
                }
            }
        }
    }
}

const TextFormat& TextEngine::formatAt(int index) const {
    if (formats_.empty()) return defaultFormat_;
    // The paragraph after a trailing line break begins at the length, one past the last format;
    // clamping gives it the format of that break.
    return formats_[std::clamp(index, 0, static_cast<int>(formats_.size()) - 1)];
}

std::shared_ptr<Font> TextEngine::fontFor(const TextFormat& format) const {
    return Font::find(format.font.value_or(Font::DEFAULT_FONT_NAME), format.bold.value_or(false),
                      format.italic.value_or(false));
}

}  // namespace dais
