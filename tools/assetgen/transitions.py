"""The screen transitions' built-in images: the fade's diagonal gradient and the three 17-frame tile strips
(square, circle, diamond), white shapes on a transparent ground that the tile sprites tint."""
import math

from . import png

TILE = 32
FRAMES = 17
WHITE = (255, 255, 255, 255)


def diagonal_gradient():
    """128 x 128 opaque grey by x + y: white up to 84, a straight ramp down to black at 170, black beyond."""
    img = png.Image(128, 128)
    for y in range(128):
        for x in range(128):
            t = min(1.0, max(0.0, (170 - (x + y)) / 86))
            v = int(math.floor(255 * t + 0.5))
            img.set(x, y, (v, v, v, 255))
    return img


def _strip(inside):
    """FRAMES frames of TILE x TILE side by side; `inside(k, dx, dy)` tells whether the pixel whose centre lies
    (dx, dy) from the frame's centre is covered in frame k."""
    img = png.Image(TILE * FRAMES, TILE)
    half = TILE / 2
    for k in range(FRAMES):
        for y in range(TILE):
            for x in range(TILE):
                if inside(k, x + 0.5 - half, y + 0.5 - half):
                    img.set(k * TILE + x, y, WHITE)
    return img


def square(k, dx, dy):
    """A centred square of side 2 k."""
    return max(abs(dx), abs(dy)) < k


def circle(k, dx, dy):
    """A centred disc whose radius reaches the frame's corners in the last frame."""
    return math.hypot(dx, dy) <= k / (FRAMES - 1) * math.hypot(TILE / 2, TILE / 2)


def diamond(k, dx, dy):
    """A centred diamond whose corners reach the frame's corners in the last frame."""
    return abs(dx) + abs(dy) <= k / (FRAMES - 1) * TILE


def generate(out):
    out.builtin("bitmap_arc_addons_transition__TransitionFade_GraphicDiagonalGradient",
                png.encode(diagonal_gradient()), "png")
    out.builtin("bitmap_arc_addons_transition_GraphicTransTileSquare", png.encode(_strip(square)), "png")
    out.builtin("bitmap_arc_addons_transition_GraphicTransTileCircle", png.encode(_strip(circle)), "png")
    out.builtin("bitmap_arc_addons_transition_GraphicTransTileDiamond", png.encode(_strip(diamond)), "png")
