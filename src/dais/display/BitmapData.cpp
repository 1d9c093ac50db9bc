/*
 * Keeps a picture as 32-bit ARGB pixels with straight alpha, edits them on the CPU and uploads
 * them to a texture on demand. An edit starts with check, which refuses a disposed bitmap and
 * brings the pixels into memory, then works on the part inside the bitmap and reports through
 * changed. Plain copies and draws are blended here, while other blend modes and display trees go
 * through paint to PixelCompositor. texture compares version numbers to decide on an upload,
 * premultiplies on the way, and may let go of pixels that their source can make again.
 */
#include "dais/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dais/display/Bitmap.h"
#include "dais/display/DrawSettings.h"
#include "dais/display/Graphics.h"
#include "dais/display/GraphicsBatch.h"
#include "dais/display/PixelCompositor.h"
#include "dais/display/PixelSpan.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"
#include "dais/text/TextField.h"
#include "keel/System.h"
#include "lang/Error.h"

namespace dais {
namespace {

struct Rgba {
    double a, r, g, b;  // 0..255, straight
};

// 0x80FF0000 gives a 128, r 255, g 0 and b 0.
Rgba unpack(uint32_t c) {
    return {double(c >> 24), double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

// Rounds halves up and holds the result in one byte: 127.5 gives 128, 300 gives 255, -20 gives 0.
// Without the limit a large value would spill into the neighbouring channel's bits in pack.
uint32_t channel(double v) {
    return static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

uint32_t pack(const Rgba& c) {
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Multiplies first, then adds the offset, on straight values: a red of 200 with multiplier 0.5 and
// offset 20 becomes 120. Rounding and limiting wait until pack.
uint32_t applyTransform(uint32_t color, const ColorTransform& t) {
    Rgba c = unpack(color);
    return pack({c.a * t.alphaMultiplier + t.alphaOffset, c.r * t.redMultiplier + t.redOffset,
                 c.g * t.greenMultiplier + t.greenOffset, c.b * t.blueMultiplier + t.blueOffset});
}

/// `src` laid over `dst` (straight alpha); an opaque target stays opaque.
uint32_t over(uint32_t src, uint32_t dst, bool opaqueTarget) {
    uint32_t sa = src >> 24;
    // Opaque and clear sources need no mixing, and returning on alpha 0 keeps the divisor ao above
    // 0 further down.
    if (sa == 255) return src;
    if (sa == 0) return dst;
    Rgba   s = unpack(src), d = unpack(dst);
    double as = s.a / 255.0, ad = opaqueTarget ? 1.0 : d.a / 255.0;
    // Half-clear red 0x80FF0000 over opaque blue 0xFF0000FF has as = 128/255 and ao = 1, which
    // gives red 128 and blue 127: 0xFF80007F.
    double ao = as + ad * (1 - as);
    auto   mix = [&](double cs, double cd) { return (cs * as + cd * ad * (1 - as)) / ao; };
    return pack({ao * 255.0, mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)});
}

/// A coordinate in whole pixels, floored; far beyond any bitmap it is held at a bound that still leaves room to
/// add two of them, so no later sum can overflow. Not for NaN.
int wholePixels(double value) {
    constexpr double FAR = 1 << 29;
    return static_cast<int>(std::floor(std::clamp(value, -FAR, FAR)));
}

/// The part of `rect` inside 0..w x 0..h, in whole pixels.
struct Span {
    int  left, top, right, bottom;
    bool empty() const { return right <= left || bottom <= top; }
};

Span clip(const Rectangle& rect, int w, int h) {
    auto l = static_cast<int>(std::max(0.0, std::floor(rect.x)));
    auto t = static_cast<int>(std::max(0.0, std::floor(rect.y)));
    auto r = static_cast<int>(std::min(double(w), std::floor(rect.x + rect.width)));
    auto b = static_cast<int>(std::min(double(h), std::floor(rect.y + rect.height)));
    return {l, t, r, b};
}

/// The whole-pixel source area and destination of a copy, cut to both bitmaps (width or height 0 or less: nothing).
struct CopyArea {
    int sx, sy, w, h, dx, dy;
};

CopyArea copyArea(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  const BitmapData& dest) {
    // Whole pixels, as the source is not resampled; a number that is no number copies nothing.
    for (double v : {sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height, destPoint.x, destPoint.y}) {
        // Casting NaN to an int is undefined, so it must be turned away before wholePixels.
        if (std::isnan(v)) return {0, 0, 0, 0, 0, 0};
    }
    int sx = wholePixels(sourceRect.x), sy = wholePixels(sourceRect.y);
    int w = wholePixels(sourceRect.width), h = wholePixels(sourceRect.height);
    int dx = wholePixels(destPoint.x), dy = wholePixels(destPoint.y);
    // Cutting one side moves the other by the same amount, and the offset is set to 0 last because
    // the two steps before it use it. With sx -2, w 10 and dx 5 the copy becomes sx 0, w 8, dx 7.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    // Comes after the starts are fixed, since the room left is measured from them. An area wholly
    // outside ends with a width or height of 0 or less.
    w = std::min({w, source.get_width() - sx, dest.get_width() - dx});
    h = std::min({h, source.get_height() - sy, dest.get_height() - dy});
    return {sx, sy, w, h, dx, dy};
}

/// A read-only view of a bitmap's pixels for the compositor (which never writes to its source).
PixelSpan sourceSpan(const BitmapData& bitmap) {
    // The span borrows the bitmap's storage, so it must not outlive it.
    auto* pixels = const_cast<uint32_t*>(bitmap.pixels().data());
    return {pixels, bitmap.get_width(), bitmap.get_height(), bitmap.get_width()};
}

/// The bitmap-filled quads and triangles of a drawing, in their order; shader fills stay GPU-only.
void drawBitmapFills(const PixelSpan& target, const Graphics& graphics, const DrawSettings& settings) {
    for (const GraphicsBatch& batch : graphics.batches()) {
        if (!batch.fill || batch.fill->kind != GraphicsFill::Kind::BITMAP || batch.fill->inputs.empty()) continue;
        const GraphicsFill::Input& input = batch.fill->inputs.front();
        if (!input.bitmap || input.bitmap->isDisposed() || input.bitmap->get_width() == 0) continue;
        // Counted in floats, not bytes. The first four floats of a vertex are x, y, u and v; any
        // further ones are skipped by the stride.
        int                   stride = batch.fill->floatsPerVertex();
        int                   count = batch.vertexCount();
        std::vector<double>   positions, uvs;
        std::vector<uint32_t> quadIndices;
        positions.reserve(size_t(count) * 2);
        uvs.reserve(size_t(count) * 2);
        for (int i = 0; i < count; ++i) {
            const float* v = &batch.vertices[size_t(i) * stride];
            positions.insert(positions.end(), {v[0], v[1]});
            uvs.insert(uvs.end(), {v[2], v[3]});
        }
        if (batch.quads) {
            // Corners run top-left, top-right, bottom-right, bottom-left.
            for (uint32_t q = 0; q + 3 < uint32_t(count); q += 4) {
                // Splits a quad along its first diagonal: vertices 4 to 7 give the triangles 4, 5,
                // 6 and 4, 6, 7. Fewer than four vertices left at the end are ignored.
                quadIndices.insert(quadIndices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
            }
        }
        DrawSettings own = settings;
        own.smoothing = settings.smoothing || input.filter == Context3DTextureFilter::LINEAR;
        // A batch's own blend mode wins over the one inherited from the object.
        if (batch.blend) own.blendMode = *batch.blend;
        PixelCompositor::drawTexturedTriangles(target, sourceSpan(*input.bitmap), positions, uvs,
                                               batch.quads ? quadIndices : batch.indices, input.repeat, batch.culling,
                                               own);
    }
}

// Paints an object's own content first and then its children in list order, so later children lie
// on top. The object's own matrix, alpha and visibility are not read here: the caller has put them
// into settings for a child, and for the root the settings are used as given.
void drawObject(const PixelSpan& target, const DisplayObject& object, const DrawSettings& settings) {
    const Graphics* graphics = nullptr;
    if (auto* shape = dynamic_cast<const Shape*>(&object)) graphics = shape->get_graphics().get();
    if (auto* sprite = dynamic_cast<const Sprite*>(&object)) graphics = sprite->get_graphics().get();
    if (graphics) {
        // Vector shapes go down before the bitmap fills, whatever order they were drawn in.
        if (!graphics->vectorDrawing().isEmpty()) graphics->vectorDrawing().render(target, settings);
        drawBitmapFills(target, *graphics, settings);
    } else if (auto* text = dynamic_cast<const TextField*>(&object)) {
        const_cast<TextField*>(text)->drawInto(target, settings);
    } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const auto& data = bitmap->get_bitmapData();
        if (data && !data->isDisposed() && data->get_width() > 0) {
            DrawSettings own = settings;
            own.smoothing = settings.smoothing || bitmap->get_smoothing();
            if (!data->get_transparent()) {
                // An opaque bitmap keeps alpha 0xFF in every pixel whatever its stored values.
                std::vector<uint32_t> opaque(data->pixels());
                // Done on a copy, as the compositor reads alpha from the pixels and knows nothing
                // of the bitmap's opaque flag.
                for (uint32_t& p : opaque) p |= 0xFF000000u;
                PixelCompositor::drawImage(
                    target, {opaque.data(), data->get_width(), data->get_height(), data->get_width()}, own);
            } else {
                PixelCompositor::drawImage(target, sourceSpan(*data), own);
            }
        }
    }
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container) return;
    for (const auto& child : container->children()) {
        // Skips the child together with everything below it.
        if (!child->get_visible()) continue;
        DrawSettings inner = settings;
        // The local matrix comes first and the parent's is applied after it, which carries child
        // coordinates through to the target.
        inner.matrix = child->getLocalMatrix();
        inner.matrix.concat(settings.matrix);
        ColorTransform own = child->transform.colorTransform;
        // The alpha property is folded into the colour transform, so the alphas of nested
        // containers reach the pixels through one transform.
        own.alphaMultiplier *= child->get_alpha();
        inner.colorTransform.concat(own);
        // A child in normal mode keeps the mode inherited from its parent.
        if (child->get_blendMode() != BlendMode::NORMAL) inner.blendMode = child->get_blendMode();
        drawObject(target, *child, inner);
    }
}

}  // namespace

void BitmapData::construct(int width, int height, bool transparent, uint32_t fillColor) {
    setSize(width, height);
    transparent_ = transparent;
    // The fill is made when the pixels are first needed: a bitmap made and never drawn or read (a screen flash
    // that never flashes) costs nothing. From then on the pixels stay.
    pixelSource_ = [count = static_cast<size_t>(width_) * height_, color = fixAlpha(fillColor)] {
        return std::vector<uint32_t>(count, color);
    };
    pixelsHeld_ = false;
    // The fill could be made again, but later edits could not, so an upload must not drop these
    // pixels.
    keepPixels_ = true;
}

void BitmapData::construct(int width, int height, std::vector<uint32_t>&& pixels) {
    setSize(width, height);
    transparent_ = true;
    pixels_ = std::move(pixels);
    // Makes the list match the size: missing pixels become 0, surplus ones are cut off.
    pixels_.resize(static_cast<size_t>(width_) * height_, 0);
}

// The source may run more than once: texture can drop the pixels after an upload, and a later need
// calls it again. It therefore has to give the same picture each time and keep alive what it reads
// from.
void BitmapData::construct(int width, int height, std::function<std::vector<uint32_t>()> source) {
    setSize(width, height);
    transparent_ = true;
    pixelSource_ = std::move(source);
    pixelsHeld_ = false;
    keepPixels_ = false;
}

// A bitmap with one empty side is empty on both, so 0 x 10 is stored as 0 x 0. Code that tests the
// width alone depends on this.
void BitmapData::setSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

// Must come before any direct use of pixels_, which may be empty until it has run.
void BitmapData::check() const {
    if (disposed_) throw lang::Error("Invalid BitmapData.");
    restorePixels();
}

void BitmapData::restorePixels() const {
    if (pixelsHeld_) return;
    loadPixels();
    // A read after an upload shows that the pixels are wanted on the CPU too. From then on they
    // are kept, which spares a run of the source for every later read.
    keepPixels_ = keepPixels_ || uploads_ > 0;
}

void BitmapData::loadPixels() const {
    pixels_ = pixelSource_();
    // Holds the source to the expected size, so that index arithmetic by width and height stays
    // inside the list.
    pixels_.resize(static_cast<size_t>(width_) * height_, 0);
    pixelsHeld_ = true;
}

// Outside the bitmap the answer is 0, which copyPixels relies on for an alpha bitmap smaller than
// the area. A disposed bitmap throws even for such coordinates.
uint32_t BitmapData::getPixel32(int x, int y) const {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

void BitmapData::setPixel32(int x, int y, uint32_t color) {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    at(x, y) = fixAlpha(color);
    changed();
}

void BitmapData::setPixel(int x, int y, uint32_t color) {
    check();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Keeps the stored alpha and ignores the one in color: 0xFF445566 written over 0x80112233
    // gives 0x80445566.
    at(x, y) = (at(x, y) & 0xFF000000u) | (color & 0xFFFFFF);
    changed();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t color) {
    check();
    Span s = clip(rect, width_, height_);
    if (s.empty()) return;
    uint32_t c = fixAlpha(color);
    // Rows are filled one by one, as the rectangle may be narrower than the bitmap.
    for (int y = s.top; y < s.bottom; ++y) std::fill(&at(s.left, y), &at(s.left, y) + (s.right - s.left), c);
    changed();
}

void BitmapData::setVector(const Rectangle& rect, const std::vector<uint32_t>& pixels) {
    check();
    Span   s = clip(rect, width_, height_);
    size_t next = 0;
    for (int y = s.top; y < s.bottom; ++y) {
        // A list that runs out early leaves the remaining pixels as they were.
        for (int x = s.left; x < s.right && next < pixels.size(); ++x) at(x, y) = fixAlpha(pixels[next++]);
    }
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmapData, const Point* alphaPoint, bool mergeAlpha) {
    check();
    source.check();
    if (alphaBitmapData != nullptr) alphaBitmapData->check();
    auto [sx, sy, w, h, dx, dy] = copyArea(source, sourceRect, destPoint, *this);
    // Also covers an empty bitmap or a NaN coordinate, and leaves before changed, so no new upload
    // is asked for.
    if (w <= 0 || h <= 0) return;
    double alphaX = alphaPoint ? alphaPoint->x : 0, alphaY = alphaPoint ? alphaPoint->y : 0;
    if (std::isnan(alphaX) || std::isnan(alphaY)) return;
    // The alpha bitmap moves with the destination when the area is cut at its start.
    int ax = wholePixels(alphaX) + dx - wholePixels(destPoint.x);
    int ay = wholePixels(alphaY) + dy - wholePixels(destPoint.y);
    // A copy within one bitmap may overlap: read from a snapshot.
    std::vector<uint32_t>        snapshot;
    const std::vector<uint32_t>* from = &source.pixels_;
    // The snapshot is assigned and its address taken in one step; for different bitmaps no copy is
    // made.
    if (&source == this) from = &(snapshot = pixels_);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            uint32_t c = (*from)[static_cast<size_t>(sy + row) * source.width_ + sx + col];
            // A bitmap marked opaque counts as alpha 255 whatever its pixels store.
            if (!source.transparent_) c |= 0xFF000000u;
            if (alphaBitmapData != nullptr) {
                // Positions outside the alpha bitmap read as 0 and make the pixel clear. With
                // mergeAlpha such a pixel leaves the target's colour as it is; without it the
                // clear pixel is written.
                uint32_t m = alphaBitmapData->getPixel32(ax + col, ay + row) >> 24;
                // Multiplies the two alphas with rounding: 200 and 128 give (25600 + 127) / 255 =
                // 100.
                c = (c & 0xFFFFFF) | ((((c >> 24) * m + 127) / 255) << 24);
            }
            uint32_t& d = at(dx + col, dy + row);
            d = fixAlpha(mergeAlpha ? over(c, d, !transparent_) : c);
        }
    }
    changed();
}

namespace {

/// The bit position of a channel flag (1 red, 2 green, 4 blue, 8 alpha); -1 for anything else.
int channelShift(uint32_t channel) {
    switch (channel) {
        case 1:
            return 16;
        case 2:
            return 8;
        case 4:
            return 0;
        case 8:
            return 24;
        default:
            return -1;
    }
}

}  // namespace

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             uint32_t sourceChannel, uint32_t destChannel) {
    check();
    source.check();
    int from = channelShift(sourceChannel), to = channelShift(destChannel);
    // An unknown or combined flag, such as 3 for red and green, copies nothing.
    if (from < 0 || to < 0) return;
    auto [sx, sy, w, h, dx, dy] = copyArea(source, sourceRect, destPoint, *this);
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t>        snapshot;
    const std::vector<uint32_t>* pixels = &source.pixels_;
    if (&source == this) pixels = &(snapshot = pixels_);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            uint32_t c = (*pixels)[static_cast<size_t>(sy + row) * source.width_ + sx + col];
            if (!source.transparent_) c |= 0xFF000000u;
            uint32_t  value = (c >> from) & 0xFF;
            uint32_t& d = at(dx + col, dy + row);
            // Clears the target byte, then sets it. Red 0x80 copied to alpha turns 0xFF112233 into
            // 0x80112233 on a transparent bitmap, before fixAlpha has its say.
            d = fixAlpha((d & ~(0xFFu << to)) | value << to);
        }
    }
    changed();
}

