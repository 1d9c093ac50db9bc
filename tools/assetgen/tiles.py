"""Tile sheets: wall shapes picked by neighbour masks, the one-way platform, background tiles."""
from . import png
from .art import colour

# Per palette: base fill, panel line, inner light, outer edge, shadow, and the two background shades.
SCHEMES = {
    1: dict(base="t", mid="T", light="e", edge="E", dark="d", bg1="d", bg2="n"),
    2: dict(base="b", mid="v", light="c", edge="C", dark="n", bg1="d", bg2="n"),
    3: dict(base="u", mid="m", light="p", edge="P", dark="d", bg1="d", bg2="u"),
    4: dict(base="a", mid="g", light="o", edge="y", dark="d", bg1="d", bg2="a"),
}


def wall_tile(s, up, right, down, left, inner=()):
    """One 16 x 16 wall cell. up/right/down/left: the neighbour there is filled. inner: corners
    ("ul", "ur", "dl", "dr") whose diagonal neighbour is empty although both sides are filled."""
    c = {k: colour(v) for k, v in s.items()}
    t = png.Image(16, 16, c["base"])
    # Panel seams and rivets give the interior its texture.
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        t.set(x, y, c["mid"])
    for i in range(5, 11):
        t.set(i, 7, c["mid"])
        t.set(i, 8, c["dark"])
    if not up:
        t.fill_rect(0, 0, 16, 1, c["edge"])
        t.fill_rect(0, 1, 16, 1, c["light"])
    if not down:
        t.fill_rect(0, 15, 16, 1, c["dark"])
        t.fill_rect(0, 14, 16, 1, c["mid"])
    if not left:
        t.fill_rect(0, 0, 1, 16, c["light"])
        t.fill_rect(1, 1 if not up else 0, 1, 14 if not down else 16, c["mid"])
    if not right:
        t.fill_rect(15, 0, 1, 16, c["mid"])
        t.fill_rect(14, 1 if not up else 0, 1, 14 if not down else 16, c["dark"])
    if not up and not left:
        t.set(0, 0, (0, 0, 0, 0))
        t.set(1, 1, c["edge"])
    if not up and not right:
        t.set(15, 0, (0, 0, 0, 0))
        t.set(14, 1, c["light"])
    if not down and not left:
        t.set(0, 15, (0, 0, 0, 0))
        t.set(1, 14, c["mid"])
    if not down and not right:
        t.set(15, 15, (0, 0, 0, 0))
        t.set(14, 14, c["dark"])
    if up and not left:
        t.set(0, 0, c["light"])
    for corner in inner:
        x = 0 if corner[1] == "l" else 14
        y = 0 if corner[0] == "u" else 14
        hi = c["edge"] if corner[0] == "u" else c["dark"]
        t.fill_rect(x, y, 2, 2, c["light"])
        t.set(x if corner[1] == "l" else x + 1, y if corner[0] == "u" else y + 1, hi)
    return t


def oneway_tile(s):
    c = {k: colour(v) for k, v in s.items()}
    t = png.Image(16, 16)
    t.fill_rect(0, 0, 16, 1, c["edge"])
    t.fill_rect(0, 1, 16, 1, c["light"])
    t.fill_rect(0, 2, 16, 2, c["mid"])
    for x in range(1, 16, 4):
        t.set(x, 2, c["base"])
        t.set(x + 1, 3, c["base"])
    t.fill_rect(0, 4, 16, 1, c["dark"])
    for x in (2, 13):
        t.fill_rect(x, 5, 1, 2, c["mid"])
    return t


