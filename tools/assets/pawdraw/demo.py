"""Three pages of the title slideshow that teach the rules with real tiles."""
import math

from . import common as c
from . import emoji
from .board_art import Board

W, H = 1280, 1120  # 640 x 560 design px
CAPTION_Y = 925


def _card(title_colour):
    s, ctx = c.new_surface(W, H)

    def path(k):
        c.rounded_rect(k, 24, 20, W - 48, H - 60, 70)

    c.soft_shadow(ctx, W, H, path, radius=14, colour=(0.15, 0.05, 0.25), alpha=0.35, dy=12)
    path(ctx)
    ctx.set_source(c.vgradient(20, H - 40, [(0, c.rgb("#FFFFFF")), (1, c.rgb("#FFF4E0"))]))
    ctx.fill_preserve()
    ctx.set_line_width(6)
    c.set_colour(ctx, c.rgb("#7A4A1C"))
    ctx.stroke()
    c.rounded_rect(ctx, 70, 800, W - 140, 240, 50)
    c.set_colour(ctx, c.rgb(title_colour), 0.16)
    ctx.fill()
    return s, ctx


def _caption(ctx, lines, colour):
    y = CAPTION_Y - (len(lines) - 1) * 40
    for line in lines:
        c.text(ctx, line, W / 2, y, 62, fill=c.rgb(colour), max_w=W - 200)
        y += 82


def _step_badge(ctx, n, colour):
    c.circle(ctx, 110, 100, 56)
    c.set_colour(ctx, c.rgb(colour))
    ctx.fill_preserve()
    ctx.set_line_width(6)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    c.text(ctx, str(n), 110, 100, 70, fill=(1, 1, 1))


def _finger(ctx, x, y):
    c.paint_centred(ctx, emoji.surface("backhand-index-pointing-up", 130), x + 60, y + 95, 130)


def page_match():
    s, ctx = _card("#3FAE37")
    b = Board(4, 6, 0.62, (W / 2, 430), "Green")
    _ = None
    cells = [
        ["Bear", "Frog", "Owl", "Panda", "Duck", "Fox"],
        ["Cat", _, _, "Frog", "Owl", "Panda"],
        ["Fox", "Duck", _, _, _, "Cat"],
        ["Owl", "Panda", "Bear", "Fox", "Duck", "Bear"],
    ]
    b.draw(ctx, cells, selected={(1, 0), (2, 5)})
    b.path(ctx, [(1, 0), (1, 2), (2, 2), (2, 5)], cells)
    _finger(ctx, *b.face_centre(2, 5))
    _step_badge(ctx, 1, "#3FAE37")
    _caption(ctx, ["Tap two equal animals", "joined by up to 3 lines"], "#23761F")
    return s


def page_border():
    s, ctx = _card("#2C8FE6")
    b = Board(3, 6, 0.62, (W / 2, 470), "Blue")
    cells = [
        ["Penguin", "Crab", "Whale", "Octopus", "Shark", "Penguin"],
        ["Shark", "Whale", "Crab", "Turtle", "Dolphin", "Octopus"],
        ["Dolphin", "Turtle", "Octopus", "Crab", "Whale", "Shark"],
    ]
    b.draw(ctx, cells, selected={(0, 0), (0, 5)})
    b.path(ctx, [(0, 0), (-1, 0), (-1, 5), (0, 5)], cells)
    _step_badge(ctx, 2, "#2C8FE6")
    _caption(ctx, ["Lines may run", "around the edge"], "#1A5BA8")
    return s


def _arrow(ctx, x0, y0, x1, y1, colour, width=26):
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_width(width)
    c.set_colour(ctx, c.rgb(colour))
    ctx.stroke()
    ang = math.atan2(y1 - y0, x1 - x0)
    for side in (1, -1):
        ctx.move_to(x1 + math.cos(ang) * width * 0.9, y1 + math.sin(ang) * width * 0.9)
        ctx.line_to(x1 + math.cos(ang + side * 2.3) * width * 1.6, y1 + math.sin(ang + side * 2.3) * width * 1.6)
    ctx.line_to(x1 + math.cos(ang + 2.3) * width * 1.6, y1 + math.sin(ang + 2.3) * width * 1.6)
    ctx.close_path()
    ctx.fill()


def page_slide():
    s, ctx = _card("#FF8F1F")
    _ = None
    before = [["Lion", "Giraffe", "Hippo"], ["Giraffe", _, "Rhino"], ["Camel", _, "Lion"], ["Rhino", "Hippo", "Camel"]]
    after = [["Lion", _, "Hippo"], ["Giraffe", _, "Rhino"], ["Camel", "Giraffe", "Lion"], ["Rhino", "Hippo", "Camel"]]
    left = Board(4, 3, 0.5, (330, 440), "Orange")
    right = Board(4, 3, 0.5, (W - 330, 440), "Orange")
    left.draw(ctx, before)
    # arrow in the gap of the left board: the tile above slides down
    x, y0 = left.face_centre(0, 1)
    _, y1 = left.face_centre(2, 1)
    _arrow(ctx, x, y0 + 40, x, y1 - 10, "#FF8F1F", 20)
    right.draw(ctx, after)
    _arrow(ctx, W / 2 - 60, 440, W / 2 + 40, 440, "#7A4A1C", 24)
    _step_badge(ctx, 3, "#FF8F1F")
    _caption(ctx, ["Tiles slide to fill the gaps.", "Clear the board in time!"], "#C25A0A")
    return s


def build():
    c.save(page_match(), "Demo/Demo_01", "title slideshow page 1: a three-line path joins two cats")
    c.save(page_border(), "Demo/Demo_02", "title slideshow page 2: a path around the board's edge")
    c.save(page_slide(), "Demo/Demo_03", "title slideshow page 3: tiles slide into the gap")
