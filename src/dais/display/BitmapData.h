#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "dais/geom/Rectangle.h"
#include "keel/gl/GLHandles.h"
#include "lang/Object.h"

namespace dais {

class Bitmap;
class DisplayObject;
struct DrawSettings;
struct PixelSpan;

/// A CPU bitmap of 32-bit 0xAARRGGBB pixels (straight alpha), transparent or opaque (alpha always 0xFF). It is
/// uploaded to a GL texture, with premultiplied alpha, when drawn and again only after it changed.
/// After `dispose` every pixel operation throws lang::Error("Invalid BitmapData.") and drawing skips it.
class BitmapData : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.display.BitmapData";

    // size
    int       get_width() const { return width_; }
    int       get_height() const { return height_; }
    Rectangle get_rect() const { return {0, 0, double(width_), double(height_)}; }
    bool      get_transparent() const { return transparent_; }
    bool      isDisposed() const { return disposed_; }

    // pixels
    /// 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    /// The colour without alpha (0xRRGGBB); 0 outside.
    uint32_t getPixel(int x, int y) const;
    void     setPixel32(int x, int y, uint32_t color);
    /// Sets red, green and blue; alpha stays.
    void setPixel(int x, int y, uint32_t color);
    void fillRect(const Rectangle& rect, uint32_t color);
    /// Writes `pixels` row by row into the part of `rect` inside the bitmap; stops when they run out.
    void setVector(const Rectangle& rect, const std::vector<uint32_t>& pixels);
    /// Copies a part of `source` to `destPoint`. Without `mergeAlpha` the target pixels are replaced; with it the
    /// source is laid over them. `alphaBitmapData` (at `alphaPoint` in its own space) scales the source alpha.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    /// Copies one channel of a part of `source` into one channel of this bitmap at `destPoint`; channels are 1 red,
    /// 2 green, 4 blue, 8 alpha. Only the part inside both bitmaps is touched; an opaque bitmap keeps alpha 0xFF.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     uint32_t sourceChannel, uint32_t destChannel);
    /// Lays `source` over this bitmap through `matrix`, with the colour transform, inside `clipRect`; with
    /// `smoothing` the source is sampled bilinearly, otherwise at the nearest pixel.
    void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    /// Draws the bitmap a `Bitmap` shows (its own position and look do not apply, as for any drawn source).
    void draw(const Bitmap& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    /// The same with a blend mode (none: NORMAL).
    void draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
              std::optional<BlendMode> blendMode, const Rectangle* clipRect = nullptr, bool smoothing = false);
    /// Draws a display object from its own space through `matrix`: a text field, the vector drawing of a Shape or
    /// Sprite, a Bitmap's bitmap, and the visible children of a container with their own transforms, alphas,
    /// colour transforms and blend modes. The source's own position and look do not apply. Bitmap-filled
    /// quads and triangles are drawn over the vector drawing of the same object; shader fills are GPU-only and
    /// left out. Throws lang::Error for a bitmap without pixels (0 x 0).
    void draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform = nullptr,
              std::optional<BlendMode> blendMode = std::nullopt, const Rectangle* clipRect = nullptr,
              bool smoothing = false);
    /// Lets `painter` draw into the pixels (straight-alpha 0xAARRGGBB); an opaque bitmap stays opaque. Throws
    /// lang::Error for a bitmap without pixels (0 x 0).
    void                        paint(const std::function<void(const PixelSpan&)>& painter);
    void                        colorTransform(const Rectangle& rect, const ColorTransform& transform);
    std::shared_ptr<BitmapData> clone() const;
    /// Frees the pixels and the texture; the size becomes 0 x 0.
    void dispose();

    /// While locked, changes are not uploaded; `unlock` lets the next draw upload them.
    void lock() { ++locks_; }
    void unlock() {
        if (locks_ > 0) --locks_;
    }

    /// The pixels, row by row from the top (empty after dispose).
    const std::vector<uint32_t>& pixels() const {
        restorePixels();
        return pixels_;
    }
    /// Whether the CPU copy of the pixels is in memory.
    bool holdsPixels() const { return pixelsHeld_; }
    /// Grows on every change; the texture is re-uploaded when it differs from the uploaded one.
    uint64_t version() const { return version_; }

    /// The texture holding the current pixels (premultiplied), uploaded now if needed; 0 when disposed or
    /// empty. Needs the GL context.
    GLuint texture();
    /// Times the pixels went to the GPU.
    int textureUploads() const { return uploads_; }

protected:
    friend struct lang::MakeAccess;
    /// A bitmap of the size filled with `fillColor` (its alpha forced to 0xFF when not transparent). Sizes below
    /// 1 make an empty bitmap.
    void construct(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    /// A transparent bitmap that takes `pixels` (row by row) as its own storage, without a copy, so a decoded image
    /// is never held twice; a shorter list leaves the rest transparent black, a longer one is cut.
    void construct(int width, int height, std::vector<uint32_t>&& pixels);
    /// A transparent bitmap whose pixels `source` makes (a file built into the program, decoded) when they are
    /// first needed, and again whenever they are needed after the GPU took them (see `holdsPixels`).
    void construct(int width, int height, std::function<std::vector<uint32_t>()> source);

private:
    /// Sizes below 1 make an empty bitmap.
    void setSize(int width, int height);
    /// Throws for a disposed bitmap; brings back pixels that were let go.
    void check() const;
    void restorePixels() const;
    void loadPixels() const;
    /// A change can no longer be made again from the source of the pixels.
    void changed() {
        ++version_;
        keepPixels_ = true;
    }
    uint32_t& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    uint32_t  fixAlpha(uint32_t color) const { return transparent_ ? color : color | 0xFF000000u; }
    uint32_t  sample(double x, double y, bool smoothing) const;

    int                           width_ = 0;
    int                           height_ = 0;
    bool                          transparent_ = true;
    bool                          disposed_ = false;
    int                           locks_ = 0;
    mutable std::vector<uint32_t> pixels_;
    /// The bitmap's own decoder of its source. Where the pixels can be had again: once they are on the
    /// GPU the CPU copy is let go, to be made again by the first pixel operation after that and then kept.
    std::function<std::vector<uint32_t>()> pixelSource_;
    mutable bool                           pixelsHeld_ = true;
    /// Whether the CPU copy stays once made: always for a bitmap without a source of its pixels or one that
    /// changed, and once read after a draw (a bitmap read after drawing is likely read again).
    mutable bool      keepPixels_ = true;
    uint64_t          version_ = 1;
    uint64_t          uploadedVersion_ = 0;
    int               uploads_ = 0;
    keel::gl::Texture texture_;
};

}  // namespace dais
