"""Backgrounds, the title logo, popup panels, HUD plates, the time bar and the tap-to-start overlay."""
import math
import random

from . import common as c
from . import emoji, icons

BG_W, BG_H = 1500, 2668  # 750 x 1334 design px


def _paw_scatter(ctx, rnd, colour, alpha, count, zones):
    """Faint paw prints along diagonal trails, only inside the given (y0, y1) zones."""
    for _ in range(count):
        y0, y1 = zones[rnd.randrange(len(zones))]
        x, y = rnd.uniform(40, BG_W - 40), rnd.uniform(y0, y1)
        ang = rnd.uniform(-0.6, 0.6)
        size = rnd.uniform(22, 40)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(ang)
        c.paw_path(ctx, 0, 0, size)
        c.set_colour(ctx, colour, alpha)
        ctx.fill()
        ctx.restore()


def _hills(ctx, base_y, amp, colour_top, colour_bot, phase, waves=1.6):
    ctx.move_to(0, BG_H)
    steps = 60
    for i in range(steps + 1):
        x = BG_W * i / steps
        y = base_y - amp * math.sin(phase + x / BG_W * math.pi * waves)
        ctx.line_to(x, y)
    ctx.line_to(BG_W, BG_H)
    ctx.close_path()
    ctx.set_source(c.vgradient(base_y - amp, BG_H, [(0, colour_top), (1, colour_bot)]))
    ctx.fill()


def _cloud(ctx, x, y, w, alpha):
    c.cloud_path(ctx, x, y + w * 0.05, w)
    c.set_colour(ctx, (0.55, 0.7, 0.9), alpha * 0.35)
    ctx.fill()
    c.cloud_path(ctx, x, y, w)
    c.set_colour(ctx, (1, 1, 1), alpha)
    ctx.fill()


def _bokeh(ctx, rnd, count, colours, y_range, r_range, alpha):
    for _ in range(count):
        x = rnd.uniform(0, BG_W)
        y = rnd.uniform(*y_range)
        r = rnd.uniform(*r_range)
        col = colours[rnd.randrange(len(colours))]
        ctx.set_source(c.radial(x, y, r, [(0, col, alpha), (0.7, col, alpha * 0.6), (1, col, 0)]))
        c.circle(ctx, x, y, r)
        ctx.fill()


def bg_meadow():
    rnd = random.Random(101)
    s, ctx = c.new_surface(BG_W, BG_H)
    ctx.set_source(c.vgradient(0, BG_H, [(0, c.rgb("#8FD3FF")), (0.45, c.rgb("#CDEEFF")),
                                         (1, c.rgb("#EAF9E4"))]))
    ctx.paint()
    ctx.set_source(c.radial(BG_W * 0.8, 260, 700, [(0, c.rgb("#FFF6C8"), 0.9), (0.3, c.rgb("#FFF6C8"), 0.35),
                                                   (1, c.rgb("#FFF6C8"), 0)]))
    ctx.paint()
    for x, y, w, a in ((260, 330, 420, 0.9), (1180, 520, 360, 0.85), (700, 190, 260, 0.7),
                       (120, 720, 240, 0.55), (1380, 880, 220, 0.45)):
        _cloud(ctx, x, y, w, a)
    _hills(ctx, 2250, 90, c.rgb("#BDEBA4"), c.rgb("#9AD98A"), 0.6)
    _hills(ctx, 2390, 70, c.rgb("#9FDE86"), c.rgb("#78C66B"), 2.2, 1.2)
    _hills(ctx, 2520, 50, c.rgb("#84D16F"), c.rgb("#5DB558"), 4.0, 2.0)
    # little flowers on the front hill
    for _ in range(40):
        x, y = rnd.uniform(20, BG_W - 20), rnd.uniform(2540, 2640)
        col = c.rgb(rnd.choice(["#FFFFFF", "#FFE066", "#FF9EC4"]))
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.circle(ctx, x + math.cos(a) * 9, y + math.sin(a) * 9, 7)
        c.set_colour(ctx, col, 0.95)
        ctx.fill()
        c.circle(ctx, x, y, 6)
        c.set_colour(ctx, c.rgb("#FFB703"))
        ctx.fill()
    _paw_scatter(ctx, rnd, (1, 1, 1), 0.18, 26, [(1000, 2150)])
    return s


