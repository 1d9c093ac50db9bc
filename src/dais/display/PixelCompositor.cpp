/*
 * Software drawing of bitmaps and textured triangles into a pixel buffer, along two routes. A draw
 * checks its target, narrows the work to a region of target pixels, and returns early when that
 * region is empty. A bitmap moved by whole pixels is then read straight from the source, pixel by
 * pixel. Other draws let Cairo resample a premultiplied copy into a temporary layer the size of
 * the region, which `compositeLayer` converts back and blends into the target. Cairo thus handles
 * geometry and filtering, while colour transforms and blend modes are computed here on
 * non-premultiplied colours. No state is kept between calls.
 */
#include "dais/display/PixelCompositor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dais/display/Cairo.h"
#include "lang/Error.h"

namespace dais {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr uint32_t channel(uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Source-over in integers. The early return for `sa == 0` also keeps `outA` above zero for the
// division. The largest sum, 255 * 65025, fits in 32 bits. For example, 0x80FF0000 over opaque
// white gives `outA` 65025, red 255, and green and blue 127, so 0xFFFF7F7F.
uint32_t blendNormal(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t da = dst >> 24;
    // Everything in units of 1/(255*255) of full coverage, so the division rounds once.
    uint32_t outA = sa * 255 + da * (255 - sa);
    auto     mix = [&](int shift) {
        uint32_t sum = channel(src, shift) * sa * 255 + channel(dst, shift) * da * (255 - sa);
        return (sum + outA / 2) / outA;
    };
    return argb((outA + 127) / 255, mix(16), mix(8), mix(0));
}

// The colour where source and backdrop overlap, per channel in 0..1, with `cb` the backdrop and
// `cs` the source. Alpha plays no part here; `blendGeneral` weighs the result by coverage. OVERLAY
// and HARDLIGHT share a formula but test opposite sides, and INVERT ignores the source colour.
// Modes without a case return the source, which makes them plain source-over.
double separable(BlendMode mode, double cb, double cs) {
    switch (mode) {
        case BlendMode::ADD:
            return std::min(1.0, cb + cs);
        case BlendMode::SUBTRACT:
            return std::max(0.0, cb - cs);
        case BlendMode::MULTIPLY:
            return cb * cs;
        case BlendMode::SCREEN:
            return cb + cs - cb * cs;
        case BlendMode::LIGHTEN:
            return std::max(cb, cs);
        case BlendMode::DARKEN:
            return std::min(cb, cs);
        case BlendMode::DIFFERENCE:
            return std::abs(cb - cs);
        case BlendMode::OVERLAY:
            return cb <= 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
        case BlendMode::HARDLIGHT:
            return cs <= 0.5 ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs);
        case BlendMode::INVERT:
            return 1 - cb;
        default:
            return cs;
    }
}

// Rounds to nearest and clamps before the cast, because converting a negative double to an
// unsigned type is undefined.
uint32_t toByte(double value) {
    return static_cast<uint32_t>(std::clamp(std::floor(value * 255 + 0.5), 0.0, 255.0));
}

uint32_t blendGeneral(uint32_t dst, uint32_t src, BlendMode mode) {
    double as = channel(src, 24) / 255.0, ab = channel(dst, 24) / 255.0;
    // ERASE and ALPHA change the backdrop's alpha and keep its colour bits. They must come before
    // the `as == 0` return: under ALPHA a transparent source has to bring the alpha to 0, not
    // leave the backdrop alone.
    if (mode == BlendMode::ERASE) return (dst & 0xFFFFFF) | toByte(ab * (1 - as)) << 24;
    if (mode == BlendMode::ALPHA) return (dst & 0xFFFFFF) | toByte(ab * as) << 24;
    if (as == 0) return dst;
    // Above zero from here on, since `as` is, so the division by `ao` below is defined.
    double   ao = as + ab * (1 - as);
    uint32_t out = toByte(ao) << 24;
    for (int shift : {16, 8, 0}) {
        double cs = channel(src, shift) / 255.0, cb = channel(dst, shift) / 255.0;
        // The separable compositing rule: source alone, backdrop alone, and the blended overlap.
        double premultiplied = cs * as * (1 - ab) + cb * ab * (1 - as) + as * ab * separable(mode, cb, cs);
        // Dividing by the resulting alpha returns to non-premultiplied colour. With both sides
        // opaque just the overlap term remains: ADD of 200 onto 100 gives min(1, 300/255), stored
        // as 255.
        out |= toByte(premultiplied / ao) << shift;
    }
    return out;
}

bool isIdentity(const ColorTransform& t) {
    return t == ColorTransform();
}

// Exact comparison is intended: the slightest scale, rotation or fractional offset needs
// resampling and goes through Cairo.
bool isWholeTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

// Rounds the edges outward so that partly covered pixels are included: 2.3 to 5.1 becomes columns
// 2 to 5, a width of 4. Without an overlap the width or height comes out zero or negative, which
// `Region::isEmpty` reports, so callers test that before using the result.
PixelCompositor::Region intersect(const PixelCompositor::Region& r, double l, double t, double rr, double b) {
    int left = std::max(r.x, static_cast<int>(std::max(-1e9, std::floor(l))));
    int top = std::max(r.y, static_cast<int>(std::max(-1e9, std::floor(t))));
    int right = std::min(r.x + r.width, static_cast<int>(std::min(1e9, std::ceil(rr))));
    int bottom = std::min(r.y + r.height, static_cast<int>(std::min(1e9, std::ceil(b))));
    return {left, top, right - left, bottom - top};
}

PixelCompositor::Region transformedBounds(const PixelCompositor::Region& within, const Matrix& m, double w, double h) {
    double xs[4], ys[4];
    int    i = 0;
    // All four corners are needed because rotation or shear can make a different one the extreme.
    // A quarter turn (a 0, b 1, c -1, d 0) of a 10 x 20 bitmap spans x -20 to 0 and y 0 to 10.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        xs[i] = m.a * x + m.c * y + m.tx;
        ys[i++] = m.b * x + m.d * y + m.ty;
    }
    return intersect(within, *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                     *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

// Requires a matrix accepted by `isWholeTranslation` and a region already cut to the moved source,
// since neither `at` call checks its bounds. With `dx` 5, target column 7 reads source column 2.
void drawTranslated(const PixelSpan& target, const PixelSpan& source, const PixelCompositor::Region& region,
                    const DrawSettings& settings) {
    int  dx = static_cast<int>(settings.matrix.tx), dy = static_cast<int>(settings.matrix.ty);
    bool transformed = !isIdentity(settings.colorTransform);
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            uint32_t src = source.at(x - dx, y - dy);
            if (transformed) src = PixelCompositor::transform(src, settings.colorTransform);
            uint32_t& dst = target.at(x, y);
            dst = PixelCompositor::blend(dst, src, settings.blendMode);
        }
    }
}