// Reads pixels_ without check, as it runs once per drawn pixel; the caller must have checked this
// bitmap first. Coordinates are in pixels, with the centre of the first at 0.5.
uint32_t BitmapData::sample(double x, double y, bool smoothing) const {
    if (!smoothing) {
        auto px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0;
        uint32_t c = pixels_[static_cast<size_t>(py) * width_ + px];
        return transparent_ ? c : c | 0xFF000000u;
    }
    // Bilinear over premultiplied values, edge texels repeated; outside the bitmap nothing is drawn.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Moves to texel centres: x 2.25 becomes 1.75, so texel 1 weighs 0.25 and texel 2 weighs 0.75.
    // At x 0.2 the left neighbour would be -1; the clamp turns it into texel 0, which then takes
    // the full weight.
    double fx = x - 0.5, fy = y - 0.5;
    int    x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    double sum[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int    cx = std::clamp(x0 + i, 0, width_ - 1), cy = std::clamp(y0 + j, 0, height_ - 1);
            double weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            Rgba   c = unpack(transparent_ ? pixels_[static_cast<size_t>(cy) * width_ + cx]
                                           : pixels_[static_cast<size_t>(cy) * width_ + cx] | 0xFF000000u);
            double a = c.a / 255.0;
            // Colours are weighted by alpha, so the hidden colour of a clear texel does not bleed
            // into its neighbours.
            sum[0] += weight * c.a, sum[1] += weight * c.r * a, sum[2] += weight * c.g * a, sum[3] += weight * c.b * a;
        }
    }
    // Nothing visible was hit, and the division below would be by 0.
    if (sum[0] <= 0) return 0;
    double a = sum[0] / 255.0;
    return pack({sum[0], sum[1] / a, sum[2] / a, sum[3] / a});
}

