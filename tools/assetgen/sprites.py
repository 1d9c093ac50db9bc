"""Sprite sheets: the drawn grids of tools/art/ plus the generated effect strips."""
import math

from . import png
from .art import colour, load_grid

GRID_IMAGES = {
    "assets/images/Gorm.png": "Gorm",
    "assets/images/Pellow.png": "Pellow",
    "assets/images/enemy.png": "enemy",
    "assets/images/heavyenemy.png": "heavyenemy",
    "assets/images/flyer.png": "flyer",
    "assets/images/jumper.png": "jumper",
    "assets/images/magnetbullet.png": "magnetbullet",
    "assets/images/bigbox.png": "bigbox",
    "assets/images/bound.png": "bound",
    "assets/images/spikes.png": "spikes",
    "assets/images/ship.png": "ship",
    "assets/images/gem.png": "gem",
    "assets/images/ghost.png": "ghost",
    "assets/images/dust.png": "dust",
    "assets/images/dustclouddetail.png": "dustclouddetail",
    "assets/images/myninja.png": "myninja",
    "assets/images/gui/cursor.png": "cursor",
}

POWERUP_NAMES = (["combo%d" % i for i in (1, 2, 3)] + ["ghost%d" % i for i in (1, 2, 3)] +
                 ["invincible%d" % i for i in (1, 2, 3)] + ["life%d" % i for i in (1, 2, 3, 4)] +
                 ["score%d" % i for i in (1, 2, 3, 4, 5)] + ["stun%d" % i for i in (1, 2, 3)])


def star(img, cx, cy, c1, c2):
    """A five-pixel star with a bright centre."""
    img.set(cx, cy, c2)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        img.set(cx + dx, cy + dy, c1)


def dizzystars():
    img = png.Image(160, 27)
    y_, w_ = colour("y"), colour("w")
    for row in range(3):
        count = row + 1
        for f in range(10):
            ox, oy = 16 * f, 9 * row
            for s in range(count):
                a = 2 * math.pi * (f / 10.0 + s / count)
                x = ox + 8 + int(round(6 * math.cos(a)))
                y = oy + 4 + int(round(2.5 * math.sin(a)))
                star(img, x, y, y_, w_)
    return img


def beam():
    img = png.Image(48, 480)
    shades = [("C", "w", 2), ("c", "C", 4), ("b", "c", 6)]
    for f, (outer, inner, half) in enumerate(shades):
        cx = 16 * f + 8
        for y in range(480):
            wobble = (y // 4 + f) % 2
            w = half + wobble
            img.fill_rect(cx - w, y, 2 * w, 1, colour(outer))
            img.fill_rect(cx - max(1, w // 2), y, 2 * max(1, w // 2), 1, colour(inner))
    return img


def explosion():
    img = png.Image(64, 16)
    rings = [(3, "w", "y"), (5, "y", "o"), (7, "o", "r"), (7, "g", "a")]
    for f, (r, inner, outer) in enumerate(rings):
        cx, cy = 16 * f + 8, 8
        for y in range(16):
            for x in range(16):
                d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
                if d <= r:
                    c = inner if d < r * 0.55 else outer
                    if f == 3 and (x + y) % 3 == 0:
                        continue
                    img.set(16 * f + x, y, colour(c))
        if f == 0:
            star(img, cx, cy, colour("y"), colour("w"))
    return img


def puff(img, ox, oy, w, h, cx, cy, r, c, hole=0.0):
    for y in range(h):
        for x in range(w):
            d = math.hypot((x + 0.5 - cx) / 1.0, (y + 0.5 - cy) * 1.6)
            if hole <= d <= r:
                img.set(ox + x, oy + y, c)


def duust():
    """Twelve 20 x 8 frames: 0-5 a jump cloud spreading from the feet, 6-11 a side puff."""
    img = png.Image(120, 16)
    g, w = colour("G"), colour("w")
    for f in range(6):
        t = f / 5.0
        r = 1.5 + 3.0 * t
        hole = 0.0 if f < 3 else r - 1.6
        for side in (-1, 1):
            puff(img, 20 * f, 0, 20, 8, 10 + side * (2 + 6 * t), 6 - t, r, g if f > 1 else w, hole)
    for f in range(6):
        t = f / 5.0
        r = 1.5 + 2.5 * t
        puff(img, 20 * f, 8, 20, 8, 14 - 9 * t, 5, r, g if f > 1 else w, 0.0 if f < 3 else r - 1.5)
    return img


def bigboxdust():
    img = png.Image(220, 8)
    g, w = colour("G"), colour("w")
    for f in range(5):
        t = f / 4.0
        for side in (-1, 1):
            for k in range(3):
                cx = 22 + side * (6 + 14 * t + 4 * k)
                r = 1.2 + 1.6 * t - 0.3 * k
                if r > 0.5:
                    puff(img, 44 * f, 0, 44, 8, cx, 6 - t, r, w if f == 0 else g, 0.0 if f < 3 else r - 1.2)
    return img


def powerups(out):
    src = load_grid("powerups")
    frames = {n: src.crop(16 * i, 0, 16, 16) for i, n in enumerate(POWERUP_NAMES)}
    for n, f in frames.items():
        out.image("assets/images/sheets/%s.png" % n, f)
    # Packed atlas: trimmed regions side by side, seven to a row, one pixel apart.
    atlas = png.Image(7 * 17, 3 * 17)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<TextureAtlas imagePath="powerups.png">']
    for i, n in enumerate(POWERUP_NAMES):
        x, y = 17 * (i % 7), 17 * (i // 7)
        f = frames[n]
        if n.startswith("invincible"):
            region = f.crop(2, 0, 12, 16)
            extra = ' frameX="-2" frameY="0" frameWidth="16" frameHeight="16"'
        elif n.startswith("life"):
            region = f.crop(0, 0, 16, 14)
            extra = ' frameX="0" frameY="0" frameWidth="16" frameHeight="16"'
        else:
            region, extra = f, ""
        atlas.blit(region, x, y, transparent=False)
        lines.append('\t<SubTexture name="%s.png" x="%d" y="%d" width="%d" height="%d"%s/>'
                     % (n, x, y, region.width, region.height, extra))
    lines.append("</TextureAtlas>")
    out.image("assets/images/sheets/powerups.png", atlas)
    out.data("assets/images/sheets/powerups.xml", ("\n".join(lines) + "\n").encode("utf-8"))


def generate(out):
    for asset_id, name in GRID_IMAGES.items():
        out.image(asset_id, load_grid(name))
    out.image("assets/images/dizzystars.png", dizzystars())
    out.image("assets/images/beam.png", beam())
    out.image("assets/images/explosion.png", explosion())
    out.image("assets/images/duust.png", duust())
    out.image("assets/images/bigboxdust.png", bigboxdust())
    powerups(out)