/// The source as a Cairo image, which holds premultiplied colours.
SurfacePtr premultipliedSurface(const PixelSpan& source) {
    SurfacePtr image(cairo().image_surface_create(CAIRO_FORMAT_ARGB32, source.width, source.height),
                     cairo().surface_destroy);
    auto*      pixels = reinterpret_cast<uint32_t*>(cairo().image_surface_get_data(image.get()));
    // Cairo chooses the row length itself and gives it in bytes; dividing by 4 turns it into
    // pixels for indexing.
    int        stride = cairo().image_surface_get_stride(image.get()) / 4;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) pixels[y * stride + x] = PixelCompositor::premultiply(source.at(x, y));
    }
    // Cairo must be told that the pixels were written behind its back before it uses the surface
    // as a source.
    cairo().surface_mark_dirty(image.get());
    return image;
}

}  // namespace

uint32_t PixelCompositor::blend(uint32_t dst, uint32_t src, BlendMode mode) {
    if (mode == BlendMode::NORMAL || mode == BlendMode::LAYER) return blendNormal(dst, src);
    return blendGeneral(dst, src, mode);
}

// Channels are computed independently on non-premultiplied values, and clamping keeps a result
// from spilling into its neighbour's bits. Red 200 with multiplier 1.5 and offset 10 makes 310 and
// is stored as 255.
uint32_t PixelCompositor::transform(uint32_t color, const ColorTransform& t) {
    auto apply = [&](int shift, double multiplier, double offset) {
        return static_cast<uint32_t>(
                   std::clamp(std::floor(channel(color, shift) * multiplier + offset + 0.5), 0.0, 255.0))
               << shift;
    };
    return apply(24, t.alphaMultiplier, t.alphaOffset) | apply(16, t.redMultiplier, t.redOffset) |
           apply(8, t.greenMultiplier, t.greenOffset) | apply(0, t.blueMultiplier, t.blueOffset);
}

// Rounded so that no colour channel exceeds the alpha, as Cairo's format demands: at alpha 128,
// 255 becomes 128 and 100 becomes 50. The colour of a fully transparent pixel is dropped.
uint32_t PixelCompositor::premultiply(uint32_t color) {
    uint32_t a = color >> 24;
    if (a == 255) return color;
    if (a == 0) return 0;
    auto scale = [&](int shift) { return (channel(color, shift) * a + 127) / 255; };
    return argb(a, scale(16), scale(8), scale(0));
}

