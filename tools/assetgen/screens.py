"""Screen pictures: star fields, the title logo, the two splash logos, the pause plate, the ending floor,
the icon and the planet."""
import math
import os

from . import png
from .art import ART_DIR, colour, load_grid
from .rng import Rng


def font():
    glyphs = {}
    with open(os.path.join(ART_DIR, "font.txt")) as f:
        lines = [l.rstrip("\n") for l in f if not l.startswith(";")]
    i = 0
    while i < len(lines):
        ch = lines[i][:1] or " "
        glyphs[ch] = lines[i + 1:i + 8]
        i += 8
    return glyphs


def text(img, s, x, y, scale, fill, shade=None, gap=1):
    """Draws block capitals; fill is a colour or a function of the row inside the glyph (0..6)."""
    g = font()
    for ch in s:
        rows = g[ch]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell == "#":
                    c = fill(gy) if callable(fill) else fill
                    if shade:
                        img.fill_rect(x + gx * scale + scale // 2, y + gy * scale + scale // 2, scale, scale, shade)
                    img.fill_rect(x + gx * scale, y + gy * scale, scale, scale, c)
        x += (5 + gap) * scale
    return x


def text_width(s, scale, gap=1):
    return len(s) * (5 + gap) * scale - gap * scale


def stars(img, rng, count, palette, big=0):
    w, h = img.width, img.height
    for _ in range(count):
        x, y = rng.below(w), rng.below(h)
        img.set(x, y, colour(palette[rng.below(len(palette))]))
    for _ in range(big):
        x, y = rng.below(w), rng.below(h)
        c1, c2 = colour("G"), colour("w")
        img.set(x, y, c2)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img.set((x + dx) % w, (y + dy) % h, c1)


def bg():
    """Opaque field of stars; positions wrap, so the picture tiles seamlessly both ways."""
    img = png.Image(832, 480, colour("d"))
    rng = Rng(7)
    # Faint dust bands: dithered blue patches that wrap around the edges.
    for _ in range(14):
        cx, cy, r = rng.below(832), rng.below(480), 30 + rng.below(60)
        for y in range(-r, r + 1):
            for x in range(-r, r + 1):
                if x * x + y * y <= r * r and (x + y) % 2 == 0 and rng.below(3) == 0:
                    img.set((cx + x) % 832, (cy + y) % 480, colour("n"))
    stars(img, rng, 900, "gggbv")
    stars(img, rng, 160, "GGc")
    stars(img, rng, 0, "w", big=18)
    return img


def bg2():
    img = png.Image(832, 480)
    stars(img, Rng(11), 220, "GGwC", big=10)
    return img


def logo():
    img = png.Image(352, 72)
    word, scale = "VELTRANE", 7
    w = text_width(word, scale)
    x0, y0 = (352 - w) // 2, (72 - 7 * scale) // 2 - 2
    grad = ["y", "y", "o", "o", "o", "p", "p"]
    # Outline first (the word drawn one pixel off in every direction), then the shadow and the fill.
    for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2), (-2, -2), (2, 2), (-2, 2), (2, -2)):
        text(img, word, x0 + dx, y0 + dy, scale, colour("n"))
    text(img, word, x0 + 3, y0 + 4, scale, colour("m"))
    text(img, word, x0, y0, scale, lambda gy: colour(grad[gy]))
    for gx in range(x0, x0 + w):
        for gy in range(y0, y0 + 3):
            if img.get(gx, gy) == colour("y"):
                img.set(gx, gy, colour("Y"))
    return img


