#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dais/display/DisplayObject.h"
#include "dais/text/TextEngine.h"

namespace dais {

class BitmapData;
struct DrawSettings;
struct PixelSpan;

/// A display object showing formatted text in a box: the text, its formats and layout are a `TextEngine`'s; the
/// field adds the box's background and border and draws itself on the stage and into bitmaps. Auto-size with
/// RIGHT or CENTER moves the field's `x` as the text changes.
class TextField : public DisplayObject {
public:
    static constexpr const char* CLASS_NAME = "dais.text.TextField";

    // text and formats
    const std::string& get_text() const { return engine_.get_text(); }
    void               set_text(const std::string& text);
    void               appendText(const std::string& text);
    int                get_length() const { return engine_.get_length(); }
    /// Complete: every attribute set.
    const TextFormat& get_defaultTextFormat() const { return engine_.get_defaultTextFormat(); }
    /// Only the attributes `format` sets change; applies to text set afterwards.
    void set_defaultTextFormat(const TextFormat& format);
    /// See TextEngine::setTextFormat for the index rule.
    void       setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    /// The default format's colour (0xRRGGBB); setting it colours the whole text as well.
    uint32_t get_textColor() const { return engine_.get_defaultTextFormat().color.value_or(0); }
    void     set_textColor(uint32_t color);

    // the box
    bool              get_wordWrap() const { return engine_.get_wordWrap(); }
    void              set_wordWrap(bool value);
    bool              get_multiline() const { return engine_.get_multiline(); }
    void              set_multiline(bool value);
    TextFieldAutoSize get_autoSize() const { return engine_.get_autoSize(); }
    void              set_autoSize(TextFieldAutoSize value);
    /// The box, in the field's own space (its scale does not change it).
    double    get_width() override;
    void      set_width(double value) override;
    double    get_height() override;
    void      set_height(double value) override;
    Rectangle contentBounds() override { return Rectangle(0, 0, get_width(), get_height()); }

    // measurements
    double          get_textWidth();
    double          get_textHeight();
    int             get_numLines();
    TextLineMetrics getLineMetrics(int lineIndex);
    int             getLineOffset(int lineIndex);

    // look
    bool     get_background() const { return background_; }
    void     set_background(bool value);
    uint32_t get_backgroundColor() const { return backgroundColor_; }
    void     set_backgroundColor(uint32_t color);
    bool     get_border() const { return border_; }
    void     set_border(bool value);
    uint32_t get_borderColor() const { return borderColor_; }
    void     set_borderColor(uint32_t color);

    // kept for the callers that set them; every font is embedded and drawn the same way
    bool        embedFonts = false;
    bool        selectable = true;
    double      sharpness = 0;
    std::string antiAliasType = "normal";

    /// Draws the field (background, text, border) into the target through the settings: the matrix maps the
    /// field's own space (its position and look are not applied). Throws lang::Error when the target has no pixels.
    void drawInto(const PixelSpan& target, const DrawSettings& settings);
    void renderContent(Renderer& renderer, const RenderState& state) override;

private:
    void changed();
    /// The field's picture at its size, redrawn when something changed; null for an empty box.
    const std::shared_ptr<BitmapData>& picture();
    void                               paint(std::vector<uint32_t>& pixels, int width, int height);

    TextEngine                  engine_;
    bool                        background_ = false;
    uint32_t                    backgroundColor_ = 0xFFFFFF;
    bool                        border_ = false;
    uint32_t                    borderColor_ = 0x000000;
    bool                        pictureStale_ = true;
    std::shared_ptr<BitmapData> picture_;
};

}  // namespace dais