def bg_sunset():
    rnd = random.Random(202)
    s, ctx = c.new_surface(BG_W, BG_H)
    ctx.set_source(c.vgradient(0, BG_H, [(0, c.rgb("#FFB6D2")), (0.5, c.rgb("#FFD9C9")),
                                         (1, c.rgb("#FFF0C9"))]))
    ctx.paint()
    _bokeh(ctx, rnd, 26, [c.rgb("#FFFFFF"), c.rgb("#FFE3F0"), c.rgb("#FFF4D6")], (0, 900), (40, 140), 0.45)
    _bokeh(ctx, rnd, 18, [c.rgb("#FFFFFF"), c.rgb("#FFE9C2")], (2000, 2668), (40, 120), 0.35)
    for x, y, w, a in ((300, 560, 460, 0.75), (1150, 380, 380, 0.7), (1300, 780, 260, 0.5)):
        _cloud(ctx, x, y, w, a)
    _hills(ctx, 2330, 80, c.rgb("#FFC8A8"), c.rgb("#F9A98F"), 1.0, 1.4)
    _hills(ctx, 2480, 60, c.rgb("#F7A6A0"), c.rgb("#E98A95"), 3.1, 1.8)
    _paw_scatter(ctx, rnd, (1, 1, 1), 0.2, 26, [(1000, 2200)])
    return s


def bg_lagoon():
    rnd = random.Random(303)
    s, ctx = c.new_surface(BG_W, BG_H)
    ctx.set_source(c.vgradient(0, BG_H, [(0, c.rgb("#9BE7E0")), (0.5, c.rgb("#C9F2F4")),
                                         (1, c.rgb("#E3F1FF"))]))
    ctx.paint()
    # gentle light rays from the top
    for i in range(7):
        x = 100 + i * 230
        ctx.move_to(x - 40, 0)
        ctx.line_to(x + 70, 0)
        ctx.line_to(x + 320, 1500)
        ctx.line_to(x + 120, 1500)
        ctx.close_path()
        ctx.set_source(c.vgradient(0, 1500, [(0, (1, 1, 1), 0.22), (1, (1, 1, 1), 0)]))
        ctx.fill()
    # rising bubbles near the edges
    for _ in range(46):
        side = rnd.random() < 0.5
        x = rnd.uniform(20, 260) if side else rnd.uniform(BG_W - 260, BG_W - 20)
        y = rnd.uniform(300, 2500)
        r = rnd.uniform(10, 34)
        c.circle(ctx, x, y, r)
        c.set_colour(ctx, (1, 1, 1), 0.22)
        ctx.fill_preserve()
        ctx.set_line_width(3)
        c.set_colour(ctx, (1, 1, 1), 0.6)
        ctx.stroke()
        c.circle(ctx, x - r * 0.35, y - r * 0.35, r * 0.22)
        c.set_colour(ctx, (1, 1, 1), 0.8)
        ctx.fill()
    _hills(ctx, 2360, 60, c.rgb("#FBE7B5"), c.rgb("#F2D18E"), 0.4, 1.0)
    _hills(ctx, 2500, 45, c.rgb("#F6DDA0"), c.rgb("#E9C27A"), 2.5, 2.2)
    # sea grass tufts
    for base in (80, 210, 1320, 1430):
        for k in range(4):
            ctx.move_to(base + k * 18, 2660)
            ctx.curve_to(base + k * 18 - 30, 2500, base + k * 18 + 40, 2420, base + k * 18 + 5, 2330 + k * 25)
        ctx.set_line_width(14)
        c.set_colour(ctx, c.rgb("#5CC7A0"), 0.85)
        ctx.stroke()
    _paw_scatter(ctx, rnd, (1, 1, 1), 0.2, 24, [(1000, 2200)])
    return s