// Reverses `premultiply` up to rounding: 50 at alpha 128 returns to 100, but at low alpha much of
// the colour is lost. The cap at 255 matters when a channel exceeds its alpha, as the quotient
// would otherwise overflow into the next channel.
uint32_t PixelCompositor::unpremultiply(uint32_t color) {
    uint32_t a = color >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : color;
    auto scale = [&](int shift) { return std::min(255u, (channel(color, shift) * 255 + a / 2) / a); };
    return argb(a, scale(16), scale(8), scale(0));
}

void PixelCompositor::requireTarget(const PixelSpan& target) {
    if (!target.isValid()) {
        throw lang::Error("Cannot draw into a pixel buffer of " + std::to_string(target.width) + " x " +
                          std::to_string(target.height) + " pixels");
    }
}

// Without a clip rectangle the whole target is open; an empty one yields an empty region, so
// nothing is drawn. Fractional clips widen to whole pixels: x 1.5 with width 2 covers columns 1 to
// 3.
PixelCompositor::Region PixelCompositor::drawRegion(const PixelSpan& target, const DrawSettings& settings) {
    Region whole{0, 0, target.width, target.height};
    if (!settings.clipRect) return whole;
    const Rectangle& clip = *settings.clipRect;
    if (clip.isEmpty()) return {};
    return intersect(whole, clip.x, clip.y, clip.right(), clip.bottom());
}

void PixelCompositor::drawImage(const PixelSpan& target, const PixelSpan& source, const DrawSettings& settings) {
    requireTarget(target);
    if (!source.isValid()) return;
    Region region = transformedBounds(drawRegion(target, settings), settings.matrix, source.width, source.height);
    if (region.isEmpty()) return;
    if (isWholeTranslation(settings.matrix)) {
        drawTranslated(target, source, region, settings);
        return;
    }
    SurfacePtr image = premultipliedSurface(source);

    SurfacePtr     layer(cairo().image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height),
                         cairo().surface_destroy);
    ContextPtr     cr(cairo().create(layer.get()), cairo().destroy);
    const Matrix&  m = settings.matrix;
    cairo_matrix_t placement;
    // Subtracting the region's origin makes layer pixel (0, 0) stand for target pixel (region.x,
    // region.y), the offset `compositeLayer` adds back.
    cairo().matrix_init(&placement, m.a, m.b, m.c, m.d, m.tx - region.x, m.ty - region.y);
    cairo().set_matrix(cr.get(), &placement);
    // Cairo fixes a source to the matrix in force when it is set, so this follows `set_matrix`.
    // The filter belongs to the source pattern and therefore comes after both.
    cairo().set_source_surface(cr.get(), image.get(), 0, 0);
    cairo().pattern_set_filter(cairo().get_source(cr.get()),
                               settings.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo().paint(cr.get());
    cairo().surface_flush(layer.get());
    compositeLayer(target, reinterpret_cast<const uint32_t*>(cairo().image_surface_get_data(layer.get())),
                   cairo().image_surface_get_stride(layer.get()) / 4, region, settings);
}

