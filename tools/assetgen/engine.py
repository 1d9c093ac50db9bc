"""The engine's own files: the missing-graphic image, the button strip, the UI kit's pieces and placeholders."""
from . import png
from .art import colour, grid_image


def default_graphic():
    """Shown by a sprite that was given no graphic: loud magenta and black with a question mark."""
    img = png.Image(16, 16)
    for y in range(16):
        for x in range(16):
            img.set(x, y, (255, 0, 255, 255) if (x // 4 + y // 4) % 2 == 0 else (0, 0, 0, 255))
    mark = ["..wwww..", ".ww..ww.", ".....ww.", "....ww..", "...ww...", "........", "...ww...", "...ww..."]
    img.fill_rect(3, 3, 10, 10, colour("w"))
    img.blit(grid_image([r.replace("w", "k") for r in mark]), 4, 4)
    return img


def panel(w, h, face, light, dark, edge="n"):
    return bevel(w, h, colour(face), colour(light), colour(dark), colour(edge))


def bevel(w, h, face, light, dark, edge):
    """A face inside a one-pixel outline, lit along the top and left, shaded along the bottom and right; the four
    corner pixels transparent. Colours are RGBA tuples."""
    img = png.Image(w, h, edge)
    img.fill_rect(1, 1, w - 2, h - 2, face)
    img.fill_rect(1, 1, w - 2, 1, light)
    img.fill_rect(1, 1, 1, h - 2, light)
    img.fill_rect(1, h - 2, w - 2, 1, dark)
    img.fill_rect(w - 2, 1, 1, h - 2, dark)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img.set(x, y, (0, 0, 0, 0))
    return img


def engine_button(w=80, h=20):
    """The engine's default button: grey faces in a black outline, normal, highlighted and pressed (sunken: the dark
    edge on top) stacked top to bottom."""
    grey = lambda v: (v, v, v, 255)
    black = grey(0)
    looks = [(0xC0, 0xE8, 0x80), (0xD3, 0xF4, 0x94), (0xA1, 0x68, 0xC0)]
    img = png.Image(w, h * len(looks))
    for k, (face, top, bottom) in enumerate(looks):
        img.blit(bevel(w, h, grey(face), grey(top), grey(bottom), black), 0, k * h)
    return img


def button_strip(w, h, frames=3):
    """Frames stacked top to bottom: normal, highlighted, pressed."""
    img = png.Image(w, h * frames)
    looks = [("v", "c", "n"), ("c", "C", "v"), ("n", "b", "v")]
    for k in range(frames):
        img.blit(panel(w, h, *looks[k]), 0, k * h)
    return img


def arrow(direction):
    base = button_strip(20, 20)
    tri = ["....w....", "...www...", "..wwwww..", ".wwwwwww.", "wwwwwwwww"]
    g = grid_image(tri)
    for k in range(3):
        t = g
        if direction == "down":
            t = png.Image(9, 5)
            for y in range(5):
                for x in range(9):
                    t.set(x, y, g.get(x, 4 - y))
        if direction in ("left", "right"):
            t = png.Image(5, 9)
            for y in range(9):
                for x in range(5):
                    t.set(x, y, g.get(y, 4 - x if direction == "left" else x))
        base.blit(t, (20 - t.width) // 2, 20 * k + (20 - t.height) // 2)
    return base


def mark(rows):
    return grid_image(rows)


def ui_images():
    imgs = {
        "box.png": panel(16, 16, "b", "v", "n"),
        "button.png": button_strip(20, 20),
        "button_arrow_down.png": arrow("down"),
        "button_arrow_left.png": arrow("left"),
        "button_arrow_right.png": arrow("right"),
        "button_arrow_up.png": arrow("up"),
        "button_thin.png": button_strip(20, 12),
        "button_toggle.png": button_strip(20, 20),
        "check_box.png": panel(16, 16, "d", "n", "v", "G"),
        "check_mark.png": mark(["..........w.", ".........ww.", "........ww..", ".w.....ww...", ".ww...ww....",
                                "..ww.ww.....", "...www......", "....w......."]),
        "chrome.png": panel(16, 16, "v", "c", "b"),
        "chrome_flat.png": panel(16, 16, "v", "v", "v"),
        "chrome_inset.png": panel(16, 16, "b", "n", "v"),
        "chrome_light.png": panel(16, 16, "G", "w", "g"),
        "dropdown_mark.png": mark(["wwwwwww", ".wwwww.", "..www..", "...w..."]),
        "finger_big.png": mark(["....nn......", "...nwwn.....", "...nwwn.....", "...nwwnnn...", "...nwwwwwnn.",
                                ".nnnwwwwwwwn", "nwwnwwwwwwwn", "nwwwwwwwwwwn", ".nwwwwwwwwwn", "..nwwwwwwwn.",
                                "...nwwwwwn..", "....nnnnn..."]),
        "finger_small.png": mark(["..nn....", ".nwwn...", ".nwwnnn.", "nnwwwwwn", "nwwwwwwn", ".nwwwwn.",
                                  "..nnnn.."]),
        "hilight.png": panel(16, 16, "c", "C", "c", "C"),
        "invis.png": png.Image(16, 16),
        "minus_mark.png": mark(["wwwwwww"]),
        "plus_mark.png": mark(["...w...", "...w...", "...w...", "wwwwwww", "...w...", "...w...", "...w..."]),
        "radio.png": mark(["..nnnn..", ".nGGGGn.", "nGddddGn", "nGddddGn", "nGddddGn", "nGddddGn", ".nGGGGn.",
                           "..nnnn.."]),
        "radio_dot.png": mark([".ww.", "wwww", "wwww", ".ww."]),
        "swatch.png": png.Image(16, 16, colour("w")),
        "tab.png": button_strip(32, 16),
        "tab_back.png": button_strip(32, 16),
        "tooltip_arrow.png": mark(["GGGGGGG", ".GGGGG.", "..GGG..", "...G..."]),
    }
    return imgs


DEFAULTS_XML = """<?xml version="1.0" encoding="utf-8" ?>
<data>
\t<default id="button" width="80" height="20">
\t\t<graphic id="all" image="ui:img/button" slice9="6,6,14,14"/>
\t\t<text font="default" size="8" color="0xffffff" align="center"/>
\t</default>
\t<default id="button_toggle" width="80" height="20">
\t\t<graphic id="all" image="ui:img/button_toggle" slice9="6,6,14,14"/>
\t</default>
\t<default id="check_box">
\t\t<graphic id="box" image="ui:img/check_box"/>
\t\t<graphic id="check" image="ui:img/check_mark"/>
\t</default>
\t<default id="radio_group">
\t\t<graphic id="radio" image="ui:img/radio"/>
\t\t<graphic id="dot" image="ui:img/radio_dot"/>
\t</default>
\t<default id="input_text" width="100" height="16" background="0xff1d2b53"/>
\t<default id="tooltip" background="0xff0d1020" arrow="ui:img/tooltip_arrow"/>
</data>
"""

LOADING_XML = """<?xml version="1.0" encoding="utf-8" ?>
<data>
\t<sprite id="back" x="0" y="0" width="100%" height="100%" color="0xff000000"/>
\t<text id="loading" x="center" y="center" text="Loading..." font="default" size="16" color="0xffffffff"/>
\t<bar id="progress" x="center" y="center" width="200" height="4" color="0xff29adff" y_offset="16"/>
</data>
"""

POPUP_XML = """<?xml version="1.0" encoding="utf-8" ?>
<data>
\t<chrome id="back" width="200" height="120" image="ui:img/chrome" slice9="4,4,12,12" x="center" y="center"/>
\t<text id="title" x="center" y="8" width="184" align="center" text="$POPUP_TITLE_DEFAULT"/>
\t<text id="body" x="8" y="32" width="184" text="$POPUP_BODY_DEFAULT"/>
\t<button id="popup_yes" x="8" y="92" label="$POPUP_YES"/>
\t<button id="popup_no" x="112" y="92" label="$POPUP_NO"/>
</data>
"""


def generate(out):
    out.image("arc/images/logo/default.png", default_graphic())
    out.image("arc/images/ui/button.png", engine_button())
    for name, img in ui_images().items():
        out.image("arc/arc-ui/img/" + name, img)
    out.data("arc/arc-ui/xml/defaults.xml", DEFAULTS_XML.encode("utf-8"))
    out.data("arc/arc-ui/xml/default_loading_screen.xml", LOADING_XML.encode("utf-8"))
    out.data("arc/arc-ui/xml/default_popup.xml", POPUP_XML.encode("utf-8"))
    for placeholder in ("assets/data/data-goes-here.txt", "assets/images/images-go-here.txt",
                        "assets/sounds/sounds-go-here.txt"):
        out.data(placeholder, b"")
