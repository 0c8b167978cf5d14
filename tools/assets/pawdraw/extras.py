"""Cross-promotion cards, battle chat icons and turn bar, and the win and loss effects."""
import math
import random

import numpy as np

from . import common as c
from . import emoji

# ---------------------------------------------------------------- cross-promotion

PROMO_W, PROMO_H = 480, 560  # 240 x 280 design px

# Three games of our own, made up for the strip.
PROMOS = [
    ("Promo_01", "Mochi Match", "dango", ("#FFB3D1", "#FF6FA5"), "cherry-blossom"),
    ("Promo_02", "Hoppy Garden", "rabbit-face", ("#B8F08A", "#4CBF4A"), "tulip"),
    ("Promo_03", "Bubble Reef", "tropical-fish", ("#9FE3FF", "#2F9BEA"), "spiral-shell"),
]


def promo_card(title, main_emoji, colours, side_emoji):
    s, ctx = c.new_surface(PROMO_W, PROMO_H)
    top, bot = (c.rgb(x) for x in colours)

    def icon_path(k):
        c.rounded_rect(k, 30, 20, PROMO_W - 60, PROMO_W - 60, 90)

    c.soft_shadow(ctx, PROMO_W, PROMO_H, icon_path, radius=10, colour=(0.1, 0.05, 0.2), alpha=0.35, dy=10)
    icon_path(ctx)
    ctx.set_source(c.vgradient(20, PROMO_W - 40, [(0, top), (1, bot)]))
    ctx.fill()
    ctx.save()
    icon_path(ctx)
    ctx.clip()
    for i in range(10):  # soft sunburst behind the hero
        a0 = i * math.pi / 5
        ctx.move_to(PROMO_W / 2, 230)
        ctx.arc(PROMO_W / 2, 230, 400, a0, a0 + math.pi / 10)
        ctx.close_path()
    c.set_colour(ctx, (1, 1, 1), 0.16)
    ctx.fill()
    c.paint_centred(ctx, emoji.surface(side_emoji, 120), 100, 350, 120, alpha=0.95)
    c.paint_centred(ctx, emoji.surface(main_emoji, 270), PROMO_W / 2 + 20, 220, 270)
    ctx.restore()
    icon_path(ctx)
    ctx.set_line_width(8)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    c.text(ctx, title, PROMO_W / 2, PROMO_H - 58, 54, fill=(1, 1, 1), outline=c.darken(bot, 0.35),
           outline_w=7, max_w=PROMO_W - 30)
    return s


# ---------------------------------------------------------------- battle

CHAT = [
    ("chat_icon_bad_smelly", "nauseated-face", "chat picture 1: something smells bad"),
    ("chat_icon_sexy_girl", "smiling-face-with-heart-eyes", "chat picture 2: heart eyes"),
    ("boss", "smiling-face-with-sunglasses", "chat picture 3: cool boss"),
    ("chat_iconbyebye", "waving-hand", "chat picture 4: bye-bye"),
]

CHAT_SIZE = 320


def chat_bubble(emoji_name):
    s, ctx = c.new_surface(CHAT_SIZE, CHAT_SIZE)

    def bubble(k):
        c.rounded_rect(k, 16, 12, CHAT_SIZE - 32, CHAT_SIZE - 64, 80)
        k.move_to(70, CHAT_SIZE - 70)  # tail, wound the same way as the body so they add up
        k.line_to(130, CHAT_SIZE - 60)
        k.line_to(52, CHAT_SIZE - 14)
        k.close_path()

    c.soft_shadow(ctx, CHAT_SIZE, CHAT_SIZE, bubble, radius=8, colour=(0.1, 0.05, 0.2), alpha=0.35, dy=6)
    # outline of the union of body and tail: stroke both twice as wide, then fill both over it
    bubble(ctx)
    ctx.set_line_width(12)
    c.set_colour(ctx, c.rgb("#5A31AE"))
    ctx.stroke()
    bubble(ctx)
    c.set_colour(ctx, (1, 1, 1))
    ctx.fill()
    c.paint_centred(ctx, emoji.surface(emoji_name, 200), CHAT_SIZE / 2, (CHAT_SIZE - 52) / 2 + 6, 200)
    return s


BAR_W, BAR_H = 1120, 72


