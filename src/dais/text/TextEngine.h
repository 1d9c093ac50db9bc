#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dais/display/DrawSettings.h"
#include "dais/display/PixelSpan.h"
#include "dais/text/TextFormat.h"

namespace dais {

class Font;

enum class TextFieldAutoSize { NONE, LEFT, RIGHT, CENTER };

/// Size and position of one laid-out line, in pixels of the field.
struct TextLineMetrics {
    double x = 0;  ///< left edge of the line's first glyph
    double width = 0;
    double height = 0;  ///< ascent + descent + leading
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

/// The text of a text field: formatted text, its layout inside the field's box and its rendering into pixels.
/// The box has a 2-pixel gutter on every side; `textWidth` and `textHeight` measure the text alone. Positions
/// are code points of the text.
class TextEngine {
public:
    /// Gutter between the field's edge and its text, on every side.
    static constexpr double GUTTER = 2;

    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // text and formats
    const std::string& get_text() const { return text_; }
    /// The whole new text takes the default format.
    void set_text(const std::string& text);
    /// Adds text at the end in the default format.
    void appendText(const std::string& text);
    /// Code points.
    int get_length() const { return static_cast<int>(chars_.size()); }
    /// Complete: every attribute set (the default font, size 12, black, left-aligned, no margins).
    const TextFormat& get_defaultTextFormat() const { return defaultFormat_; }
    /// Only the attributes `format` sets change; applies to text set afterwards.
    void set_defaultTextFormat(const TextFormat& format);
    /// Sets the attributes `format` sets on the characters begin..end-1. A negative index counts as 0; an end of 0
    /// formats the whole text when begin is 0 and the one character at begin otherwise; end is limited to the
    /// length.
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    /// The attributes all characters begin..end-1 share (others unset); the same index rule as setTextFormat.
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    // the box
    bool get_wordWrap() const { return wordWrap_; }
    void set_wordWrap(bool value);
    /// A single-line field breaks lines only at line breaks in the text.
    bool              get_multiline() const { return multiline_; }
    void              set_multiline(bool value);
    TextFieldAutoSize get_autoSize() const { return autoSize_; }
    /// Anything but NONE fits the height to the text, and, without word wrap, the width too, keeping the left
    /// edge (LEFT), the right edge (RIGHT) or the middle (CENTER) where it was.
    void set_autoSize(TextFieldAutoSize value);
    /// The field's left edge in its parent; auto-size moves it with RIGHT and CENTER.
    double get_x() const { return x_; }
    void   set_x(double value) { x_ = value; }
    double get_width();
    void   set_width(double value);
    double get_height();
    void   set_height(double value);

    // measurements
    /// Widest line without margins; 0 for an empty text.
    double get_textWidth();
    /// Lines' heights with the leading between them; 0 for an empty text.
    double get_textHeight();
    int    get_numLines();
    /// Throws lang::Error for a line index outside 0..numLines-1.
    TextLineMetrics getLineMetrics(int lineIndex);
    /// The first code point of a line.
    int getLineOffset(int lineIndex);

    // output
    /// Draws the field's text, clipped to its box, into the target through the settings (the matrix maps field
    /// pixels to target pixels). Throws lang::Error when the target has no pixels.
    void render(const PixelSpan& target, const DrawSettings& settings = {});

private:
    struct Layout;
    struct Item;
    struct Line;

    void                  changed();
    const Layout&         layout();
    void                  layoutParagraph(int begin, int end, Layout& out);
    std::vector<Item>     shapeParagraph(int begin, int end);
    void                  finishLine(std::vector<Item> items, int begin, int end, bool first, bool last, Layout& out);
    void                  applyAutoSize(Layout& out);
    void                  alignLines(Layout& out);
    void                  drawLines(const Layout& layout, PixelSpan layer);
    const TextFormat&     formatAt(int index) const;
    std::shared_ptr<Font> fontFor(const TextFormat& format) const;

    std::string             text_;
    std::u32string          chars_;
    std::vector<TextFormat> formats_;
    TextFormat              defaultFormat_;
    bool                    wordWrap_ = false;
    bool                    multiline_ = false;
    TextFieldAutoSize       autoSize_ = TextFieldAutoSize::NONE;
    double                  x_ = 0;
    double                  width_ = 100;
    double                  height_ = 100;
    std::unique_ptr<Layout> layout_;
};

}  // namespace dais
