"""The application icon for desktop menus: two matching tiles joined by a path, on a rounded square.

Written outside the game's resources, under packaging/icons/hicolor/<N>x<N>/apps/pawpath.png, at
the sizes desktop environments look for. Drawn once at 512 px and scaled down, so every size is
the same picture.
"""
import os

import cairo

from . import common as c
from . import emoji

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ICON_DIR = os.path.join(c.REPO_DIR, "packaging", "icons", "hicolor")
PRODUCED_ICONS = []


def _master():
    n = 512
    s, ctx = c.new_surface(n, n)
    # rounded square, the title's warm sky
    c.rounded_rect(ctx, 16, 16, n - 32, n - 32, 96)
    ctx.set_source(c.vgradient(16, n - 16, [(0, c.rgb("#8FD3FF")), (0.55, c.rgb("#5DB2F5")), (1, c.rgb("#3C7FD9"))]))
    ctx.fill_preserve()
    ctx.set_line_width(10)
    c.set_colour(ctx, c.rgb("#2A5DAA"))
    ctx.stroke()
    # the path: an L round the corner between the two tiles
    tile = c.load_png(os.path.join(c.RESOURCES, "Tiles", "Tile_Orange_01.png"))
    tw, th = 190, 213
    left = (70, 236)
    right = (252, 74)
    a = (left[0] + tw / 2, left[1] + th * 0.44)
    b = (right[0] + tw / 2, right[1] + th * 0.44)
    ctx.move_to(*a)
    ctx.line_to(a[0], b[1] + 40)
    ctx.line_to(b[0], b[1] + 40)
    ctx.line_to(*b)
    ctx.set_line_width(34)
    c.set_colour(ctx, (1, 1, 1), 0.95)
    ctx.stroke_preserve()
    ctx.set_line_width(18)
    c.set_colour(ctx, c.rgb("#FFB72B"))
    ctx.stroke()
    for x, y in (right, left):
        c.paint_surface(ctx, tile, x, y, tw, th)
        c.paint_centred(ctx, emoji.surface("dog-face", 130), x + tw / 2, y + th * 0.44, 130)
    return s


def build():
    master = _master()
    for size in SIZES:
        out, ctx = c.new_surface(size, size)
        ctx.scale(size / 512, size / 512)
        ctx.set_source_surface(master, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        path = os.path.join(ICON_DIR, f"{size}x{size}", "apps", "pawpath.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        out.flush()
        out.write_to_png(path)
        PRODUCED_ICONS.append(path)
