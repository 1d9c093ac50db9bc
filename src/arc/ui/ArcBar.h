#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/math/ArcMatrix.h"
#include "arc/ui/ArcBarFillDirection.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "lang/Callback.h"

namespace arc {

class ArcFrame;
class ArcImageFrame;

/// A sprite that shows a value between `min` and `max` as a partly filled bar: the empty image covers the bar and
/// the part of the filled image that stands for the value is drawn over it, growing in the fill direction and
/// quantised to `numDivisions` steps. The value can be set directly, as a percentage, or read every update from a
/// member of a parent object (by name), whose position the bar can follow.
///
/// On the tile render path the empty image is the sprite's own frame and the filled part a clipped frame of the
/// filled image, drawn on top; coloured and gradient images are cached by a key of their size and colours, so like
/// bars share them. On the blit path both images are composed into the sprite's own pixels.
class ArcBar : public ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "arc.ui.ArcBar";
    using Callback = lang::Callback<void()>;

    ArcBar() = default;

protected:
    friend struct lang::MakeAccess;
    /// Throws lang::Error for a width or height below 1, and (after making the images) for max <= min.
    void construct(double x = 0, double y = 0,
                   std::optional<ArcBarFillDirection> direction = ArcBarFillDirection::LEFT_TO_RIGHT, int width = 100,
                   int height = 10, const std::shared_ptr<lang::Object>& parentRef = nullptr,
                   const std::string& variable = "", double min = 0, double max = 100, bool showBorder = false);

public:
    /// Releases the offset point, the clipped frame and (blit path) the images, and drops parent and callbacks.
    void onDestroy() override;
    /// Reads the parent's member when it changed and follows the parent's position, then updates as a sprite.
    void update(double elapsed) override;
    /// The empty image, then the filled part over it on every camera that shows the bar.
    void draw() override;
    /// Ignored on the tile path (the bar's frames are its own).
    std::shared_ptr<dais::BitmapData> set_pixels(const std::shared_ptr<dais::BitmapData>& bitmap) override;
    /// "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)".
    std::string toString() const override;

    // value
    /// Throws lang::Error "ArcBar: max cannot be less than or equal to min" and changes nothing when max <= min;
    /// otherwise the value is clamped into the new range.
    void   setRange(double min, double max);
    double get_value() const { return value; }
    /// Clamps into [min, max]; calls the empty callback at min and the filled callback at max (on every such set),
    /// kills the bar at min with `killOnEmpty`, and redraws. Returns the value passed in.
    double set_value(double newValue);
    /// Whole percent of the range, floored; 100 above max.
    double get_percent() const;
    /// Sets min + p percent of the range; values outside 0..100 are ignored.
    double set_percent(double percent);
    int    get_numDivisions() const { return numDivisions; }
    /// Steps of the fill; 0 or less means 100.
    int                 set_numDivisions(int count);
    ArcBarFillDirection get_fillDirection() const { return fillDirection; }
    /// Takes effect at the next value change.
    ArcBarFillDirection set_fillDirection(ArcBarFillDirection direction);
    /// A null callback keeps the one set; `killOnEmpty` is always replaced.
    void setCallbacks(const Callback& onEmpty, const Callback& onFilled, bool killOnEmpty = false);

    // parent
    void setParent(const std::shared_ptr<lang::Object>& parentRef, const std::string& variable, bool track = false,
                   int offsetX = 0, int offsetY = 0);
    /// Follows the parent's "x" and "y" at the offset, taking its scroll factor.
    void trackParent(int offsetX, int offsetY);
    void stopTrackingParent(int posX, int posY);
    /// The parent's member as the value; a missing or null member reads as 0.
    void updateValueFromParent();

    // drawing the parts
    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();