// Walks over the target pixels and maps each back into the source through the inverse matrix, so
// an enlarged or rotated picture has no holes. The transformed corners limit the walk to the
// pixels that can be touched.
void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      const Rectangle* clipRect, bool smoothing) {
    check();
    source.check();
    Matrix m = matrix ? *matrix : Matrix();
    // Destination pixels the transformed source can touch.
    Point  corners[4] = {m.transformPoint({0, 0}), m.transformPoint({double(source.width_), 0}),
                         m.transformPoint({0, double(source.height_)}),
                         m.transformPoint({double(source.width_), double(source.height_)})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // Grown outwards to whole pixels, so partly covered edge pixels are tried as well.
    Rectangle area(std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                   std::ceil(bottom) - std::floor(top));
    if (clipRect != nullptr) area = area.intersection(*clipRect);
    Span s = clip(area, width_, height_);
    if (s.empty()) return;
    Matrix inverse = m;
    inverse.invert();
    // Drawing a bitmap into itself reads the picture from before.
    const BitmapData*           from = &source;
    std::shared_ptr<BitmapData> copy;
    if (&source == this) from = (copy = clone()).get();
    for (int y = s.top; y < s.bottom; ++y) {
        for (int x = s.left; x < s.right; ++x) {
            // Maps the pixel's centre. With a matrix that doubles the size, target pixel 3 samples
            // the source at 1.75, inside source pixel 1.
            Point    p = inverse.transformPoint({x + 0.5, y + 0.5});
            uint32_t c = from->sample(p.x, p.y, smoothing);
            if (colorTransform != nullptr) c = applyTransform(c, *colorTransform);
            // Tested after the colour transform, which can change the alpha.
            if ((c >> 24) == 0) continue;
            at(x, y) = fixAlpha(over(c, at(x, y), !transparent_));
        }
    }
    changed();
}

void BitmapData::draw(const Bitmap& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      const Rectangle* clipRect, bool smoothing) {
    // Takes its own reference, so the picture stays alive during the draw. The smoothing argument
    // decides, not the flag of the bitmap object; without a picture nothing happens.
    if (auto data = source.get_bitmapData()) draw(*data, matrix, colorTransform, clipRect, smoothing);
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      std::optional<BlendMode> blendMode, const Rectangle* clipRect, bool smoothing) {
    BlendMode mode = blendMode.value_or(BlendMode::NORMAL);
    // Both modes are handled as plain alpha blending by the simpler overload; the rest need the
    // compositor.
    if (mode == BlendMode::NORMAL || mode == BlendMode::LAYER) {
        draw(source, matrix, colorTransform, clipRect, smoothing);
        return;
    }
    check();
    source.check();
    DrawSettings settings;
    if (matrix) settings.matrix = *matrix;
    if (colorTransform) settings.colorTransform = *colorTransform;
    settings.blendMode = mode;
    if (clipRect) settings.clipRect = *clipRect;
    settings.smoothing = smoothing;
    std::shared_ptr<BitmapData> copy;  // drawing a bitmap into itself reads the picture from before
    // copy keeps the clone alive until paint has finished.
    const BitmapData*           from = &source == this ? (copy = clone()).get() : &source;
    paint([&](const PixelSpan& target) { PixelCompositor::drawImage(target, sourceSpan(*from), settings); });
}

// Draws a whole display tree in the source's own coordinates: its position and alpha do not count,
// and matrix has to supply any placement.
void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      std::optional<BlendMode> blendMode, const Rectangle* clipRect, bool smoothing) {
    check();
    DrawSettings settings;
    if (matrix) settings.matrix = *matrix;
    if (colorTransform) settings.colorTransform = *colorTransform;
    settings.blendMode = blendMode.value_or(BlendMode::NORMAL);
    if (clipRect) settings.clipRect = *clipRect;
    settings.smoothing = smoothing;
    paint([&](const PixelSpan& target) { drawObject(target, source, settings); });
}

