"""Shared drawing helpers: surfaces, colours, shapes, soft shadows, text and PNG output.

Every picture is drawn at twice its design size; sizes in this package are PNG pixels.
"""
import hashlib
import math
import os
import subprocess

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS_DIR = os.path.dirname(HERE)
REPO_DIR = os.path.dirname(os.path.dirname(TOOLS_DIR))
RESOURCES = os.path.join(REPO_DIR, "assets", "Resources")
WORK_DIR = os.path.join(TOOLS_DIR, "build")  # scratch files, git-ignored

FONT_FAMILY = "Comfortaa"

# One register of every produced file, so the manifest and the contact sheet see the same list.
PRODUCED = []


def register(resource_name, purpose, kind="picture"):
    PRODUCED.append({"name": resource_name, "purpose": purpose, "kind": kind})


# ---------------------------------------------------------------- colours

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0), t)


def set_colour(ctx, c, alpha=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], alpha)


def vgradient(y0, y1, stops):
    """Vertical linear gradient; stops are (offset, colour[, alpha])."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for s in stops:
        a = s[2] if len(s) > 2 else 1.0
        g.add_color_stop_rgba(s[0], s[1][0], s[1][1], s[1][2], a)
    return g


def radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for s in stops:
        a = s[2] if len(s) > 2 else 1.0
        g.add_color_stop_rgba(s[0], s[1][0], s[1][1], s[1][2], a)
    return g


# ---------------------------------------------------------------- surfaces

def new_surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


def save(surface, resource_name, purpose):
    """Write assets/Resources/<resource_name>.png and register it."""
    path = os.path.join(RESOURCES, resource_name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surface.flush()
    surface.write_to_png(path)  # cairo writes no time or text chunks, so output is stable
    register(resource_name, purpose)
    return path


def load_png(path):
    return cairo.ImageSurface.create_from_png(path)


def paint_surface(ctx, src, x, y, w=None, h=None, alpha=1.0):
    """Draw src with its top-left at (x, y), scaled to w x h when given."""
    sw, sh = src.get_width(), src.get_height()
    w = sw if w is None else w
    h = sh if h is None else h
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(w / sw, h / sh)
    ctx.set_source_surface(src, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def paint_centred(ctx, src, cx, cy, size=None, alpha=1.0):
    sw, sh = src.get_width(), src.get_height()
    if size is None:
        w, h = sw, sh
    else:
        k = size / max(sw, sh)
        w, h = sw * k, sh * k
    paint_surface(ctx, src, cx - w / 2, cy - h / 2, w, h, alpha)


def _box_blur_axis(a, r, axis):
    if r <= 0:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="constant")
    c = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


def blur(surface, radius):
    """Approximate gaussian blur (three box passes) of a premultiplied ARGB surface, in place."""
    w, h = surface.get_width(), surface.get_height()
    surface.flush()
    stride = surface.get_stride()
    buf = np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=surface.get_data())
    a = buf[:, :w, :].astype(np.float64)
    r = max(1, int(round(radius / 3)))
    for _ in range(3):
        a = _box_blur_axis(a, r, 0)
        a = _box_blur_axis(a, r, 1)
    buf[:, :w, :] = np.clip(np.rint(a), 0, 255).astype(np.uint8)
    surface.mark_dirty()


def soft_shadow(ctx, w, h, path_fn, radius, colour=(0, 0, 0), alpha=0.35, dx=0, dy=0):
    """Paint a blurred silhouette of path_fn (a function drawing a path on a context)."""
    s, c = new_surface(w, h)
    c.translate(dx, dy)
    path_fn(c)
    set_colour(c, colour, alpha)
    c.fill()
    blur(s, radius)
    ctx.set_source_surface(s, 0, 0)
    ctx.paint()


# ---------------------------------------------------------------- shapes

def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rotation=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def rounded_star(ctx, cx, cy, r_out, r_in, points=5, roundness=0.18):
    """A star whose tips are softened, for a friendlier look."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * roundness, p1[1] + (p0[1] - p1[1]) * roundness)
        b = (p1[0] + (p2[0] - p1[0]) * roundness, p1[1] + (p2[1] - p1[1]) * roundness)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35)
    ctx.curve_to(cx + s * 0.9, cy - s * 0.9, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


def paw_path(ctx, cx, cy, s):
    """A paw print: one pad and four toes, s is about the pad's half width."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.new_sub_path()
    ctx.save()
    ctx.translate(0, s * 0.35)
    ctx.scale(1.0, 0.82)
    ctx.arc(0, 0, s, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()
    for (tx, ty, tr) in ((-1.05, -0.75, 0.42), (-0.38, -1.25, 0.45), (0.38, -1.25, 0.45), (1.05, -0.75, 0.42)):
        ctx.new_sub_path()
        ctx.arc(tx * s, ty * s, tr * s, 0, 2 * math.pi)
        ctx.close_path()
    ctx.restore()


def cloud_path(ctx, cx, cy, w):
    """A puffy cloud roughly w wide, its flat base at cy."""
    h = w * 0.5
    ctx.new_sub_path()
    ctx.move_to(cx - w * 0.42, cy)
    ctx.curve_to(cx - w * 0.62, cy, cx - w * 0.6, cy - h * 0.62, cx - w * 0.34, cy - h * 0.56)
    ctx.curve_to(cx - w * 0.3, cy - h * 1.1, cx + w * 0.1, cy - h * 1.2, cx + w * 0.14, cy - h * 0.8)
    ctx.curve_to(cx + w * 0.3, cy - h * 1.0, cx + w * 0.56, cy - h * 0.7, cx + w * 0.44, cy - h * 0.36)
    ctx.curve_to(cx + w * 0.62, cy - h * 0.3, cx + w * 0.6, cy, cx + w * 0.42, cy)
    ctx.close_path()


# ---------------------------------------------------------------- text

def font(ctx, size, bold=True):
    ctx.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)


def text_width(ctx, text, size):
    font(ctx, size)
    return ctx.text_extents(text).x_advance


def fit_size(ctx, text, size, max_w):
    w = text_width(ctx, text, size)
    return size if w <= max_w else size * max_w / w


def text(ctx, s, cx, cy, size, fill=(1, 1, 1), outline=None, outline_w=0.0,
         shadow=None, shadow_dy=0.0, max_w=None, align="centre", fill_alpha=1.0):
    """Centred (or left-aligned at cx) text, optical centre at cy, with optional outline and drop shadow."""
    if max_w:
        size = fit_size(ctx, s, size, max_w)
    font(ctx, size)
    ext = ctx.text_extents(s)
    x = cx - ext.x_advance / 2 if align == "centre" else cx
    # Comfortaa's caps sit at about 0.78 em; centre on that rather than on the ink box.
    y = cy + size * 0.36
    layers = []
    if shadow is not None:
        layers.append(("shadow", shadow_dy))
    layers.append(("main", 0.0))
    for kind, dy in layers:
        ctx.new_path()
        ctx.move_to(x, y + dy)
        ctx.text_path(s)
        if kind == "shadow":
            set_colour(ctx, shadow[0], shadow[1])
            if outline is not None:
                ctx.set_line_width(outline_w * 2)
                ctx.stroke_preserve()
            ctx.fill()
            continue
        if outline is not None:
            set_colour(ctx, outline)
            ctx.set_line_width(outline_w * 2)
            ctx.stroke_preserve()
        if isinstance(fill, cairo.Pattern):
            ctx.set_source(fill)
        else:
            set_colour(ctx, fill, fill_alpha)
        ctx.fill()
    return size


# ---------------------------------------------------------------- emoji and svg

def rsvg(svg_text, out_png, w, h):
    """Rasterise SVG text with rsvg-convert (also used for the animal pictures)."""
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    src_dir = os.path.join(WORK_DIR, "svg")
    os.makedirs(src_dir, exist_ok=True)
    src = os.path.join(src_dir, hashlib.sha1(svg_text.encode()).hexdigest() + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "--width", str(w), "--height", str(h), "--keep-aspect-ratio",
                    "--format", "png", "--output", out_png, src], check=True)
    return out_png