def background_tiles(s, palette):
    """Frames 34..37: stripes for palettes 1 to 3 (the builder picks rows or columns), a 2 x 2 panel for 4."""
    c = {k: colour(v) for k, v in s.items()}
    a, b = c["bg1"], c["bg2"]
    if palette == 4:
        big = png.Image(32, 32, a)
        big.fill_rect(1, 1, 30, 30, b)
        big.fill_rect(3, 3, 26, 26, a)
        for x, y in ((1, 1), (30, 1), (1, 30), (30, 30)):
            big.set(x, y, c["mid"])
        for i in range(6, 26, 4):
            big.fill_rect(i, 14, 2, 4, b)
        return [big.crop(0, 0, 16, 16), big.crop(16, 0, 16, 16), big.crop(0, 16, 16, 16), big.crop(16, 16, 16, 16)]
    dark = png.Image(16, 16, a)
    light = png.Image(16, 16, b)
    if palette == 3:
        light.fill_rect(0, 0, 1, 16, a)
        for y in range(2, 16, 4):
            light.set(8, y, a)
    else:
        light.fill_rect(0, 0, 16, 1, a)
        for x in range(2, 16, 4):
            light.set(x, 8, a)
    return [dark, light, dark, light]


def alt_mask_tile(s, k):
    """Frame k of the 16 auto-tiled shapes; frames 1, 2, 4, 8 are the interior with an inner corner."""
    inner_frames = {1: "dl", 2: "ul", 4: "ur", 8: "dr"}
    if k in inner_frames:
        return wall_tile(s, True, True, True, True, (inner_frames[k],))
    return wall_tile(s, bool(k & 1), bool(k & 2), bool(k & 4), bool(k & 8))


def altset(palette):
    s = SCHEMES[palette]
    sheet = png.Image(256, 48)
    for k in range(16):
        sheet.blit(alt_mask_tile(s, k), 16 * k, 0)
    sheet.blit(oneway_tile(s), 0, 16)
    for i, t in enumerate(background_tiles(s, palette)):
        n = 34 + i
        sheet.blit(t, 16 * (n % 16), 16 * (n // 16), transparent=False)
    return sheet


def autoset(palette):
    """16 shapes of the four-neighbour rule, frame k for neighbour bits k."""
    s = SCHEMES[palette]
    sheet = png.Image(256, 16)
    for k in range(16):
        sheet.blit(wall_tile(s, bool(k & 1), bool(k & 2), bool(k & 4), bool(k & 8)), 16 * k, 0)
    return sheet


FULL_MASKS = [0, 1, 4, 5, 7, 16, 17, 20, 21, 23, 28, 29, 31, 64, 65, 68, 69, 71, 80, 81, 84, 85, 87, 92, 93,
              95, 112, 113, 116, 117, 119, 124, 125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247,
              253, 255]


def auto_tiles():
    """47 shapes of the eight-neighbour rule in mask order, then one empty frame."""
    s = SCHEMES[1]
    sheet = png.Image(256, 48)
    for i, m in enumerate(FULL_MASKS):
        up, right, down, left = bool(m & 1), bool(m & 4), bool(m & 16), bool(m & 64)
        inner = []
        if up and right and not m & 2:
            inner.append("ur")
        if right and down and not m & 8:
            inner.append("dr")
        if down and left and not m & 32:
            inner.append("dl")
        if left and up and not m & 128:
            inner.append("ul")
        sheet.blit(wall_tile(s, up, right, down, left, inner), 16 * (i % 16), 16 * (i // 16))
    return sheet


def simpleset():
    """Four plain tiles: empty, wall, one-way platform, background."""
    s = SCHEMES[1]
    sheet = png.Image(64, 16)
    sheet.blit(wall_tile(s, False, False, False, False), 16, 0)
    sheet.blit(oneway_tile(s), 32, 0)
    sheet.blit(background_tiles(s, 2)[1], 48, 0, transparent=False)
    return sheet


def generate(out):
    d = "assets/images/tilesets/"
    for p in (1, 2, 3, 4):
        out.image(d + "altset%d.png" % p, altset(p))
    out.image(d + "autoset.png", autoset(1))
    out.image(d + "autoset - Kopie.png", autoset(2))
    out.image(d + "auto_tiles.png", auto_tiles())
    out.image(d + "simpleset.png", simpleset())