void BitmapData::paint(const std::function<void(const PixelSpan&)>& painter) {
    check();
    // Points straight into pixels_, so the painter must not do anything that resizes or releases
    // them.
    PixelSpan target{pixels_.data(), width_, height_, width_};
    PixelCompositor::requireTarget(target);
    painter(target);
    // The compositor may leave any alpha behind; an opaque bitmap gets its full alpha back before
    // the change is reported.
    if (!transparent_) {
        for (uint32_t& p : pixels_) p |= 0xFF000000u;
    }
    changed();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
    check();
    Span s = clip(rect, width_, height_);
    if (s.empty()) return;
    for (int y = s.top; y < s.bottom; ++y) {
        // Works on each pixel alone, so it can be done in place.
        for (int x = s.left; x < s.right; ++x) at(x, y) = fixAlpha(applyTransform(at(x, y), transform));
    }
    changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    check();
    auto copy = lang::make<BitmapData>(width_, height_, std::vector<uint32_t>(pixels_));
    // The constructor taking pixels marks its bitmap transparent, so the flag has to be carried
    // over afterwards.
    copy->transparent_ = transparent_;
    return copy;
}

// Releases the pixels, their source and the texture for good. Afterwards the size reads 0, texture
// returns 0, and methods that go through check throw.
void BitmapData::dispose() {
    disposed_ = true;
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    // Counts the empty list as loaded, so the cleared source is not called.
    pixelsHeld_ = true;
    pixelSource_ = nullptr;
    texture_.reset();
    changed();
}

