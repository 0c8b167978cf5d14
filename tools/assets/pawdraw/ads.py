"""Test creatives of the simulated ad networks: full-screen ads and banner icons for our own games,
and the opaque backdrop behind a full-screen ad."""
import math

from . import common as c
from . import emoji
from .extras import PROMOS

AD_W, AD_H = 1200, 1500  # 600 x 750 design px
ICON = 256               # 128 x 128 design px


def backdrop():
    s, ctx = c.new_surface(8, 8)
    ctx.set_source_rgba(0.05, 0.03, 0.11, 1.0)
    ctx.paint()
    return s


def _sunburst(ctx, cx, cy, r, rays, alpha):
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a0, a0 + math.pi / rays)
        ctx.close_path()
    c.set_colour(ctx, (1, 1, 1), alpha)
    ctx.fill()


def creative(title, main_emoji, colours, side_emoji):
    s, ctx = c.new_surface(AD_W, AD_H)
    top, bot = (c.rgb(x) for x in colours)

    def card(k):
        c.rounded_rect(k, 24, 24, AD_W - 48, AD_H - 48, 80)

    card(ctx)
    ctx.set_source(c.vgradient(24, AD_H - 24, [(0, c.lighten(top, 0.2)), (1, c.darken(bot, 0.15))]))
    ctx.fill()
    ctx.save()
    card(ctx)
    ctx.clip()
    _sunburst(ctx, AD_W / 2, 560, 1400, 14, 0.14)
    c.paint_centred(ctx, emoji.surface(side_emoji, 220), 220, 980, 220, alpha=0.95)
    c.paint_centred(ctx, emoji.surface(side_emoji, 180), AD_W - 200, 240, 180, alpha=0.9)
    c.paint_centred(ctx, emoji.surface(main_emoji, 600), AD_W / 2 + 30, 580, 600)
    ctx.restore()
    card(ctx)
    ctx.set_line_width(12)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    c.text(ctx, title, AD_W / 2, 1080, 120, fill=(1, 1, 1), outline=c.darken(bot, 0.4), outline_w=12,
           max_w=AD_W - 120)

    # The call to action: a bright pill at the bottom.
    def pill(k):
        c.rounded_rect(k, AD_W / 2 - 330, 1230, 660, 150, 75)

    c.soft_shadow(ctx, AD_W, AD_H, pill, radius=10, colour=(0.1, 0.05, 0.2), alpha=0.4, dy=10)
    pill(ctx)
    ctx.set_source(c.vgradient(1230, 1380, [(0, c.rgb("#FFE26A")), (1, c.rgb("#FFB020"))]))
    ctx.fill()
    c.text(ctx, "PLAY FREE", AD_W / 2, 1305, 76, fill=(1, 1, 1), outline=c.rgb("#B5650A"), outline_w=8)
    return s


def icon(main_emoji, colours):
    s, ctx = c.new_surface(ICON, ICON)
    top, bot = (c.rgb(x) for x in colours)

    def shape(k):
        c.rounded_rect(k, 8, 8, ICON - 16, ICON - 16, 56)

    shape(ctx)
    ctx.set_source(c.vgradient(8, ICON - 8, [(0, top), (1, bot)]))
    ctx.fill()
    ctx.save()
    shape(ctx)
    ctx.clip()
    _sunburst(ctx, ICON / 2, ICON / 2, 300, 10, 0.16)
    c.paint_centred(ctx, emoji.surface(main_emoji, 180), ICON / 2, ICON / 2 + 4, 180)
    ctx.restore()
    shape(ctx)
    ctx.set_line_width(6)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    return s


def build():
    c.save(backdrop(), "Ads/Backdrop", "opaque dark block stretched behind a full-screen ad and the banner")
    for number, (_, title, main, colours, side) in enumerate(PROMOS, start=1):
        c.save(creative(title, main, colours, side), f"Ads/Creative_{number:02d}",
               f"test creative of a full-screen ad for our game '{title}'")
        c.save(icon(main, colours), f"Ads/Icon_{number:02d}", f"banner ad icon of our game '{title}'")
