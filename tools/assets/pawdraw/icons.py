"""Simple vector icons drawn as white shapes; each takes a context, a centre and a size (its box)."""
import math

from . import common as c


def _fill(ctx, colour):
    c.set_colour(ctx, colour)
    ctx.fill()


def _stroke(ctx, colour, width, cap=None):
    c.set_colour(ctx, colour)
    ctx.set_line_width(width)
    if cap is not None:
        ctx.set_line_cap(cap)
    ctx.stroke()


def pause(ctx, x, y, s, col):
    for dx in (-0.2, 0.2):
        c.rounded_rect(ctx, x + dx * s - 0.11 * s, y - 0.36 * s, 0.22 * s, 0.72 * s, 0.07 * s)
    _fill(ctx, col)


def play(ctx, x, y, s, col):
    r = 0.42 * s
    pts = [(x - r * 0.62, y - r), (x + r * 1.0, y), (x - r * 0.62, y + r)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    c.set_colour(ctx, col)
    ctx.set_line_width(0.14 * s)
    ctx.set_line_join(1)
    ctx.stroke_preserve()
    ctx.fill()


def play_from_start(ctx, x, y, s, col):
    c.rounded_rect(ctx, x - 0.42 * s, y - 0.34 * s, 0.14 * s, 0.68 * s, 0.05 * s)
    _fill(ctx, col)
    play(ctx, x + 0.12 * s, y, s * 0.8, col)


def bulb(ctx, x, y, s, col):
    c.circle(ctx, x, y - 0.1 * s, 0.27 * s)
    ctx.move_to(x - 0.17 * s, y + 0.05 * s)
    ctx.line_to(x - 0.13 * s, y + 0.22 * s)
    ctx.line_to(x + 0.13 * s, y + 0.22 * s)
    ctx.line_to(x + 0.17 * s, y + 0.05 * s)
    ctx.close_path()
    _fill(ctx, col)
    c.rounded_rect(ctx, x - 0.13 * s, y + 0.26 * s, 0.26 * s, 0.07 * s, 0.03 * s)
    c.rounded_rect(ctx, x - 0.1 * s, y + 0.36 * s, 0.2 * s, 0.07 * s, 0.03 * s)
    _fill(ctx, col)
    for a in (-150, -115, -65, -30):
        r = math.radians(a)
        ctx.move_to(x + math.cos(r) * 0.36 * s, y - 0.1 * s + math.sin(r) * 0.36 * s)
        ctx.line_to(x + math.cos(r) * 0.47 * s, y - 0.1 * s + math.sin(r) * 0.47 * s)
    _stroke(ctx, col, 0.06 * s)


def _arrow_head(ctx, tip, angle, size):
    a1, a2 = angle + math.radians(150), angle - math.radians(150)
    ctx.move_to(tip[0], tip[1])
    ctx.line_to(tip[0] + math.cos(a1) * size, tip[1] + math.sin(a1) * size)
    ctx.line_to(tip[0] + math.cos(a2) * size, tip[1] + math.sin(a2) * size)
    ctx.close_path()


def shuffle(ctx, x, y, s, col):
    w = 0.11 * s
    ctx.move_to(x - 0.42 * s, y + 0.25 * s)
    ctx.curve_to(x - 0.05 * s, y + 0.25 * s, x + 0.0 * s, y - 0.25 * s, x + 0.3 * s, y - 0.25 * s)
    _stroke(ctx, col, w, cap=0)
    ctx.move_to(x - 0.42 * s, y - 0.25 * s)
    ctx.curve_to(x - 0.05 * s, y - 0.25 * s, x + 0.0 * s, y + 0.25 * s, x + 0.3 * s, y + 0.25 * s)
    _stroke(ctx, col, w, cap=0)
    _arrow_head(ctx, (x + 0.47 * s, y - 0.25 * s), 0, 0.22 * s)
    _arrow_head(ctx, (x + 0.47 * s, y + 0.25 * s), 0, 0.22 * s)
    _fill(ctx, col)


def restart(ctx, x, y, s, col):
    r = 0.3 * s
    a0, a1 = math.radians(-60), math.radians(230)
    ctx.arc(x, y, r, a0, a1)
    _stroke(ctx, col, 0.12 * s, cap=1)
    # arrow head at the open end, pointing along the circle
    hx, hy = x + math.cos(a0) * r, y + math.sin(a0) * r
    ctx.move_to(hx + 0.2 * s, hy - 0.06 * s)
    ctx.line_to(hx - 0.02 * s, hy - 0.24 * s)
    ctx.line_to(hx - 0.06 * s, hy + 0.05 * s)
    ctx.close_path()
    _fill(ctx, col)


def _rounded_polygon(ctx, x, y, s, pts, col):
    """Filled polygon from points given in units of s around (x, y), its corners softened by a stroke."""
    for i, (px, py) in enumerate(pts):
        (ctx.move_to if i == 0 else ctx.line_to)(x + px * s, y + py * s)
    ctx.close_path()
    c.set_colour(ctx, col)
    ctx.set_line_width(0.06 * s)
    ctx.stroke_preserve()
    ctx.fill()


def speaker(ctx, x, y, s, col):
    _rounded_polygon(ctx, x, y, s, [(-0.42, -0.14), (-0.24, -0.14), (-0.02, -0.36), (-0.02, 0.36),
                                    (-0.24, 0.14), (-0.42, 0.14)], col)


def sound_on(ctx, x, y, s, col):
    speaker(ctx, x - 0.04 * s, y, s, col)
    for r in (0.2, 0.36):
        ctx.new_sub_path()
        ctx.arc(x + 0.0 * s, y, r * s, math.radians(-50), math.radians(50))
        _stroke(ctx, col, 0.08 * s, cap=1)


def sound_off(ctx, x, y, s, col):
    speaker(ctx, x - 0.08 * s, y, s, col)
    d = 0.13 * s
    cx = x + 0.28 * s
    ctx.move_to(cx - d, y - d)
    ctx.line_to(cx + d, y + d)
    ctx.move_to(cx + d, y - d)
    ctx.line_to(cx - d, y + d)
    _stroke(ctx, col, 0.09 * s, cap=1)


def phone(ctx, x, y, s, col):
    c.rounded_rect(ctx, x - 0.17 * s, y - 0.33 * s, 0.34 * s, 0.66 * s, 0.08 * s)
    _stroke(ctx, col, 0.08 * s)
    c.rounded_rect(ctx, x - 0.06 * s, y + 0.2 * s, 0.12 * s, 0.04 * s, 0.02 * s)
    _fill(ctx, col)


def vibrate_on(ctx, x, y, s, col):
    phone(ctx, x, y, s, col)
    for side in (-1, 1):
        for k, h in ((0.29, 0.3), (0.41, 0.18)):
            ctx.move_to(x + side * k * s, y - h * s)
            ctx.line_to(x + side * (k + 0.05) * s, y - h * s * 0.33)
            ctx.line_to(x + side * (k - 0.03) * s, y + h * s * 0.33)
            ctx.line_to(x + side * k * s, y + h * s)
            _stroke(ctx, col, 0.055 * s, cap=1)


def vibrate_off(ctx, x, y, s, col):
    phone(ctx, x, y, s, col)
    ctx.move_to(x - 0.36 * s, y - 0.36 * s)
    ctx.line_to(x + 0.36 * s, y + 0.36 * s)
    _stroke(ctx, col, 0.09 * s, cap=1)


def home(ctx, x, y, s, col):
    _rounded_polygon(ctx, x, y, s, [(0, -0.38), (0.4, -0.02), (0.28, -0.02), (0.28, 0.34), (0.08, 0.34),
                                    (0.08, 0.12), (-0.08, 0.12), (-0.08, 0.34), (-0.28, 0.34),
                                    (-0.28, -0.02), (-0.4, -0.02)], col)


def star(ctx, x, y, s, col):
    c.rounded_star(ctx, x, y + 0.03 * s, 0.44 * s, 0.2 * s)
    _fill(ctx, col)


def share(ctx, x, y, s, col):
    pts = [(x + 0.24 * s, y - 0.26 * s), (x - 0.24 * s, y), (x + 0.24 * s, y + 0.26 * s)]
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    _stroke(ctx, col, 0.08 * s)
    for p in pts:
        c.circle(ctx, p[0], p[1], 0.13 * s)
    _fill(ctx, col)


def cross(ctx, x, y, s, col):
    d = 0.27 * s
    ctx.move_to(x - d, y - d)
    ctx.line_to(x + d, y + d)
    ctx.move_to(x + d, y - d)
    ctx.line_to(x - d, y + d)
    _stroke(ctx, col, 0.16 * s, cap=1)


def check(ctx, x, y, s, col):
    ctx.move_to(x - 0.3 * s, y + 0.02 * s)
    ctx.line_to(x - 0.08 * s, y + 0.24 * s)
    ctx.line_to(x + 0.32 * s, y - 0.22 * s)
    _stroke(ctx, col, 0.15 * s, cap=1)


def chat(ctx, x, y, s, col):
    c.rounded_rect(ctx, x - 0.4 * s, y - 0.32 * s, 0.8 * s, 0.54 * s, 0.2 * s)
    ctx.move_to(x - 0.22 * s, y + 0.18 * s)
    ctx.line_to(x - 0.26 * s, y + 0.4 * s)
    ctx.line_to(x + 0.02 * s, y + 0.18 * s)
    ctx.close_path()
    _fill(ctx, col)


def video(ctx, x, y, s, col):
    c.rounded_rect(ctx, x - 0.42 * s, y - 0.24 * s, 0.58 * s, 0.48 * s, 0.1 * s)
    ctx.move_to(x + 0.2 * s, y - 0.04 * s)
    ctx.line_to(x + 0.44 * s, y - 0.2 * s)
    ctx.line_to(x + 0.44 * s, y + 0.2 * s)
    ctx.line_to(x + 0.2 * s, y + 0.04 * s)
    ctx.close_path()
    _fill(ctx, col)


def _sword(ctx, s):
    """One upright sword centred on the origin: pointed blade, cross-guard, grip, pommel."""
    ctx.move_to(-0.06 * s, 0.1 * s)
    ctx.line_to(-0.06 * s, -0.36 * s)
    ctx.line_to(0, -0.48 * s)
    ctx.line_to(0.06 * s, -0.36 * s)
    ctx.line_to(0.06 * s, 0.1 * s)
    ctx.close_path()
    c.rounded_rect(ctx, -0.2 * s, 0.09 * s, 0.4 * s, 0.08 * s, 0.04 * s)
    c.rounded_rect(ctx, -0.04 * s, 0.16 * s, 0.08 * s, 0.18 * s, 0.03 * s)
    c.circle(ctx, 0, 0.37 * s, 0.06 * s)


def swords(ctx, x, y, s, col):
    """Two crossed swords for the battle controls; the front one gets a thin purple rim so the two
    read apart (they only sit on purple buttons)."""
    for side in (-1, 1):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(side * math.radians(40))
        _sword(ctx, s)
        if side == 1 and col == (1, 1, 1):
            c.set_colour(ctx, c.rgb("#5A31AE"))
            ctx.set_line_width(0.05 * s)
            ctx.stroke_preserve()
        _fill(ctx, col)
        ctx.restore()


def friends(ctx, x, y, s, col):
    for dx, k in ((-0.18, 0.85), (0.18, 1.0)):
        cx = x + dx * s
        c.circle(ctx, cx, y - 0.14 * s * k, 0.14 * s * k)
        ctx.new_sub_path()
        ctx.arc(cx, y + 0.34 * s, 0.26 * s * k, math.pi, 2 * math.pi)
        ctx.close_path()
        _fill(ctx, col)


def clock(ctx, x, y, s, col):
    c.circle(ctx, x, y, 0.42 * s)
    _stroke(ctx, col, 0.1 * s)
    ctx.move_to(x, y - 0.26 * s)
    ctx.line_to(x, y)
    ctx.line_to(x + 0.18 * s, y + 0.1 * s)
    _stroke(ctx, col, 0.08 * s, cap=1)


def paw(ctx, x, y, s, col):
    c.paw_path(ctx, x, y + 0.08 * s, 0.22 * s)
    _fill(ctx, col)