void PixelCompositor::drawTexturedTriangles(const PixelSpan& target, const PixelSpan& source,
                                            const std::vector<double>& positions, const std::vector<double>& uvs,
                                            const std::vector<uint32_t>& indices, bool repeat, TriangleCulling culling,
                                            const DrawSettings& settings) {
    requireTarget(target);
    if (!source.isValid()) return;
    Region region = drawRegion(target, settings);
    if (region.isEmpty()) return;
    // The shorter array decides: 8 position values with 6 uv values make 3 usable vertices.
    size_t vertexCount = std::min(positions.size(), uvs.size()) / 2;

    SurfacePtr image = premultipliedSurface(source);

    SurfacePtr layer(cairo().image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height),
                     cairo().surface_destroy);
    ContextPtr cr(cairo().create(layer.get()), cairo().destroy);
    // Without antialiasing neighbouring triangles share their edge pixels exactly once, as on the GPU.
    cairo().set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    const Matrix& m = settings.matrix;
    bool          drewAny = false;
    // Leftover indices that do not fill a triangle are ignored, so 7 indices draw two. Adding to
    // `t` avoids the unsigned wraparound that subtracting from a small size would cause.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t* tri = &indices[t];
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
        double px[3], py[3], tx[3], ty[3];
        for (int k = 0; k < 3; ++k) {
            double x = positions[size_t{tri[k]} * 2], y = positions[size_t{tri[k]} * 2 + 1];
            px[k] = m.a * x + m.c * y + m.tx - region.x;
            py[k] = m.b * x + m.d * y + m.ty - region.y;
            tx[k] = uvs[size_t{tri[k]} * 2] * source.width;
            ty[k] = uvs[size_t{tri[k]} * 2 + 1] * source.height;
        }
        // Twice the signed area, taken after the matrix is applied, so a mirroring matrix swaps
        // which triangles are culled. Corners (0,0), (10,0), (0,10) give 100; zero means the
        // corners lie on one line.
        double winding = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
        if (winding == 0) continue;
        // The y axis points down, so a positive winding runs clockwise on the screen.
        if ((culling == TriangleCulling::POSITIVE && winding > 0) ||
            (culling == TriangleCulling::NEGATIVE && winding < 0)) {
            continue;
        }
        // The affine map from texture pixels to layer pixels that takes each corner's texel to its corner.
        double ux = tx[1] - tx[0], uy = ty[1] - ty[0], vx = tx[2] - tx[0], vy = ty[2] - ty[0];
        double det = ux * vy - vx * uy;
        if (det == 0) continue;  // the triangle shows a line or a point of the texture
        double         ex = px[1] - px[0], ey = py[1] - py[0], fx = px[2] - px[0], fy = py[2] - py[0];
        // Cramer's rule on the two edges leaving corner 0. Texels (0,0), (100,0), (0,100) shown at
        // (10,10), (60,10), (10,60) give `det` 10000, `a` and `d` 0.5, `b` and `c` 0, and an
        // offset of 10 on both axes.
        double         a = (ex * vy - fx * uy) / det, c = (fx * ux - ex * vx) / det;
        double         b = (ey * vy - fy * uy) / det, d = (fy * ux - ey * vx) / det;
        cairo_matrix_t map;
        cairo().matrix_init(&map, a, b, c, d, px[0] - a * tx[0] - c * ty[0], py[0] - b * tx[0] - d * ty[0]);

        // A Cairo clip can only shrink, so each triangle's clip has to be undone by `restore`
        // before the next one.
        cairo().save(cr.get());
        // The corners are already in layer pixels, so the path is built without a matrix. The clip
        // stays where it is when the texture map is set afterwards.
        cairo().identity_matrix(cr.get());
        cairo().move_to(cr.get(), px[0], py[0]);
        cairo().line_to(cr.get(), px[1], py[1]);
        cairo().line_to(cr.get(), px[2], py[2]);
        cairo().close_path(cr.get());
        cairo().clip(cr.get());
        cairo().set_matrix(cr.get(), &map);
        cairo().set_source_surface(cr.get(), image.get(), 0, 0);
        cairo_pattern_t* pattern = cairo().get_source(cr.get());
        cairo().pattern_set_filter(pattern, settings.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        // Set anew for each triangle, because `set_source_surface` creates a fresh pattern with
        // default settings.
        cairo().pattern_set_extend(pattern, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo().paint(cr.get());
        cairo().restore(cr.get());
        drewAny = true;
    }
    if (!drewAny) return;
    cairo().surface_flush(layer.get());
    compositeLayer(target, reinterpret_cast<const uint32_t*>(cairo().image_surface_get_data(layer.get())),
                   cairo().image_surface_get_stride(layer.get()) / 4, region, settings);
}

// The layer's first pixel lands on the region's top left corner. The region must lie within the
// target, as `at` does not check.
void PixelCompositor::compositeLayer(const PixelSpan& target, const uint32_t* layer, int layerStride,
                                     const Region& region, const DrawSettings& settings) {
    bool transformed = !isIdentity(settings.colorTransform);
    for (int y = 0; y < region.height; ++y) {
        const uint32_t* row = layer + static_cast<long>(y) * layerStride;
        for (int x = 0; x < region.width; ++x) {
            // Tested before the colour transform, so an alpha offset cannot make visible those
            // parts of the region that the drawing never covered, such as the corners around a
            // rotated bitmap.
            if (row[x] == 0) continue;
            // The colour transform and `blend` both work on non-premultiplied values, so this
            // conversion comes first.
            uint32_t src = unpremultiply(row[x]);
            if (transformed) src = transform(src, settings.colorTransform);
            uint32_t& dst = target.at(region.x + x, region.y + y);
            dst = blend(dst, src, settings.blendMode);
        }
    }
}

}  // namespace dais