def process_bar():
    s, ctx = c.new_surface(BAR_W, BAR_H)
    r = BAR_H / 2
    c.rounded_rect(ctx, 0, 0, BAR_W, BAR_H, r)
    ctx.set_source(c.vgradient(0, BAR_H, [(0, c.rgb("#7FF0C8")), (0.5, c.rgb("#22C7A0")), (1, c.rgb("#149877"))]))
    ctx.fill()
    ctx.save()
    c.rounded_rect(ctx, 0, 0, BAR_W, BAR_H, r)
    ctx.clip()
    for x in range(-BAR_H, BAR_W + BAR_H, 64):
        ctx.move_to(x, BAR_H)
        ctx.line_to(x + 28, BAR_H)
        ctx.line_to(x + 28 + BAR_H, 0)
        ctx.line_to(x + BAR_H, 0)
        ctx.close_path()
    c.set_colour(ctx, (1, 1, 1), 0.16)
    ctx.fill()
    c.rounded_rect(ctx, r * 0.5, 7, BAR_W - r, BAR_H * 0.3, BAR_H * 0.15)
    c.set_colour(ctx, (1, 1, 1), 0.45)
    ctx.fill()
    ctx.restore()
    c.rounded_rect(ctx, 2, 2, BAR_W - 4, BAR_H - 4, r - 2)
    ctx.set_line_width(4)
    c.set_colour(ctx, c.rgb("#0E6B55"))
    ctx.stroke()
    return s


def grayscale(surface):
    """Same picture in grey: luminance of each premultiplied pixel, alpha kept."""
    w, h = surface.get_width(), surface.get_height()
    out, ctx = c.new_surface(w, h)
    ctx.set_source_surface(surface, 0, 0)
    ctx.paint()
    out.flush()
    buf = np.ndarray(shape=(h, out.get_stride() // 4, 4), dtype=np.uint8, buffer=out.get_data())
    px = buf[:, :w, :].astype(np.float64)
    lum = 0.0722 * px[..., 0] + 0.7152 * px[..., 1] + 0.2126 * px[..., 2]  # BGRA order
    for i in range(3):
        buf[:, :w, i] = np.clip(np.rint(lum), 0, 255).astype(np.uint8)
    out.mark_dirty()
    return out


def process_bar_track():
    s, ctx = c.new_surface(BAR_W + 24, BAR_H + 24)
    c.rounded_rect(ctx, 0, 0, BAR_W + 24, BAR_H + 24, (BAR_H + 24) / 2)
    c.set_colour(ctx, c.rgb("#2A1961"), 0.85)
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, (1, 1, 1), 0.9)
    ctx.stroke()
    return s


# ---------------------------------------------------------------- effects

def sunburst(size=1200, rays=16):
    s, ctx = c.new_surface(size, size)
    cx = cy = size / 2
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, size / 2, a0, a0 + math.pi / rays)
        ctx.close_path()
    ctx.set_source(c.radial(cx, cy, size / 2, [(0, c.rgb("#FFFBE0"), 0.95), (0.35, c.rgb("#FFE066"), 0.6),
                                               (1, c.rgb("#FFD23F"), 0.0)]))
    ctx.fill()
    ctx.set_source(c.radial(cx, cy, size * 0.3, [(0, (1, 1, 1), 0.9), (1, (1, 1, 1), 0)]))
    ctx.paint()
    return s


def star_burst(size=640):
    rnd = random.Random(7)
    s, ctx = c.new_surface(size, size)
    cx = cy = size / 2
    ctx.set_source(c.radial(cx, cy, size / 2, [(0, c.rgb("#FFF3B0"), 0.9), (0.5, c.rgb("#FFD23F"), 0.35),
                                               (1, c.rgb("#FFD23F"), 0)]))
    ctx.paint()
    for i in range(12):
        a = i * math.pi / 6 + rnd.uniform(-0.1, 0.1)
        d = rnd.uniform(0.3, 0.42) * size
        c.rounded_star(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d, rnd.uniform(16, 30), 8, 4, 0.1)
        c.set_colour(ctx, c.rgb(rnd.choice(["#FFFFFF", "#FFE066", "#FFB3D1", "#9FE3FF"])))
        ctx.fill()
    c.rounded_star(ctx, cx, cy + 8, size * 0.27, size * 0.13)
    c.set_colour(ctx, c.rgb("#C27F05"))
    ctx.fill()
    c.rounded_star(ctx, cx, cy, size * 0.27, size * 0.13)
    ctx.set_source(c.vgradient(cy - size * 0.27, cy + size * 0.25,
                               [(0, c.rgb("#FFF7A8")), (0.5, c.rgb("#FFD23F")), (1, c.rgb("#FFA41B"))]))
    ctx.fill_preserve()
    ctx.set_line_width(8)
    c.set_colour(ctx, c.rgb("#B86B00"))
    ctx.stroke()
    c.rounded_star(ctx, cx, cy - 6, size * 0.16, size * 0.08)
    c.set_colour(ctx, (1, 1, 1), 0.35)
    ctx.fill()
    return s


