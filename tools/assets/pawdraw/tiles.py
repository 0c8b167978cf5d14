"""Tile faces in six colours (normal _01, highlighted _02), the highlight border and the path line.

Geometry, in PNG pixels of the 200 x 224 picture (the game draws it at 100 x 112 design pixels):
the layout's pitch is 90 % x 92 % of the tile, 180 x 206, so the body is made to fit that pitch:
- body (top surface and depth edge): x 12..188, y 6..210, two-pixel gaps to the neighbours;
- top surface: y 6..192, its centre at (100, 99), 13 px above the picture's centre;
- depth edge: y 192..210, hidden under the next row except on the last row;
- soft shadow below the body, inside the overlap margins.
"""
from . import common as c

W, H = 200, 224
BODY_X0, BODY_X1 = 12, 188
BODY_Y0, FACE_Y1, BODY_Y1 = 6, 192, 210
RADIUS = 28
FACE_CENTRE = (100, (BODY_Y0 + FACE_Y1) / 2)

# name: (face top, face bottom, rim, side top, side bottom)
COLOURS = {
    "Blue": ("#EEF8FF", "#C6E4FF", "#8CC2F5", "#4F9FEA", "#2C6FC2"),
    "Green": ("#F2FCE8", "#CDEEB2", "#99D57B", "#62BD4B", "#3A8A30"),
    "Orange": ("#FFF5E6", "#FFDCB0", "#F8B877", "#F59A3A", "#CC6A18"),
    "Pink": ("#FFF1F6", "#FFCFE1", "#F6A1C2", "#F0729F", "#C6457A"),
    "Violet": ("#F6F0FF", "#DCCBFF", "#B9A0F0", "#9B78E2", "#6D4CBB"),
    "Yellow": ("#FFFCE6", "#FFEC9E", "#F5D35C", "#F2C12E", "#C9930F"),
}

GLOW = c.rgb("#FFD84A")
# the selected face turns warm gold; yellow tiles, already gold, turn a deeper amber instead
HIGHLIGHT = {"default": ("#FFFBE0", "#FFE27A", "#FFD84A"), "Yellow": ("#FFF1C2", "#FFC04A", "#FF9F1C")}


def body_path(ctx, y1=BODY_Y1):
    c.rounded_rect(ctx, BODY_X0, BODY_Y0, BODY_X1 - BODY_X0, y1 - BODY_Y0, RADIUS)


def face_path(ctx, inset=0.0):
    c.rounded_rect(ctx, BODY_X0 + inset, BODY_Y0 + inset, BODY_X1 - BODY_X0 - 2 * inset,
                   FACE_Y1 - BODY_Y0 - 2 * inset, RADIUS - inset)


def draw_tile(colours, highlighted, lit=HIGHLIGHT["default"]):
    face_top, face_bot, rim, side_top, side_bot = (c.rgb(x) for x in colours)
    lit_top, lit_bot, glow = (c.rgb(x) for x in lit)
    s, ctx = c.new_surface(W, H)
    c.soft_shadow(ctx, W, H, body_path, radius=9, colour=(0.10, 0.08, 0.25), alpha=0.45, dy=6)

    # depth edge: the whole body in the dark shade, the top surface is painted over it
    body_path(ctx)
    ctx.set_source(c.vgradient(FACE_Y1 - 30, BODY_Y1, [(0, side_top), (1, side_bot)]))
    ctx.fill()
    # a faint light line along the lower lip keeps the edge from looking flat
    ctx.save()
    body_path(ctx)
    ctx.clip()
    c.rounded_rect(ctx, BODY_X0 + 8, BODY_Y1 - 7, BODY_X1 - BODY_X0 - 16, 4, 2)
    c.set_colour(ctx, c.lighten(side_top, 0.35), 0.35)
    ctx.fill()
    ctx.restore()

    if highlighted:
        face_top = c.mix(face_top, lit_top, 0.85)
        face_bot = c.mix(face_bot, lit_bot, 0.85)
        rim = c.mix(rim, glow, 0.6)

    face_path(ctx)
    ctx.set_source(c.vgradient(BODY_Y0, FACE_Y1, [(0, face_top), (1, face_bot)]))
    ctx.fill()

    ctx.save()
    face_path(ctx)
    ctx.clip()
    # inner rim: a coloured band just inside the face edge gives the surface a bevel
    face_path(ctx, 3)
    ctx.set_line_width(6)
    c.set_colour(ctx, rim, 0.9)
    ctx.stroke()
    face_path(ctx, 7.5)
    ctx.set_line_width(3)
    c.set_colour(ctx, (1, 1, 1), 0.75)
    ctx.stroke()
    # soft top gloss
    ctx.set_source(c.vgradient(BODY_Y0, BODY_Y0 + 70, [(0, (1, 1, 1), 0.55), (1, (1, 1, 1), 0.0)]))
    face_path(ctx, 9)
    ctx.fill()
    if highlighted:
        # warm light from the centre: the selected tile looks lit from inside
        ctx.set_source(c.radial(FACE_CENTRE[0], FACE_CENTRE[1], 100,
                                [(0, (1, 1, 1), 0.0), (0.6, (1, 1, 1), 0.0), (1, glow, 0.55)]))
        face_path(ctx)
        ctx.fill()
    ctx.restore()

    # crisp outline of the body
    body_path(ctx)
    ctx.set_line_width(2.5)
    c.set_colour(ctx, c.darken(side_bot, 0.25), 0.9)
    ctx.stroke()
    face_path(ctx)
    ctx.set_line_width(1.5)
    c.set_colour(ctx, c.darken(side_bot, 0.1), 0.55)
    ctx.stroke()
    return s


