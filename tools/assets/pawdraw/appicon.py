"""The application icon: two matching tiles joined by a path, on the title's warm sky.

Written outside the game's resources:
- packaging/icons/hicolor/<N>x<N>/apps/pawpath.png, a rounded square at the sizes desktop
  environments look for;
- web/icons/, the browser build's app icons: the rounded square at 192 and 512 px, and a
  maskable one (the sky to every edge, the emblem inside the middle 80 % circle that a phone's
  mask always keeps) at the same sizes.
Each kind is drawn once at 512 px and scaled down, so every size is the same picture.
"""
import os

import cairo

from . import common as c
from . import emoji

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WEB_SIZES = (192, 512)
ICON_DIR = os.path.join(c.REPO_DIR, "packaging", "icons", "hicolor")
WEB_ICON_DIR = os.path.join(c.REPO_DIR, "web", "icons")
PRODUCED_ICONS = []
N = 512


def _sky(y0, y1):
    return c.vgradient(y0, y1, [(0, c.rgb("#8FD3FF")), (0.55, c.rgb("#5DB2F5")), (1, c.rgb("#3C7FD9"))])


def _emblem(ctx):
    """The two tiles and their path, in a 512 px square (they fill x 70..442, y 74..449)."""
    tile = c.load_png(os.path.join(c.RESOURCES, "Tiles", "Tile_Orange_01.png"))
    tw, th = 190, 213
    left = (70, 236)
    right = (252, 74)
    a = (left[0] + tw / 2, left[1] + th * 0.44)
    b = (right[0] + tw / 2, right[1] + th * 0.44)
    # the path: an L round the corner between the two tiles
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


def _rounded():
    s, ctx = c.new_surface(N, N)
    c.rounded_rect(ctx, 16, 16, N - 32, N - 32, 96)
    ctx.set_source(_sky(16, N - 16))
    ctx.fill_preserve()
    ctx.set_line_width(10)
    c.set_colour(ctx, c.rgb("#2A5DAA"))
    ctx.stroke()
    _emblem(ctx)
    return s


def _maskable():
    s, ctx = c.new_surface(N, N)
    ctx.rectangle(0, 0, N, N)
    ctx.set_source(_sky(0, N))
    ctx.fill()
    # The emblem's corners reach 266 px from its middle (256, 262); the kept circle's radius is
    # 205 px: at 0.74 they sit at 197 px.
    k = 0.74
    ctx.translate(N / 2, N / 2)
    ctx.scale(k, k)
    ctx.translate(-256, -262)
    _emblem(ctx)
    return s


def _write(master, size, path):
    out, ctx = c.new_surface(size, size)
    ctx.scale(size / N, size / N)
    ctx.set_source_surface(master, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.flush()
    out.write_to_png(path)
    PRODUCED_ICONS.append(path)


def build():
    rounded = _rounded()
    for size in SIZES:
        _write(rounded, size, os.path.join(ICON_DIR, f"{size}x{size}", "apps", "pawpath.png"))
    maskable = _maskable()
    for size in WEB_SIZES:
        _write(rounded, size, os.path.join(WEB_ICON_DIR, f"icon-{size}.png"))
        _write(maskable, size, os.path.join(WEB_ICON_DIR, f"maskable-{size}.png"))