def particle_star(size=96):
    s, ctx = c.new_surface(size, size)
    c.rounded_star(ctx, size / 2, size / 2 + 2, size * 0.46, size * 0.22)
    ctx.set_source(c.vgradient(0, size, [(0, c.rgb("#FFF7A8")), (1, c.rgb("#FFB81C"))]))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    c.set_colour(ctx, c.rgb("#C27F05"))
    ctx.stroke()
    return s


def confetti(w=64, h=40):
    s, ctx = c.new_surface(w * 4, h)
    for i, col in enumerate(("#FF6FA5", "#FFD23F", "#4CBF4A", "#2F9BEA")):
        c.rounded_rect(ctx, i * w + 8, 8, w - 16, h - 16, 6)
        c.set_colour(ctx, c.rgb(col))
        ctx.fill()
    return s


def rain_cloud(w=640, h=520):
    rnd = random.Random(11)
    s, ctx = c.new_surface(w, h)
    for i in range(9):
        x = 160 + i * (w - 320) / 8 + rnd.uniform(-12, 12)
        y = rnd.uniform(380, h - 50)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.5, 1.5)
        ctx.move_to(0, -26)
        ctx.curve_to(14, -4, 16, 8, 0, 16)
        ctx.curve_to(-16, 8, -14, -4, 0, -26)
        ctx.close_path()
        ctx.restore()
    ctx.set_source(c.vgradient(300, h, [(0, c.rgb("#9FD4FF")), (1, c.rgb("#4D9BE6"))]))
    ctx.fill()

    def cloud(k):
        c.cloud_path(k, w / 2, 330, w * 0.82)

    c.soft_shadow(ctx, w, h, cloud, radius=10, colour=(0.1, 0.1, 0.3), alpha=0.3, dy=10)
    cloud(ctx)
    ctx.set_source(c.vgradient(60, 330, [(0, c.rgb("#D5DEEB")), (1, c.rgb("#8E9DB5"))]))
    ctx.fill_preserve()
    ctx.set_line_width(7)
    c.set_colour(ctx, c.rgb("#56627A"))
    ctx.stroke()
    # sleepy sad face
    for ex in (w / 2 - 70, w / 2 + 70):
        ctx.arc(ex, 232, 22, math.pi * 1.1, math.pi * 1.9)
        ctx.set_line_width(9)
        c.set_colour(ctx, c.rgb("#3C4559"))
        ctx.stroke()
    ctx.arc(w / 2, 300, 34, math.pi * 1.15, math.pi * 1.85)
    ctx.set_line_width(9)
    ctx.stroke()
    return s


def raindrop(w=48, h=80):
    s, ctx = c.new_surface(w, h)
    ctx.move_to(w / 2, 4)
    ctx.curve_to(w * 0.95, h * 0.6, w * 0.9, h - 4, w / 2, h - 4)
    ctx.curve_to(w * 0.1, h - 4, w * 0.05, h * 0.6, w / 2, 4)
    ctx.close_path()
    ctx.set_source(c.vgradient(0, h, [(0, c.rgb("#CDEBFF")), (1, c.rgb("#4D9BE6"))]))
    ctx.fill()
    return s


def build():
    for name, title, main, colours, side in PROMOS:
        c.save(promo_card(title, main, colours, side), "CrossPromo/" + name,
               f"cross-promotion card for our game '{title}'")
    for name, emoji_name, purpose in CHAT:
        c.save(chat_bubble(emoji_name), "Battle/" + name, purpose)
    bar = process_bar()
    c.save(bar, "Battle/Process_bar", "turn bar fill on your turn")
    c.save(grayscale(bar), "Battle/Process_bar_grayscale", "turn bar fill on the opponent's turn")
    c.save(process_bar_track(), "Battle/Process_bar_track", "track behind the turn bar (12 px border)")
    c.save(sunburst(), "Effects/Sunburst", "win light rays, turned slowly behind the result")
    c.save(star_burst(), "Effects/Star_Burst", "win effect: golden star with sparkles")
    c.save(particle_star(), "Effects/Particle_Star", "win particle")
    c.save(confetti(), "Effects/Particle_Confetti", "win particles: four 64 x 40 px confetti frames in a row")
    c.save(rain_cloud(), "Effects/Rain_Cloud", "loss effect: a sad rain cloud")
    c.save(raindrop(), "Effects/Particle_Raindrop", "loss particle")
