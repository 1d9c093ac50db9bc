"""Level maps: text maps in tools/levels/ turned into TMX documents.

A map file holds ';' comment lines, optional directive lines, then 15 rows of 26 cells:
  '#' wall        '-' one-way platform        '.' empty
  'P' player start 'e' walking robot 'H' heavy robot 'F' flyer 'J' jumper (the object's top-left cell)
  '^' spikes: each horizontal run becomes one strip, 2, 3, 4 or 6 cells wide
  'B' big box: the four cells it covers
Directives:
  box NAME [C0-C1]       names the big box; with a column range it also gets a slide range ("bounds")
  platform NAME C R      a moving-platform object at cell (C, R) (carried in empty.tmx only)
  path NAME C R X,Y ...  a polyline path at cell (C, R) with points in pixels
  palette N              the palette the contact sheet shows (the game picks it by level number)
"""
import base64
import os
import struct

LEVEL_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "levels")
W, H, TILE = 26, 15, 16
ROBOTS = {"e": "enemy", "H": "heavy", "F": "flyer", "J": "jumper"}


class Level:
    def __init__(self, name):
        self.name = name
        self.rows = []
        self.box_name = None
        self.box_bounds = None
        self.extras = []
        self.palette = None


def parse(path):
    lv = Level(os.path.splitext(os.path.basename(path))[0])
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith(";"):
                continue
            words = line.split()
            if words[0] == "box":
                lv.box_name = words[1]
                if len(words) > 2:
                    a, b = words[2].split("-")
                    lv.box_bounds = (int(a), int(b))
            elif words[0] in ("platform", "path"):
                lv.extras.append(words)
            elif words[0] == "palette":
                lv.palette = int(words[1])
            else:
                lv.rows.append(line)
    if len(lv.rows) != H or any(len(r) != W for r in lv.rows):
        raise ValueError("%s: the map must be %d rows of %d cells" % (path, H, W))
    return lv


def cells(lv):
    """Tile values of the main layer: 0 empty, 16 wall, 17 one-way."""
    return [16 if ch == "#" else 17 if ch == "-" else 0 for row in lv.rows for ch in row]


def objects(lv):
    """(type, name, x, y, width, height) in file order: start, then robots, spikes and box by rows."""
    objs = []
    for r, row in enumerate(lv.rows):
        for c, ch in enumerate(row):
            if ch == "P":
                objs.append(("player_start", "", c * TILE, r * TILE, TILE, TILE))
    box_done = False
    for r, row in enumerate(lv.rows):
        c = 0
        while c < W:
            ch = row[c]
            if ch in ROBOTS:
                objs.append((ROBOTS[ch], "", c * TILE, r * TILE, TILE, TILE))
            elif ch == "^":
                n = 1
                while c + n < W and row[c + n] == "^":
                    n += 1
                objs.append(("spikes", "", c * TILE, r * TILE, n * TILE, TILE))
                c += n
                continue
            elif ch == "B" and not box_done:
                box_done = True
                objs.append(("bigbox", lv.box_name or "", c * TILE, r * TILE, 2 * TILE, 2 * TILE))
                if lv.box_bounds:
                    a, b = lv.box_bounds
                    objs.append(("bounds", lv.box_name, a * TILE, r * TILE, (b - a + 1) * TILE, 2 * TILE))
            c += 1
    return objs


def tmx(lv, palette=1):
    data = b"".join(struct.pack("<I", v) for v in cells(lv))
    b64 = base64.b64encode(data).decode("ascii")
    objs = objects(lv)
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    n_extra = len(lv.extras)
    out.append('<map version="1.2" tiledversion="1.2.4" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="4" '
               'nextobjectid="%d">' % (W, H, TILE, TILE, len(objs) + n_extra + 1))
    out.append(' <tileset firstgid="1" name="altset" tilewidth="16" tileheight="16" tilecount="48" columns="16">')
    out.append('  <image source="../../images/tilesets/altset%d.png" width="256" height="48"/>' % palette)
    out.append('  <tile id="16">')
    out.append('   <properties>')
    out.append('    <property name="oneway" type="bool" value="true"/>')
    out.append('   </properties>')
    out.append('  </tile>')
    out.append(' </tileset>')
    out.append(' <layer id="1" name="Main" width="%d" height="%d">' % (W, H))
    out.append('  <properties>')
    out.append('   <property name="tileset" value="altset"/>')
    out.append('  </properties>')
    out.append('  <data encoding="base64">')
    out.append('   ' + b64)
    out.append('  </data>')
    out.append(' </layer>')
    out.append(' <objectgroup id="2" name="Entities">')
    oid = 1
    for kind, name, x, y, w, h in objs:
        nm = ' name="%s"' % name if name else ""
        out.append('  <object id="%d"%s type="%s" x="%d" y="%d" width="%d" height="%d"/>' % (oid, nm, kind, x, y, w, h))
        oid += 1
    for words in lv.extras:
        if words[0] == "platform":
            x, y = int(words[2]) * TILE, int(words[3]) * TILE
            out.append('  <object id="%d" name="%s" type="movingplatform" x="%d" y="%d" width="16" height="8"/>'
                       % (oid, words[1], x, y))
        else:
            x, y = int(words[2]) * TILE, int(words[3]) * TILE
            out.append('  <object id="%d" name="%s" type="path" x="%d" y="%d">' % (oid, words[1], x, y))
            out.append('   <polyline points="%s"/>' % " ".join(words[4:]))
            out.append('  </object>')
        oid += 1
    out.append(' </objectgroup>')
    out.append(' <objectgroup id="3" name="Enemies"/>')
    out.append('</map>')
    return ("\n".join(out) + "\n").encode("utf-8")


def palette_of(number):
    """The palette the play state picks for a level number."""
    if number <= 10:
        return 1
    p = number // 10 + 1
    return 1 if p > 4 else p


def all_levels():
    """(asset id, Level, palette) for every level file, in manifest order."""
    res = []
    names = ["empty"] + ["level%d" % i for i in range(1, 51)]
    for n in names:
        lv = parse(os.path.join(LEVEL_DIR, n + ".txt"))
        pal = palette_of(int(n[5:])) if n.startswith("level") else (lv.palette or 1)
        res.append(("assets/data/levels/%s.tmx" % n, lv, pal))
    for i in range(1, 7):
        lv = parse(os.path.join(LEVEL_DIR, "old", "oldlevel%d.txt" % i))
        res.append(("assets/data/levels/old/oldlevel%d.tmx" % i, lv, lv.palette or 1))
    return res


def generate(out):
    for asset_id, lv, pal in all_levels():
        out.data(asset_id, tmx(lv, pal))