def logo():
    w, h = 1200, 600
    s, ctx = c.new_surface(w, h)
    word = "Pawpath"
    size = 250
    cx, cy = w / 2, 310
    grad = c.vgradient(cy - size * 0.45, cy + size * 0.45,
                       [(0, c.rgb("#FFE45C")), (0.5, c.rgb("#FFB72B")), (1, c.rgb("#FF7A1A"))])
    # a cat peeks over the word from behind the letters
    c.paint_centred(ctx, emoji.surface("cat-face", 190), 706, 150, 190)
    shadow, sctx = c.new_surface(w, h)
    c.text(sctx, word, cx, cy + 16, size, fill=(0.2, 0.05, 0.3), outline=(0.2, 0.05, 0.3), outline_w=22)
    c.blur(shadow, 14)
    ctx.set_source_surface(shadow, 0, 0)
    ctx.paint_with_alpha(0.45)
    c.text(ctx, word, cx, cy + 10, size, fill=c.rgb("#4A1F7A"), outline=c.rgb("#4A1F7A"), outline_w=20)
    c.text(ctx, word, cx, cy, size, fill=grad, outline=c.rgb("#5B2A91"), outline_w=16)
    c.text(ctx, word, cx, cy, size, fill=grad, outline=(1, 1, 1), outline_w=5)
    # shine on the upper half of the letters
    ctx.save()
    c.font(ctx, size)
    ext = ctx.text_extents(word)
    ctx.move_to(cx - ext.x_advance / 2, cy + size * 0.36)
    ctx.text_path(word)
    ctx.clip()
    ctx.rectangle(0, 0, w, cy - size * 0.05)
    c.set_colour(ctx, (1, 1, 1), 0.28)
    ctx.fill()
    ctx.restore()
    # a dotted trail of paws under the word: the path that joins a pair
    trail_y = 505
    ctx.move_to(210, trail_y)
    ctx.curve_to(450, trail_y + 40, 750, trail_y + 40, 990, trail_y)
    ctx.set_dash([6, 26])
    ctx.set_line_width(16)
    c.set_colour(ctx, c.rgb("#5B2A91"), 0.7)
    ctx.stroke()
    ctx.set_dash([])
    for x, rot in ((160, -0.35), (1040, 0.35)):
        ctx.save()
        ctx.translate(x, trail_y - 6)
        ctx.rotate(rot)
        c.paw_path(ctx, 0, 0, 34)
        c.set_colour(ctx, c.rgb("#5B2A91"))
        ctx.fill()
        c.paw_path(ctx, 0, -3, 30)
        c.set_colour(ctx, c.rgb("#FF8FB8"))
        ctx.fill()
        ctx.restore()
    return s


PANEL = {"fill_top": "#FFFDF5", "fill_bot": "#FFF1D6", "edge": "#E8B96A", "outline": "#7A4A1C"}


def _panel_path(ctx, x, y, w, h, r):
    c.rounded_rect(ctx, x, y, w, h, r)


def panel(w, h, radius=64, header=None):
    """Popup panel: cream card, warm edge, soft shadow; header colour draws a title band."""
    s, ctx = c.new_surface(w, h)
    x, y, pw, ph = 20, 16, w - 40, h - 48

    def sh(k):
        _panel_path(k, x, y, pw, ph, radius)

    c.soft_shadow(ctx, w, h, sh, radius=14, colour=(0.15, 0.05, 0.2), alpha=0.4, dy=14)
    _panel_path(ctx, x, y + 12, pw, ph, radius)
    c.set_colour(ctx, c.rgb(PANEL["edge"]))
    ctx.fill()
    _panel_path(ctx, x, y, pw, ph, radius)
    ctx.set_source(c.vgradient(y, y + ph, [(0, c.rgb(PANEL["fill_top"])), (1, c.rgb(PANEL["fill_bot"]))]))
    ctx.fill_preserve()
    ctx.set_line_width(6)
    c.set_colour(ctx, c.rgb(PANEL["outline"]))
    ctx.stroke()
    _panel_path(ctx, x + 14, y + 14, pw - 28, ph - 28, radius - 14)
    ctx.set_line_width(3)
    ctx.set_dash([18, 14])
    c.set_colour(ctx, c.rgb(PANEL["edge"]), 0.8)
    ctx.stroke()
    ctx.set_dash([])
    if header:
        top, bot = header
        ctx.save()
        _panel_path(ctx, x, y, pw, ph, radius)
        ctx.clip()
        ctx.rectangle(x, y, pw, 150)
        ctx.set_source(c.vgradient(y, y + 150, [(0, c.rgb(top)), (1, c.rgb(bot))]))
        ctx.fill()
        ctx.rectangle(x, y + 146, pw, 6)
        c.set_colour(ctx, c.rgb(PANEL["outline"]), 0.5)
        ctx.fill()
        ctx.restore()
        _panel_path(ctx, x, y, pw, ph, radius)
        ctx.set_line_width(6)
        c.set_colour(ctx, c.rgb(PANEL["outline"]))
        ctx.stroke()
    return s