def splash_zel():
    img = png.Image(416, 240, colour("w"))
    # Maker's mark: a teal diamond with a pink spark, the name below.
    cx, cy = 208, 96
    for y in range(-40, 41):
        for x in range(-40, 41):
            d = abs(x) + abs(y)
            if d <= 40:
                img.set(cx + x, cy + y, colour("t" if d > 32 else ("T" if d > 26 else "e")))
    for y in range(-10, 11):
        for x in range(-10, 11):
            if abs(x) + abs(y) <= 10 and (x == 0 or y == 0 or abs(x) + abs(y) <= 4):
                img.set(cx + x, cy + y, colour("p"))
    word = "ZEL GAMES"
    text(img, word, (416 - text_width(word, 3)) // 2, 160, 3, colour("t"))
    return img


def polygon(img, pts, c, ox, oy, k):
    ys = [p[1] for p in pts]
    for y in range(int(min(ys) * k), int(max(ys) * k) + 1):
        yy = (y + 0.5) / k
        xs = []
        for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
            if (y1 <= yy < y2) or (y2 <= yy < y1):
                xs.append(x1 + (yy - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(int(math.ceil(a * k - 0.5)), int(math.floor(b * k - 0.5)) + 1):
                img.set(ox + x, oy + y, c)


ENGINE_LOGO = [
    ((0x00, 0xB9, 0x22), [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50)]),
    ((0xFF, 0xC1, 0x32), [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25)]),
    ((0xF5, 0x27, 0x4E), [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25)]),
    ((0x36, 0x41, 0xFF), [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75)]),
    ((0x04, 0xCD, 0xFB), [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75)]),
]


def engine_logo(img, ox, oy, k):
    for rgb, pts in ENGINE_LOGO:
        polygon(img, pts, rgb + (255,), ox, oy, k)


def splash_pirel():
    img = png.Image(416, 240, colour("w"))
    engine_logo(img, 168, 40, 0.8)
    word = "OSTREL ENGINE"
    text(img, word, (416 - text_width(word, 2)) // 2, 140, 2, colour("b"))
    return img


def pausebg():
    img = png.Image(128, 100, colour("t"))
    img.fill_rect(0, 0, 128, 100, colour("n"))
    img.fill_rect(1, 1, 126, 98, colour("G"))
    img.fill_rect(2, 2, 124, 96, colour("g"))
    img.fill_rect(3, 3, 122, 94, colour("t"))
    for y in range(4, 96, 4):
        img.fill_rect(4, y, 120, 1, colour("d") if y % 8 == 0 else colour("t"))
    for x, y in ((6, 6), (119, 6), (6, 91), (119, 91)):
        img.fill_rect(x - 1, y - 1, 3, 3, colour("g"))
        img.set(x, y, colour("w"))
        img.set(x + 1, y + 1, colour("n"))
    return img


def endfloor():
    img = png.Image(832, 48, colour("b"))
    img.fill_rect(0, 0, 832, 2, colour("C"))
    img.fill_rect(0, 2, 832, 2, colour("c"))
    img.fill_rect(0, 4, 832, 2, colour("v"))
    for x in range(0, 832, 32):
        img.fill_rect(x, 6, 1, 42, colour("n"))
        img.fill_rect(x + 1, 6, 1, 42, colour("v"))
        for y in (12, 40):
            img.set(x + 6, y, colour("v"))
            img.set(x + 26, y, colour("v"))
    img.fill_rect(0, 24, 832, 1, colour("n"))
    return img


def planet():
    img = png.Image(64, 64)
    for y in range(64):
        for x in range(64):
            dx, dy = x + 0.5 - 32, y + 0.5 - 32
            d = math.hypot(dx, dy)
            if d > 30:
                continue
            light = (-dx - dy) / 42.0 + 0.4 - (d / 30.0) ** 4
            band = int((y + 0.3 * x) / 7) % 2
            c = "e" if light > 0.6 else ("T" if light > 0.1 else "t")
            if band and light > 0.1:
                c = "E" if light > 0.6 else "e"
            if light < -0.45:
                c = "d"
            img.set(x, y, colour(c))
    return img


def icon():
    img = png.Image(32, 32, colour("t"))
    img.fill_rect(1, 1, 30, 30, colour("d"))
    gorm = load_grid("Gorm").crop(0, 4, 16, 16)
    img.blit(gorm.scaled(2), 0, 0)
    return img


def generate(out):
    out.image("assets/images/bg.png", bg())
    out.image("assets/images/bg2.png", bg2())
    out.image("assets/images/logo.png", logo())
    out.image("assets/images/zel_splash.png", splash_zel())
    out.image("assets/images/pirel.png", splash_pirel())
    out.image("assets/images/gui/pausebg.png", pausebg())
    out.image("assets/images/endfloor.png", endfloor())
    out.image("assets/images/planet.png", planet())
    out.image("assets/icon.png", icon())