def draw_border():
    """Selection and hint border: a bright gold ring with a white core and an outer glow."""
    s, ctx = c.new_surface(W, H)
    glow, g = c.new_surface(W, H)
    body_path(g)
    g.set_line_width(16)
    c.set_colour(g, GLOW, 0.9)
    g.stroke()
    c.blur(glow, 8)
    ctx.set_source_surface(glow, 0, 0)
    ctx.paint()
    body_path(ctx)
    ctx.set_line_width(11)
    c.set_colour(ctx, c.rgb("#FF9F1C"))
    ctx.stroke()
    body_path(ctx)
    ctx.set_line_width(6)
    c.set_colour(ctx, c.rgb("#FFE066"))
    ctx.stroke()
    body_path(ctx)
    ctx.set_line_width(2)
    c.set_colour(ctx, (1, 1, 1), 0.9)
    ctx.stroke()
    return s


LINE_W, LINE_H = 68, 64


# The path: a bold warm core inside a white rim, with a faint glow, so it reads on the pale
# tiles, the light skies and the darker backgrounds alike. Half-widths in PNG pixels, outermost
# first; the joint uses the same bands as a disc, so segments meet in round joins.
LINE_BANDS = [(34, c.rgb("#FFF3B0"), 0.30), (25, (1, 1, 1), 1.0), (18, c.rgb("#FF8C1A"), 1.0),
              (6, c.rgb("#FFD166"), 1.0)]


def draw_line():
    """Path segment, stretched along its length by the game."""
    s, ctx = c.new_surface(LINE_W, LINE_H)
    mid = LINE_W / 2
    for half, colour, alpha in LINE_BANDS:
        ctx.rectangle(mid - half, 0, 2 * half, LINE_H)
        c.set_colour(ctx, colour, alpha)
        ctx.fill()
    return s


def draw_line_dot():
    """Round joint at the path's corners and ends, the same bands as the line."""
    s, ctx = c.new_surface(LINE_W, LINE_W)
    mid = LINE_W / 2
    for r, colour, alpha in LINE_BANDS:
        c.circle(ctx, mid, mid, r)
        c.set_colour(ctx, colour, alpha)
        ctx.fill()
    return s


def build():
    for name, colours in COLOURS.items():
        for state, hi in (("01", False), ("02", True)):
            look = "highlighted (selected)" if hi else "normal"
            lit = HIGHLIGHT.get(name, HIGHLIGHT["default"])
            c.save(draw_tile(colours, hi, lit), f"Tiles/Tile_{name}_{state}", f"{name.lower()} tile face, {look}")
    c.save(draw_border(), "Tiles/Tile_Border", "highlight border over a selected or hinted tile")
    c.save(draw_line(), "Tiles/Line", "path segment; stretched along y to the segment's length")
    c.save(draw_line_dot(), "Tiles/Line_Dot", "round joint at a path's corners and ends")
