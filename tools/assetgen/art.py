"""Palette and text-grid sprites: each character of a grid is one pixel of the palette."""
import os

from . import png

ART_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "art")


def _rgba(text):
    v = int(text, 16)
    if len(text) == 6:
        return ((v >> 16) & 255, (v >> 8) & 255, v & 255, 255)
    return ((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255)


def load_palette():
    pal = {".": (0, 0, 0, 0), " ": (0, 0, 0, 0)}
    with open(os.path.join(ART_DIR, "palette.txt")) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            ch, val = line.split()
            pal[ch] = _rgba(val)
    return pal


PALETTE = load_palette()


def colour(ch):
    return PALETTE[ch]


def grid_image(lines):
    """An Image from grid lines; every line must have the same length."""
    h = len(lines)
    w = len(lines[0]) if lines else 0
    img = png.Image(w, h)
    for y, line in enumerate(lines):
        if len(line) != w:
            raise ValueError("grid line %d has %d pixels, expected %d" % (y, len(line), w))
        for x, ch in enumerate(line):
            img.px[y * w + x] = PALETTE[ch]
    return img


def load_grid(name):
    """Reads tools/art/<name>.txt: '#' comments, then the image rows (frames side by side)."""
    with open(os.path.join(ART_DIR, name + ".txt")) as f:
        lines = [l.rstrip("\n") for l in f if not l.startswith("#")]
    while lines and not lines[-1]:
        lines.pop()
    while lines and not lines[0]:
        lines.pop(0)
    return grid_image(lines)