    // images; each returns this bar
    ArcBar* createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    ArcBar* createColoredEmptyBar(uint32_t empty, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    ArcBar* createColoredFilledBar(uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    /// Gradients through the colours (see ArcGradient); a chunk size below 1 is refused with lang::Error.
    ArcBar* createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill, int chunkSize = 1,
                              int rotation = 180, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    ArcBar* createGradientEmptyBar(const std::vector<uint32_t>& empty, int chunkSize = 1, int rotation = 180,
                                   bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    ArcBar* createGradientFilledBar(const std::vector<uint32_t>& fill, int chunkSize = 1, int rotation = 180,
                                    bool showBorder = false, uint32_t border = 0xFFFFFFFF);
    /// Images from any graphic source; without one, plain colours of the bar's size.
    ArcBar* createImageBar(const ArcGraphicSource& empty = nullptr, const ArcGraphicSource& fill = nullptr,
                           uint32_t emptyBackground = 0xFF000000, uint32_t fillBackground = 0xFF00FF00);
    ArcBar* createImageEmptyBar(const ArcGraphicSource& empty, uint32_t emptyBackground = 0xFF000000);
    ArcBar* createImageFilledBar(const ArcGraphicSource& fill, uint32_t fillBackground = 0xFF00FF00);

    // frames (tile path; null on the blit path)
    std::shared_ptr<ArcImageFrame> get_backFrames() const;
    std::shared_ptr<ArcImageFrame> set_backFrames(const std::shared_ptr<ArcImageFrame>& frames);
    std::shared_ptr<ArcImageFrame> get_frontFrames() const;
    std::shared_ptr<ArcImageFrame> set_frontFrames(const std::shared_ptr<ArcImageFrame>& frames);

    /// True while the bar keeps its own position; false while it follows its parent.
    bool fixedPosition = true;
    /// Length of the fill axis per percent.
    double pxPerPercent = 0;
    /// Offset from the parent's position while following it; null until `trackParent`.
    ArcPoint* positionOffset = nullptr;
    bool      killOnEmpty = false;
    double    value = 0;
    double    min = 0;
    double    max = 100;
    double    range = 100;
    /// The amount of value one percent stands for.
    double   pct = 1;
    Callback emptyCallback;
    Callback filledCallback;
    /// The object whose member `parentVariable` is read as the value; null when none.
    std::shared_ptr<lang::Object> parent;
    std::string                   parentVariable;
    int                           barWidth = 100;
    int                           barHeight = 10;

protected:
    /// The image for a key: from the cache (tile path) or made now.
    using ImageMaker = std::function<std::shared_ptr<dais::BitmapData>()>;
    void setEmptyImage(const std::string& key, const ImageMaker& make);
    void setFilledImage(const std::string& key, const ImageMaker& make);
    /// The cached graphic under the key (made and cached when missing), as one frame.
    static std::shared_ptr<ArcImageFrame> cachedImage(const std::string& key, const ImageMaker& make);
    std::shared_ptr<dais::BitmapData>     coloredImage(uint32_t color, bool showBorder, uint32_t border) const;
    std::shared_ptr<dais::BitmapData> gradientImage(const std::vector<uint32_t>& colors, int chunkSize, int rotation,
                                                    bool showBorder, uint32_t border) const;
    std::string                       sizeKey() const;
    /// The image is made this bar's own graphic when the frame has another size (blit path).
    void ensureOwnGraphic();
    void placeFilledPart(double filled, double axis);
    void drawFilledPart(ArcCamera* camera);
    void updatePxPerPercent();

private:
    friend struct ArcBarTestAccess;

    int                 numDivisions = 100;
    ArcBarFillDirection fillDirection = ArcBarFillDirection::LEFT_TO_RIGHT;

    bool                           _fillHorizontal = true;
    int                            _maxPercent = 100;
    std::shared_ptr<ArcImageFrame> _frontFrames;
    /// Tile path: the part of the filled image drawn over the empty one.
    std::shared_ptr<ArcFrame> _frontFrame;
    /// Tile path: the rounded source rectangle `_frontFrame` is clipped to.
    ArcRect* _filledArcRect = nullptr;
    // blit path: both images and where they go
    std::shared_ptr<dais::BitmapData> _emptyBar;
    std::shared_ptr<dais::BitmapData> _filledBar;
    dais::Rectangle                   _emptyBarRect;
    dais::Point                       _zeroOffset;
    /// Source rectangle of the filled part (both paths) and its place in the bar (blit path).
    dais::Rectangle _filledBarRect;
    dais::Point     _filledBarPoint;
    // scratch of `draw`
    ArcPoint* _frontPoint = nullptr;
    ArcMatrix _frontMatrix;
};

}  // namespace arc