def ribbon(w=1000, h=220, colour=("#FF7AA8", "#E2457D", "#9E2250")):
    """Title ribbon for popups and ending screens; text is drawn on it by the game."""
    s, ctx = c.new_surface(w, h)
    top, mid, dark = (c.rgb(x) for x in colour)
    by0, by1 = 30, h - 60
    # folded tails
    for side in (-1, 1):
        ex = 0 if side < 0 else w
        ix = 150 if side < 0 else w - 150
        ctx.move_to(ex - side * 10, by0 + 50)
        ctx.line_to(ix, by0 + 50)
        ctx.line_to(ix, by1 + 44)
        ctx.line_to(ex - side * 10, by1 + 44)
        ctx.line_to(ex - side * 60, (by0 + by1) / 2 + 48)  # the notch of the tail
        ctx.close_path()
        c.set_colour(ctx, dark)
        ctx.fill_preserve()
        ctx.set_line_width(5)
        c.set_colour(ctx, c.darken(dark, 0.3))
        ctx.stroke()
    c.rounded_rect(ctx, 110, by0, w - 220, by1 - by0, 28)
    ctx.set_source(c.vgradient(by0, by1, [(0, top), (1, mid)]))
    ctx.fill_preserve()
    ctx.set_line_width(6)
    c.set_colour(ctx, c.darken(dark, 0.3))
    ctx.stroke()
    c.rounded_rect(ctx, 130, by0 + 12, w - 260, (by1 - by0) * 0.38, 18)
    c.set_colour(ctx, (1, 1, 1), 0.3)
    ctx.fill()
    return s


