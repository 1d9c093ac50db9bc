/*
 * Shows an engine's text as a display object, adding a background and border. Text, format and box
 * calls go to the engine and then through changed(), which marks the cached picture stale; changes
 * of look only mark it, as they cannot affect the layout. On the stage the field draws that
 * picture, repainting it only when stale, while drawInto paints afresh into the given target. Both
 * ways share paint().
 */
#include "dais/text/TextField.h"

#include <cmath>

#include "dais/display/BitmapData.h"
#include "dais/display/DrawSettings.h"
#include "dais/display/PixelCompositor.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/Renderer.h"

namespace dais {

void TextField::set_text(const std::string& text) {
    engine_.set_text(text);
    changed();
}

void TextField::appendText(const std::string& text) {
    engine_.appendText(text);
    changed();
}

void TextField::set_defaultTextFormat(const TextFormat& format) {
    engine_.set_defaultTextFormat(format);
    changed();
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
    engine_.setTextFormat(format, beginIndex, endIndex);
    changed();
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    return engine_.getTextFormat(beginIndex, endIndex);
}

// Uses a format with just the colour set, so all other attributes stay. The default covers text
// set later, and the call without indexes covers each present character.
void TextField::set_textColor(uint32_t color) {
    TextFormat format;
    format.color = color & 0xFFFFFF;
    engine_.set_defaultTextFormat(format);
    engine_.setTextFormat(format);
    changed();
}

void TextField::set_wordWrap(bool value) {
    engine_.set_wordWrap(value);
    changed();
}

void TextField::set_multiline(bool value) {
    engine_.set_multiline(value);
    changed();
}

void TextField::set_autoSize(TextFieldAutoSize value) {
    engine_.set_autoSize(value);
    changed();
}

double TextField::get_width() {
    return engine_.get_width();
}

void TextField::set_width(double value) {
    engine_.set_width(value);
    changed();
}

double TextField::get_height() {
    return engine_.get_height();
}

void TextField::set_height(double value) {
    engine_.set_height(value);
    changed();
}

double TextField::get_textWidth() {
    return engine_.get_textWidth();
}

double TextField::get_textHeight() {
    return engine_.get_textHeight();
}

int TextField::get_numLines() {
    return engine_.get_numLines();
}

TextLineMetrics TextField::getLineMetrics(int lineIndex) {
    return engine_.getLineMetrics(lineIndex);
}

int TextField::getLineOffset(int lineIndex) {
    return engine_.getLineOffset(lineIndex);
}

void TextField::set_background(bool value) {
    background_ = value;
    pictureStale_ = true;
}

void TextField::set_backgroundColor(uint32_t color) {
    backgroundColor_ = color & 0xFFFFFF;
    pictureStale_ = true;
}

void TextField::set_border(bool value) {
    border_ = value;
    pictureStale_ = true;
}

void TextField::set_borderColor(uint32_t color) {
    borderColor_ = color & 0xFFFFFF;
    pictureStale_ = true;
}

void TextField::changed() {
    pictureStale_ = true;
    // Auto-size that keeps the right edge or the middle moves the field: lay out now, from where it stands, so
    // its position is right whenever it is read or drawn.
    TextFieldAutoSize mode = engine_.get_autoSize();
    if (mode == TextFieldAutoSize::RIGHT || mode == TextFieldAutoSize::CENTER) {
        // Hands the current position to the engine, lets get_width() run the layout that shifts
        // it, and takes the result back. With RIGHT, x = 10 and a width going from 100 to 60, the
        // field ends up at 50.
        engine_.set_x(DisplayObject::get_x());
        engine_.get_width();
        DisplayObject::set_x(engine_.get_x());
    }
}

// Needs a width and height of at least 1, which both callers check: the border writes to row
// `height - 1` and column `width - 1`. The order of the layers matters: text blends over the
// background, and the border overwrites both.
void TextField::paint(std::vector<uint32_t>& pixels, int width, int height) {
    pixels.assign(static_cast<size_t>(width) * height, background_ ? 0xFF000000u | backgroundColor_ : 0u);
    PixelSpan span{pixels.data(), width, height, width};
    engine_.render(span);
    if (!border_) return;
    uint32_t color = 0xFF000000u | borderColor_;
    for (int x = 0; x < width; ++x) span.at(x, 0) = span.at(x, height - 1) = color;
    for (int y = 0; y < height; ++y) span.at(0, y) = span.at(width - 1, y) = color;
}

void TextField::drawInto(const PixelSpan& target, const DrawSettings& settings) {
    // Checked first so that a target without pixels throws even when the box is empty and nothing
    // would be drawn.
    PixelCompositor::requireTarget(target);
    // Reading the size runs a pending layout, so auto-size has settled before the pixels are
    // allocated.
    int width = static_cast<int>(std::ceil(engine_.get_width()));
    int height = static_cast<int>(std::ceil(engine_.get_height()));
    if (width <= 0 || height <= 0) return;
    std::vector<uint32_t> pixels;
    paint(pixels, width, height);
    PixelCompositor::drawImage(target, {pixels.data(), width, height, width}, settings);
}

const std::shared_ptr<BitmapData>& TextField::picture() {
    if (!pictureStale_) return picture_;
    pictureStale_ = false;
    int width = static_cast<int>(std::ceil(engine_.get_width()));
    int height = static_cast<int>(std::ceil(engine_.get_height()));
    if (width <= 0 || height <= 0) {
        // Dropping the old picture makes an empty box draw nothing instead of its last contents.
        picture_.reset();
        return picture_;
    }
    std::vector<uint32_t> pixels;
    paint(pixels, width, height);
    // The texture is kept while the size stays.
    if (!picture_ || picture_->get_width() != width || picture_->get_height() != height) {
        picture_ = lang::make<BitmapData>(width, height, true, 0);
    }
    picture_->setVector(picture_->get_rect(), pixels);
    return picture_;
}

void TextField::renderContent(Renderer& renderer, const RenderState& state) {
    if (const auto& bitmap = picture()) renderer.drawBitmap(bitmap, false, state);
}

}  // namespace dais
