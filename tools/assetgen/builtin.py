"""The engine's images and data bound to classes (loading-screen glow and vignette, logo, on-screen pad sheet).

They are embedded under their resource names ("__ASSET__:bitmap_arc_system_GraphicLogo") and are not part of
the asset library.
"""
import math

from . import autotiles, debugger, png, transitions
from .engine import panel

# The five pieces of the engine logo in a 100 x 100 square: colour and polygon.
LOGO_PIECES = [
    (0x00B922, [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50)]),
    (0xFFC132, [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25)]),
    (0xF5274E, [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25)]),
    (0x3641FF, [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75)]),
    (0x04CDFB, [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75)]),
]

# Regions of the on-screen pad sheet: name, x, y, width, height.
VIRTUAL_INPUT_REGIONS = [
    ("base", 266, 46, 84, 84), ("thumb", 266, 131, 52, 52), ("a", 0, 0, 132, 45), ("b", 0, 46, 132, 45),
    ("c", 0, 92, 132, 45), ("down", 0, 138, 132, 45), ("left", 133, 0, 132, 45), ("right", 133, 46, 132, 45),
    ("up", 133, 92, 132, 45), ("x", 266, 0, 132, 45), ("y", 133, 138, 132, 45),
]


def _inside(px, py, poly):
    """Even-odd test of a point against a closed polygon."""
    hit = False
    j = len(poly) - 1
    for i, (xi, yi) in enumerate(poly):
        xj, yj = poly[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def _rgb(v, a=255):
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, a)


def logo_light():
    """A circular glow of 0x006EA1: opaque at the centre, fading to nothing at the border."""
    img = png.Image(64, 64)
    for y in range(64):
        for x in range(64):
            d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
            img.set(x, y, _rgb(0x006EA1, int(round(255 * max(0.0, 1 - d) ** 1.5))))
    return img


def logo_corners():
    """A black vignette: clear in the middle, darker toward the border, darkest (224) in the corners."""
    img = png.Image(64, 64)
    for y in range(64):
        for x in range(64):
            r = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / math.hypot(32, 32)
            img.set(x, y, (0, 0, 0, int(round(224 * min(1.0, r) ** 2.5))))
    return img


def logo():
    img = png.Image(100, 100)
    for colour, poly in LOGO_PIECES:
        for y in range(100):
            for x in range(100):
                if _inside(x + 0.5, y + 0.5, poly):
                    img.set(x, y, _rgb(colour))
    return img


def virtual_input():
    img = png.Image(399, 183)
    for name, x, y, w, h in VIRTUAL_INPUT_REGIONS:
        img.blit(panel(w, h, "b", "v", "n"), x, y)
    return img


def virtual_input_data():
    lines = ["%s = %d %d %d %d" % region for region in VIRTUAL_INPUT_REGIONS]
    return ("\n".join(lines) + "\n").encode("utf-8")


def generate(out):
    out.builtin("bitmap_arc_system__ArcPreloader_GraphicLogoLight", png.encode(logo_light()), "png")
    out.builtin("bitmap_arc_system__ArcPreloader_GraphicLogoCorners", png.encode(logo_corners()), "png")
    out.builtin("bitmap_arc_system_GraphicLogo", png.encode(logo()), "png")
    out.builtin("bitmap_arc_system_GraphicVirtualInput", png.encode(virtual_input()), "png")
    out.builtin("file_arc_system_VirtualInputData", virtual_input_data(), "txt")
    autotiles.generate(out)
    transitions.generate(out)
    debugger.generate(out)