namespace {

// Largest band of premultiplied rows sent to the driver at once.
constexpr size_t UPLOAD_BAND_BYTES = size_t{64} * 1024;

/// Sends straight-alpha pixels to the bound texture, premultiplied, in bands of rows: a large picture is never held
/// a second time beside its pixels and the driver's copy.
void uploadPremultiplied(const std::vector<uint32_t>& pixels, int width, int height, bool transparent) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // A width of 1024 takes 4096 bytes a row and gives bands of 16 rows; a row longer than the
    // band limit is still sent whole. Width and height must be above 0, as the row size is a
    // divisor.
    const int    bandRows = static_cast<int>(std::clamp<size_t>(UPLOAD_BAND_BYTES / rowBytes, 1, size_t(height)));
    std::vector<uint8_t> band(rowBytes * bandRows);
    KEEL_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    // With several bands the texture storage is set up first, without data, and the bands are then
    // written into it. A picture that fits in one band is sent by a single call further down.
    if (bandRows < height) {
        KEEL_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    }
    for (int top = 0; top < height; top += bandRows) {
        const int    rows = std::min(bandRows, height - top);
        const size_t first = static_cast<size_t>(top) * width, count = static_cast<size_t>(rows) * width;
        for (size_t i = 0; i < count; ++i) {
            uint32_t c = transparent ? pixels[first + i] : pixels[first + i] | 0xFF000000u;
            uint32_t a = c >> 24;
            if (a == 0) {  // clear pixels, most of a sprite sheet's: nothing to weigh
                std::memset(&band[i * 4], 0, 4);
                continue;
            }
            if (a == 0xFF) {  // opaque pixels, most of a picture's: nothing to premultiply
                // The pixel is one ARGB number, while the driver is given bytes in the order red,
                // green, blue, alpha.
                band[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
                band[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
                band[i * 4 + 2] = static_cast<uint8_t>(c);
                band[i * 4 + 3] = 0xFF;
                continue;
            }
            // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            band[i * 4 + 0] = static_cast<uint8_t>((((c >> 16) & 0xFF) * a + 127) / 255);
            band[i * 4 + 1] = static_cast<uint8_t>((((c >> 8) & 0xFF) * a + 127) / 255);
            band[i * 4 + 2] = static_cast<uint8_t>(((c & 0xFF) * a + 127) / 255);
            band[i * 4 + 3] = static_cast<uint8_t>(a);
        }
        if (bandRows < height) {
            KEEL_GL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data()));
        } else {
            KEEL_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, band.data()));
        }
    }
}

}  // namespace

