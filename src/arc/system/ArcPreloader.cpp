/*
 * Draws the default loading picture and animates it from a single fraction. create stacks the
 * layers in one double-size buffer, from the background up to the scan lines, and keeps pointers
 * to the parts that move. update changes just those parts, deriving bar length, text and opacities
 * from the fraction. Everything hangs off _buffer, which is null before create and after
 * onDestroy.
 */
#include "arc/system/ArcPreloader.h"

#include <random>

#include "arc/ArcG.h"
#include "arc/graphics/ArcAssets.h"
#include "arc/graphics/EmbeddedBitmaps.h"
#include "arc/system/ArcVersion.h"
#include "dais/Lib.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Stage.h"
#include "dais/text/TextField.h"
#include "lang/Class.h"
#include "lang/Num.h"

namespace arc {
namespace {

/// A flicker value in [0, 1) that differs from run to run.
double flicker() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}

// Takes a 0xRRGGBB colour and forces the alpha byte to opaque: 0x00345E becomes 0xFF00345E.
std::shared_ptr<dais::Bitmap> filledBitmap(int width, int height, uint32_t color) {
    return lang::make<dais::Bitmap>(lang::make<dais::BitmapData>(width, height, false, 0xFF000000 | color));
}

}  // namespace

void ArcPreloader::construct(double minimum) {
    ArcBasePreloader::construct(minimum);
}

void ArcPreloader::create() {
    _buffer = lang::make<dais::Sprite>();
    // The scale must be set before the size is measured, because the stage size is divided by it:
    // a 640 x 480 stage gives a 320 x 240 buffer. Without a stage both sides are 0.
    _buffer->set_scaleY(2);
    _buffer->set_scaleX(2);
    addChild(_buffer);
    auto stage = dais::Lib::getStage();
    _width = lang::num::toInt((stage ? stage->get_stageWidth() : 0) / _buffer->get_scaleX());
    _height = lang::num::toInt((stage ? stage->get_stageHeight() : 0) / _buffer->get_scaleY());

    _buffer->addChild(filledBitmap(_width, _height, 0x00345E));

    auto light = createBitmap(lang::Class::of<GraphicLogoLight>(), [this](const std::shared_ptr<dais::Bitmap>& bitmap) {
        // Both sides take the buffer's height, which makes the light square. The width is set
        // before x because the centring reads it: in a 320 x 240 buffer x is (320 - 240) * 0.5 =
        // 40.
        bitmap->set_height(_height);
        bitmap->set_width(_height);
        bitmap->set_x((_width - bitmap->get_width()) * 0.5);
    });
    light->set_smoothing(true);
    _buffer->addChild(light);

    // One pixel wide, so its horizontal scale is also its length in buffer units; update relies on
    // this.
    _bmpBar = filledBitmap(1, 7, 0x5F6AFF);
    _bmpBar->set_x(4);
    _bmpBar->set_y(_height - 11);
    _buffer->addChild(_bmpBar);

    _text = lang::make<dais::TextField>();
    dais::TextFormat format;
    format.font = ArcAssets::FONT_DEFAULT;
    format.size = 8;
    format.color = 0x5F6AFF;
    _text->set_defaultTextFormat(format);
    _text->embedFonts = true;
    _text->selectable = false;
    _text->set_multiline(false);
    _text->set_x(2);
    _text->set_y(_bmpBar->get_y() - 11);
    _text->set_width(200);
    _buffer->addChild(_text);

    // Brings the 100-unit drawing to half the buffer's height: for 240 the scale is 1.2 and the
    // logo 120 high.
    double logoScale = _height * 0.125 * 0.04;
    auto   placeLogo = [&](const std::shared_ptr<dais::Sprite>& logo) {
        // Drawing and scaling come before centring, since the logo's width and height are read
        // from the result.
        ArcAssets::drawLogo(*logo->get_graphics());
        logo->set_scaleY(logoScale);
        logo->set_scaleX(logoScale);
        logo->set_x((_width - logo->get_width()) * 0.5);
        logo->set_y((_height - logo->get_height()) * 0.5);
        _buffer->addChild(logo);
    };
    _logo = lang::make<dais::Sprite>();
    placeLogo(_logo);
    // A second copy of the same drawing, placed over the first and blended by screen, so raising
    // its opacity brightens the logo.
    _logoGlow = lang::make<dais::Sprite>();
    _logoGlow->set_blendMode(dais::BlendMode::SCREEN);
    placeLogo(_logoGlow);

    auto corners =
        createBitmap(lang::Class::of<GraphicLogoCorners>(), [this](const std::shared_ptr<dais::Bitmap>& bitmap) {
            bitmap->set_width(_width);
            bitmap->set_height(_height);
        });
    corners->set_smoothing(true);
    _buffer->addChild(corners);

    auto lines = lang::make<dais::BitmapData>(_width, _height, false, 0xFFFFFFFF);
    // Blackens every second row and leaves the others white; overlaid at a quarter opacity, this
    // darkens and lightens rows in turn.
    for (int y = 0; y < _height; y += 2) {
        for (int x = 0; x < _width; ++x) lines->setPixel(x, y, 0x000000);
    }
    auto scanLines = lang::make<dais::Bitmap>(lines);
    scanLines->set_blendMode(dais::BlendMode::OVERLAY);
    scanLines->set_alpha(0.25);
    _buffer->addChild(scanLines);

    ArcBasePreloader::create();
}

void ArcPreloader::update(double percent) {
    if (!_buffer) return;
    // Leaves a margin of 4 on each side: in a buffer 320 wide the bar is 156 long at 0.5 and 312
    // at 1.
    _bmpBar->set_scaleX(percent * (_width - 8));
    const auto& engineVersion = ArcG::get_VERSION();
    std::string version = engineVersion ? engineVersion->toString() : "";
    _text->set_text(version + " " + std::to_string(lang::num::toInt(percent * 100)) + "%");
    // The glow flickers from 0.1, both are dark from 0.15, the logo flickers from 0.2 and stands
    // fully lit from 0.25. No branch covers 0.7 to 0.8, so the last opacities stay.
    if (percent < 0.1) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(0);
    } else if (percent < 0.15) {
        _logoGlow->set_alpha(flicker());
        _logo->set_alpha(0);
    } else if (percent < 0.2) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(0);
    } else if (percent < 0.25) {
        _logoGlow->set_alpha(0);
        _logo->set_alpha(flicker());
    } else if (percent < 0.7) {
        _logoGlow->set_alpha((percent - 0.45) / 0.45);
        _logo->set_alpha(1);
    } else if (percent > 0.8 && percent < 0.9) {
        // Fades the glow out over a tenth of the progress: at 0.85 its opacity is 0.5.
        _logoGlow->set_alpha(1 - (percent - 0.8) / 0.1);
        _logo->set_alpha(0);
    } else if (percent > 0.9) {
        // The whole buffer fades with all its layers, reaching 0.5 at 0.95 and 0 at 1.
        _buffer->set_alpha(1 - (percent - 0.9) / 0.1);
    }
    // Faded out completely: nothing of it is drawn (its overlay layer alone would cost a full-window pass).
    _buffer->set_visible(percent < 1);
}

// Clearing _buffer also makes a later update return at once. The null test covers a screen
// destroyed before create ran.
void ArcPreloader::onDestroy() {
    if (_buffer) removeChild(_buffer);
    _buffer = nullptr;
    _bmpBar = nullptr;
    _text = nullptr;
    _logo = nullptr;
    _logoGlow = nullptr;
    ArcBasePreloader::onDestroy();
}

}  // namespace arc
