#!/usr/bin/env python3
"""Review sheets: every level rendered from its text map, and every image asset, into build/contact/."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import levels, png  # noqa: E402
from assetgen.art import colour  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(asset_id):
    rel = "resources/" + asset_id if asset_id.startswith("arc/") else asset_id
    p = os.path.join(ROOT, rel)
    if not os.path.exists(p):
        return None
    with open(p, "rb") as f:
        return png.decode(f.read())


def alt_autotile(vals, w, h):
    """The wall shape frame of every cell under the alternative four-neighbour rule (-1: empty)."""
    out = []
    filled = [v > 0 for v in vals]
    for i in range(w * h):
        if not filled[i]:
            out.append(-1)
            continue
        top, bottom = i - w < 0, i + w >= w * h
        first, last = i % w == 0, i % w >= w - 1
        s = 0
        s += 1 if top or filled[i - w] else 0
        s += 2 if last or filled[i + 1] else 0
        s += 4 if bottom or filled[i + w] else 0
        s += 8 if first or filled[i - 1] else 0
        if s == 15:
            if not first and not bottom and not filled[i + w - 1]:
                s = 1
            if not first and not top and not filled[i - w - 1]:
                s = 2
            if not last and not top and not filled[i - w + 1]:
                s = 4
            if not last and not bottom and not filled[i + w + 1]:
                s = 8
        out.append(s)
    return out


SPRITES = {"enemy": ("assets/images/enemy.png", 16, 16, 0), "heavy": ("assets/images/heavyenemy.png", 18, 22, -6),
           "flyer": ("assets/images/flyer.png", 16, 16, 0), "jumper": ("assets/images/jumper.png", 16, 18, -2),
           "player_start": ("assets/images/Gorm.png", 16, 22, -6), "bigbox": ("assets/images/bigbox.png", 32, 32, 0)}
MARK = {"enemy": "p", "heavy": "r", "flyer": "c", "jumper": "L", "player_start": "y", "bigbox": "H"}


def render_level(lv, pal, sheets, sprites):
    img = png.Image(416, 240, colour("k"))
    bg = load("assets/images/bg.png")
    if bg:
        img.blit(bg.crop(0, 0, 416, 240), 0, 0)
    sheet = sheets[pal]
    cells = levels.cells(lv)
    walls = [v if v == 16 else 0 for v in cells]
    shapes = alt_autotile(walls, 26, 15)
    for i, v in enumerate(cells):
        x, y = 16 * (i % 26), 16 * (i // 26)
        if pal != 1:
            r, c = i // 26, i % 26
            if pal == 2:
                f = 35 if r % 2 == 0 else 34
            elif pal == 3:
                f = 35 if c % 2 == 0 else 34
            else:
                f = [34, 35, 36, 37][(0 if r % 2 else 2) + (0 if c % 2 else 1)] if r > 0 and c > 0 else None
            if f is not None:
                img.blit(sheet.crop(16 * (f % 16), 16 * (f // 16), 16, 16), x, y, transparent=False)
        if v == 16:
            f = shapes[i]
            img.blit(sheet.crop(16 * f, 0, 16, 16), x, y)
        elif v == 17:
            img.blit(sheet.crop(0, 16, 16, 16), x, y)
    spikes = sprites.get("spikes")
    for kind, name, x, y, w, h in levels.objects(lv):
        if kind == "spikes" and spikes:
            n = w // 16
            for k in range(n):
                sx = 0 if k == 0 else (32 if k == n - 1 else 16)
                img.blit(spikes.crop(sx, 0, 16, 12), x + 16 * k, y + 4)
        elif kind == "bounds":
            mark = sprites.get("bound")
            if mark:
                img.blit(mark, x, y + 32 - 12)
                img.blit(mark, x + w - 8, y + 32 - 12, flip_x=True)
        elif kind in SPRITES and sprites.get(kind):
            path, fw, fh, dy = SPRITES[kind]
            fr = sprites[kind].crop(0, 0, fw, fh)
            img.blit(fr, x, y + dy, flip_x=(kind == "flyer"))
        elif kind in MARK:
            img.fill_rect(x + 2, y + 2, w - 4, h - 4, colour(MARK[kind]))
    return img


def level_sheet():
    sheets = {p: load("assets/images/tilesets/altset%d.png" % p) for p in (1, 2, 3, 4)}
    sprites = {k: load(v[0]) for k, v in SPRITES.items()}
    sprites["spikes"] = load("assets/images/spikes.png")
    sprites["bound"] = load("assets/images/bound.png")
    all_lv = levels.all_levels()
    lv_by_id = {a: (lv, p) for a, lv, p in all_lv}
    ids = ["assets/data/levels/level%d.tmx" % i for i in range(1, 51)]
    extra = [a for a, _, _ in all_lv if a not in ids]
    cols, scale = 5, 1
    pages = [("levels", ids), ("levels_extra", extra)]
    for name, page in pages:
        rows = (len(page) + cols - 1) // cols
        out = png.Image(cols * 420, rows * 244, colour("w"))
        for k, a in enumerate(page):
            lv, pal = lv_by_id[a]
            out.blit(render_level(lv, pal, sheets, sprites), (k % cols) * 420 + 2, (k // cols) * 244 + 2, transparent=False)
        yield name, out


def sprite_sheet():
    """Every image asset at zoom 2 on a dark field, stacked in manifest order (big ones at zoom 1)."""
    ids = []
    for base in ("assets", "resources"):
        for dp, dn, fn in os.walk(os.path.join(ROOT, base)):
            for f in fn:
                if f.endswith(".png"):
                    rel = os.path.relpath(os.path.join(dp, f), ROOT)
                    ids.append(rel[len("resources/"):] if rel.startswith("resources/") else rel)
    ids.sort()
    imgs = [(a, load(a)) for a in ids]
    width = 1700
    placed, x, y, rowh = [], 4, 4, 0
    for a, im in imgs:
        z = 2 if im.width <= 420 and im.height <= 250 else 1
        w, h = im.width * z, im.height * z
        if x + w > width - 4:
            x, y, rowh = 4, y + rowh + 8, 0
        placed.append((im, z, x, y))
        x += w + 8
        rowh = max(rowh, h)
    out = png.Image(width, y + rowh + 4, colour("a"))
    for im, z, x, y in placed:
        out.fill_rect(x - 1, y - 1, im.width * z + 2, im.height * z + 2, colour("g"))
        out.fill_rect(x, y, im.width * z, im.height * z, colour("d"))
        out.blit(im.scaled(z) if z > 1 else im, x, y)
    return out


def main():
    d = os.path.join(ROOT, "build", "contact")
    os.makedirs(d, exist_ok=True)
    which = sys.argv[1:] or ["levels", "sprites"]
    if "levels" in which:
        for name, img in level_sheet():
            png.write(os.path.join(d, name + ".png"), img)
    if "sprites" in which:
        png.write(os.path.join(d, "sprites.png"), sprite_sheet())
    print("contact sheets in", d)


if __name__ == "__main__":
    main()