// Leaves the texture bound for the caller and needs a current GL context. Calls without a change
// in between bind it and send nothing.
GLuint BitmapData::texture() {
    if (disposed_ || width_ == 0 || height_ == 0) return 0;
    if (!texture_) texture_ = keel::gl::makeTexture();
    GLuint id = texture_.get().id;
    KEEL_GL(glBindTexture(GL_TEXTURE_2D, id));
    bool stale = uploadedVersion_ != version_;
    // Locks hold back a new upload, so the texture goes on showing the older picture. An uploaded
    // version of 0 passes even when locked, so that the texture does not stay without contents.
    if (stale && (locks_ == 0 || uploadedVersion_ == 0)) {
        // Calls loadPixels directly: restorePixels would take this as a CPU read and keep the
        // pixels from then on.
        if (!pixelsHeld_) loadPixels();
        uploadPremultiplied(pixels_, width_, height_, transparent_);
        uploadedVersion_ = version_;
        ++uploads_;
        if (!keepPixels_ && locks_ == 0) {
            // Swapping with an empty list gives the memory back, which clear alone would not do.
            // The flag below makes the next need run the source again.
            std::vector<uint32_t>().swap(pixels_);
            pixelsHeld_ = false;
            // The allocator may keep the pages of so large a block for itself, where the draws that follow (the
            // driver compiling its shaders) pin them: give them back now.
            keel::System::releaseFreedMemory();
        }
    }
    return id;
}

}  // namespace dais