def hud_plate(w=480, h=120):
    s, ctx = c.new_surface(w, h)
    c.rounded_rect(ctx, 6, 10, w - 12, h - 16, (h - 16) / 2)
    c.set_colour(ctx, (0.1, 0.05, 0.25), 0.25)
    ctx.fill()
    c.rounded_rect(ctx, 6, 4, w - 12, h - 16, (h - 16) / 2)
    ctx.set_source(c.vgradient(4, h - 12, [(0, c.rgb("#FFFFFF")), (1, c.rgb("#EEF3FF"))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, c.rgb("#5B6FB5"))
    ctx.stroke()
    return s


TB_W, TB_H = 1120, 104
TRACK = (104, 26, 996, 52)  # x, y, w, h of the fill's place in the frame


def timebar_frame():
    s, ctx = c.new_surface(TB_W, TB_H)
    tx, ty, tw, th = TRACK
    c.rounded_rect(ctx, 60, 14, TB_W - 70, 76, 38)
    c.set_colour(ctx, (0.1, 0.05, 0.25), 0.3)
    ctx.fill()
    c.rounded_rect(ctx, 60, 10, TB_W - 70, 76, 38)
    ctx.set_source(c.vgradient(10, 86, [(0, c.rgb("#7C5BD6")), (1, c.rgb("#4E35A3"))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, c.rgb("#2E1C6B"))
    ctx.stroke()
    c.rounded_rect(ctx, tx - 4, ty - 4, tw + 8, th + 8, (th + 8) / 2)
    c.set_colour(ctx, c.rgb("#2A1961"))
    ctx.fill()
    # clock at the left end
    c.circle(ctx, 56, 52, 50)
    ctx.set_source(c.vgradient(2, 102, [(0, c.rgb("#FFF1A8")), (1, c.rgb("#FFC23D"))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, c.rgb("#2E1C6B"))
    ctx.stroke()
    icons.clock(ctx, 56, 52, 70, c.rgb("#6B3C0A"))
    return s


def timebar_fill():
    tx, ty, tw, th = TRACK
    s, ctx = c.new_surface(tw, th)
    c.rounded_rect(ctx, 0, 0, tw, th, th / 2)
    ctx.set_source(c.vgradient(0, th, [(0, c.rgb("#B6F56A")), (0.5, c.rgb("#6BD83E")), (1, c.rgb("#3FA82C"))]))
    ctx.fill()
    c.rounded_rect(ctx, th * 0.3, 6, tw - th * 0.6, th * 0.3, th * 0.15)
    c.set_colour(ctx, (1, 1, 1), 0.45)
    ctx.fill()
    return s


def dim():
    s, ctx = c.new_surface(8, 8)
    ctx.set_source_rgba(0.06, 0.03, 0.15, 0.6)
    ctx.paint()
    return s


def tap_to_start():
    """The shade, the glow and the hand; the words are a picture of their own (tap_to_start_label),
    which the game places below the board so it never covers a row."""
    s, ctx = c.new_surface(BG_W, BG_H)
    ctx.set_source_rgba(0.06, 0.03, 0.15, 0.5)
    ctx.paint()
    cx, cy = BG_W / 2, BG_H * 0.52
    ctx.set_source(c.radial(cx, cy - 60, 360, [(0, (1, 1, 1), 0.35), (1, (1, 1, 1), 0)]))
    c.circle(ctx, cx, cy - 60, 360)
    ctx.fill()
    c.circle(ctx, cx, cy - 110, 130)
    c.set_colour(ctx, (1, 1, 1), 0.25)
    ctx.fill()
    c.circle(ctx, cx, cy - 110, 80)
    c.set_colour(ctx, (1, 1, 1), 0.35)
    ctx.fill()
    hand = emoji.surface("backhand-index-pointing-up", 300)
    c.paint_centred(ctx, hand, cx + 40, cy + 20, 300)
    return s


TAP_LABEL_W, TAP_LABEL_H = 1056, 206  # 528 x 103 design px: the pill and its rim


def tap_to_start_label():
    s, ctx = c.new_surface(TAP_LABEL_W, TAP_LABEL_H)
    cx, cy = TAP_LABEL_W / 2, TAP_LABEL_H / 2
    # a pill behind the words keeps them legible over any background
    c.rounded_rect(ctx, cx - 520, cy - 95, 1040, 190, 95)
    c.set_colour(ctx, c.rgb("#4A1F7A"), 0.88)
    ctx.fill_preserve()
    ctx.set_line_width(8)
    c.set_colour(ctx, (1, 1, 1), 0.9)
    ctx.stroke()
    c.text(ctx, "TAP TO START", cx, cy - 3, 110, fill=(1, 1, 1), outline=c.rgb("#2E1255"), outline_w=6)
    return s


def build():
    for i, bg in enumerate((bg_meadow, bg_sunset, bg_lagoon), start=1):
        c.save(bg(), f"Backgrounds/BG_{i:02d}", f"background {i} of the random background")
    c.save(logo(), "UI/Logo", "title logo")
    c.save(panel(1120, 1200, header=("#FF9CC2", "#F2679A")), "UI/Popup_Panel",
           "popup panel with a title band (pause, continue offer, ending)")
    c.save(panel(1120, 760), "UI/Popup_Panel_Small", "plain popup panel (rate prompt, internet, room name)")
    c.save(panel(256, 256, radius=64), "UI/Popup_Panel_9",
           "9-slice popup panel: corners 84 px (42 design px) on every side stay fixed")
    c.save(ribbon(), "UI/Ribbon", "title ribbon for popups and ending screens")
    c.save(hud_plate(), "UI/Hud_Plate", "plate behind the level and score labels")
    c.save(timebar_frame(), "UI/TimeBar_Frame", "time bar frame with its clock")
    c.save(timebar_fill(), "UI/TimeBar_Fill",
           "time bar fill, placed at (104, 26) px of the frame; cropped from the right as time runs out")
    c.save(dim(), "UI/Dim", "dark translucent pixel block stretched behind popups")
    c.save(tap_to_start(), "UI/TapToStart", "full-screen tap-to-start overlay: shade, glow and hand")
    c.save(tap_to_start_label(), "UI/TapToStart_Label",
           "the tap-to-start words on their pill, placed by the game below the board")
