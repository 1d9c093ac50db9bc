"""The engine's three built-in auto-tile sheets (bound to arc.tile.GraphicAuto, GraphicAutoAlt, GraphicAutoFull).

Side-neighbour sheets: one row of 16 tiles of 8 x 8, frame k the shape for neighbour bits k (up 1, right 2, down 4,
left 8): a filled block with a border on every side that has no neighbour. The alternative sheet draws frames 1, 2,
4 and 8 as the interior with one inner corner (lower left, upper left, upper right, lower right).
Full sheet: three rows of 16 tiles of 16 x 16, frames 0 to 46 the 47 shapes of the eight-neighbour masks in
increasing mask order, frame 47 transparent; shaded so that it is stored in full colour with alpha.
"""
from . import png

BORDER = (34, 32, 52, 255)
FILL = (95, 205, 228, 255)
CLEAR = (0, 0, 0, 0)

# Full masks: up 1, up-right 2, right 4, right-down 8, down 16, down-left 32, left 64, left-up 128.
UP, UP_RIGHT, RIGHT, RIGHT_DOWN, DOWN, DOWN_LEFT, LEFT, LEFT_UP = 1, 2, 4, 8, 16, 32, 64, 128
CORNERS = [(UP_RIGHT, UP, RIGHT), (RIGHT_DOWN, RIGHT, DOWN), (DOWN_LEFT, DOWN, LEFT), (LEFT_UP, LEFT, UP)]


def possible_masks():
    """The 47 masks whose corner bits all come with both of their sides, in increasing order."""
    return [m for m in range(256) if all(not m & c or (m & a and m & b) for c, a, b in CORNERS)]


def _side_tile(img, ox, size, open_up, open_right, open_down, open_left, fill, border=1):
    for y in range(size):
        for x in range(size):
            edge = ((not open_up and y < border) or (not open_down and y >= size - border) or
                    (not open_left and x < border) or (not open_right and x >= size - border))
            img.set(ox + x, y, BORDER if edge else fill(ox + x, y))
    # Rounded outer corners: the corner pixel between two closed sides is clear.
    for closed_a, closed_b, x, y in ((not open_up, not open_left, 0, 0), (not open_up, not open_right, size - 1, 0),
                                     (not open_down, not open_right, size - 1, size - 1),
                                     (not open_down, not open_left, 0, size - 1)):
        if closed_a and closed_b:
            img.set(ox + x, y, CLEAR)


def _inner_corner(img, ox, oy, size, corner, border):
    """A border square in one corner of an interior tile: 0 upper left, 1 upper right, 2 lower right, 3 lower left."""
    x0 = 0 if corner in (0, 3) else size - border
    y0 = 0 if corner in (0, 1) else size - border
    img.fill_rect(ox + x0, oy + y0, border, border, BORDER)


def side_sheet(alternative):
    img = png.Image(128, 8)
    for k in range(16):
        _side_tile(img, k * 8, 8, k & 1, k & 2, k & 4, k & 8, lambda x, y: FILL)
    if alternative:
        # Interior with an inner corner: frame 1 lower left, 2 upper left, 4 upper right, 8 lower right.
        for frame, corner in ((1, 3), (2, 0), (4, 1), (8, 2)):
            _side_tile(img, frame * 8, 8, True, True, True, True, lambda x, y: FILL)
            _inner_corner(img, frame * 8, 0, 8, corner, 1)
    return img


def _shade(x, y):
    return (60 + x // 4, 150 + y, 200 + (x + y) % 40, 255)


def full_sheet():
    img = png.Image(256, 48)
    for frame, mask in enumerate(possible_masks()):
        ox, oy = (frame % 16) * 16, (frame // 16) * 16
        for y in range(16):
            for x in range(16):
                edge = ((not mask & UP and y < 2) or (not mask & DOWN and y >= 14) or
                        (not mask & LEFT and x < 2) or (not mask & RIGHT and x >= 14))
                img.set(ox + x, oy + y, BORDER if edge else _shade(ox + x, oy + y))
        for corner, (bit, a, b) in zip((1, 2, 3, 0), CORNERS):
            if mask & a and mask & b and not mask & bit:
                _inner_corner(img, ox, oy, 16, corner, 2)
    return img


def generate(out):
    out.builtin("bitmap_arc_tile_GraphicAuto", png.encode(side_sheet(False)), "png")
    out.builtin("bitmap_arc_tile_GraphicAutoAlt", png.encode(side_sheet(True)), "png")
    out.builtin("bitmap_arc_tile_GraphicAutoFull", png.encode(full_sheet()), "png")
