"""Buttons: round icon buttons and wide labelled ones, one candy style with a depth lip."""
from . import common as c
from . import icons

PALETTE = {
    "green": ("#7EE05E", "#3FAE37", "#23761F"),
    "blue": ("#62C4FF", "#2C8FE6", "#1A5BA8"),
    "orange": ("#FFC35A", "#FF8F1F", "#C25A0A"),
    "yellow": ("#FFE36A", "#FFB81C", "#C27F05"),
    "red": ("#FF8A80", "#EE4B4B", "#A82727"),
    "purple": ("#C59BFF", "#8E5CF0", "#5A31AE"),
}

LIP = 14  # depth of the lip under the button, PNG px


def _body(ctx, path, w, h, colour, shadow=True):
    top, mid, dark = (c.rgb(x) for x in PALETTE[colour])

    def lip(k):
        k.save()
        k.translate(0, LIP)
        path(k)
        k.restore()

    if shadow:
        c.soft_shadow(ctx, w, h, lip, radius=8, colour=(0.1, 0.05, 0.2), alpha=0.35, dy=4)
    lip(ctx)
    c.set_colour(ctx, dark)
    ctx.fill()
    path(ctx)
    x0, y0, x1, y1 = ctx.fill_extents()
    ctx.set_source(c.vgradient(y0, y1, [(0, top), (0.55, mid), (1, c.mix(mid, dark, 0.3))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, c.darken(dark, 0.15))
    ctx.stroke()
    # glossy highlight across the upper part
    ctx.save()
    path(ctx)
    ctx.clip()
    hy = y0 + (y1 - y0) * 0.46
    c.rounded_rect(ctx, x0 + (x1 - x0) * 0.08, y0 + 7, (x1 - x0) * 0.84, hy - y0 - 7, (hy - y0) / 2)
    ctx.set_source(c.vgradient(y0, hy, [(0, (1, 1, 1), 0.55), (1, (1, 1, 1), 0.05)]))
    ctx.fill()
    ctx.restore()
    return dark


def _icon(ctx, draw, x, y, s, dark):
    # a soft dark copy under the white icon lifts it off the body
    draw(ctx, x, y + s * 0.05, s, c.darken(dark, 0.1))
    ctx.save()
    draw(ctx, x, y, s, (1, 1, 1))
    ctx.restore()


def video_badge(ctx, cx, cy, r):
    """The small 'watch a video' mark: a pink disc with a camera."""
    c.circle(ctx, cx, cy + 3, r)
    c.set_colour(ctx, (0.25, 0.05, 0.2), 0.35)
    ctx.fill()
    c.circle(ctx, cx, cy, r)
    ctx.set_source(c.vgradient(cy - r, cy + r, [(0, c.rgb("#FF7BB0")), (1, c.rgb("#E0306F"))]))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    icons.video(ctx, cx, cy, r * 1.25, (1, 1, 1))


ROUND = 240  # 120 design px


def round_button(icon, colour, size=ROUND, badge=False):
    s, ctx = c.new_surface(size, size)
    r = size / 2 - 12
    cx, cy = size / 2, size / 2 - LIP / 2 - 2

    def path(k):
        c.circle(k, cx, cy, r)

    dark = _body(ctx, path, size, size, colour)
    _icon(ctx, icon, cx, cy + 2, r * 1.15, dark)
    if badge:
        video_badge(ctx, size - 44, 44, 32)
    return s


WIDE_W, WIDE_H = 640, 208  # 320 x 104 design px


def wide_button(label, colour, icon=None, badge=False, w=WIDE_W, h=WIDE_H):
    s, ctx = c.new_surface(w, h)
    bx, by, bw, bh = 10, 8, w - 20, h - 16 - LIP

    def path(k):
        c.rounded_rect(k, bx, by, bw, bh, bh / 2)

    dark = _body(ctx, path, w, h, colour)
    cy = by + bh / 2
    text_x0 = bx + bh * 0.45
    icon_x = bx + bh * 0.62
    if icon is not None:
        text_x0 = bx + bh * 1.05
    text_x1 = bx + bw - bh * (0.9 if badge else 0.45)
    size = bh * 0.4
    label_x = (text_x0 + text_x1) / 2
    if icon is not None and not badge:
        # A short label and its icon go to the middle together, so neither looks pushed aside.
        label_w = c.text_width(ctx, label, c.fit_size(ctx, label, size, text_x1 - text_x0))
        gap = bh * 0.43
        group = bh * 0.62 + gap + label_w
        left = max(bx + bh * 0.31, bx + bw / 2 - group / 2)
        icon_x = left + bh * 0.31
        if left > bx + bh * 0.31:
            label_x = left + bh * 0.62 + gap + label_w / 2
    if icon is not None:
        _icon(ctx, icon, icon_x, cy + 2, bh * 0.62, dark)
    c.text(ctx, label, label_x, cy, size, fill=(1, 1, 1), outline=c.darken(dark, 0.1),
           outline_w=5, shadow=(c.darken(dark, 0.3), 0.6), shadow_dy=5, max_w=text_x1 - text_x0)
    if badge:
        video_badge(ctx, bx + bw - bh * 0.5, cy, bh * 0.32)
    return s


def hint_badge():
    """Red disc behind the hint count on the hint button."""
    size = 72
    s, ctx = c.new_surface(size, size)
    c.circle(ctx, size / 2, size / 2 + 2, size / 2 - 4)
    c.set_colour(ctx, (0.3, 0, 0), 0.3)
    ctx.fill()
    c.circle(ctx, size / 2, size / 2, size / 2 - 5)
    ctx.set_source(c.vgradient(0, size, [(0, c.rgb("#FF6B6B")), (1, c.rgb("#D62F3A"))]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    c.set_colour(ctx, (1, 1, 1))
    ctx.stroke()
    return s


def video_icon():
    size = 88
    s, ctx = c.new_surface(size, size)
    video_badge(ctx, size / 2, size / 2 - 2, size / 2 - 8)
    return s


ROUND_BUTTONS = [
    ("Btn_Pause", icons.pause, "blue", False, "pause the level"),
    ("Btn_Hint", icons.bulb, "orange", False, "hint; count in UI/Hint_Badge, or UI/Icon_Video when empty"),
    ("Btn_Shuffle", icons.shuffle, "orange", True, "shuffle the board after a rewarded video"),
    ("Btn_Restart", icons.restart, "orange", False, "restart the level"),
    # the switches are named by their look: the "On" picture is the one shown while the setting is on
    ("Btn_SoundOn", icons.sound_on, "blue", False, "shown while sound is on (the switch-off button)"),
    ("Btn_SoundOff", icons.sound_off, "blue", False, "shown while sound is off (the switch-on button)"),
    ("Btn_VibrateOn", icons.vibrate_on, "blue", False, "shown while vibration is on (the switch-off button)"),
    ("Btn_VibrateOff", icons.vibrate_off, "blue", False, "shown while vibration is off (the switch-on button)"),
    ("Btn_Home", icons.home, "blue", False, "back to the title"),
    ("Btn_Rate", icons.star, "yellow", False, "rate the game"),
    ("Btn_Share", icons.share, "blue", False, "share"),
    ("Btn_Play", icons.play, "green", False, "play / resume (round)"),
    ("Btn_Retry", icons.restart, "green", False, "retry (round)"),
    ("Btn_Chat", icons.chat, "purple", False, "battle chat: opens the four chat icons"),
    ("Btn_Recording", icons.video, "red", False, "battle result: play the last recording"),
]

WIDE_BUTTONS = [
    ("Btn_Play_Wide", "PLAY", icons.play, "green", False, "title: play at the saved level"),
    ("Btn_PlayFromBegin", "FROM LEVEL 1", icons.play_from_start, "orange", False,
     "title: play from the beginning"),
    ("Btn_Battle", "BATTLE", icons.swords, "purple", False, "title: battle"),
    ("Btn_FriendBattle", "FRIEND BATTLE", icons.friends, "blue", False, "title: friend battle"),
    ("Btn_Continue", "CONTINUE", icons.play, "green", False, "clear screen: next level, one bonus hint"),
    ("Btn_Continue_x3", "CONTINUE ×3", None, "purple", True,
     "clear screen: next level, three bonus hints for a video"),
    ("Btn_Continue_Video", "CONTINUE", None, "purple", True, "time-out offer: continue for a video"),
    ("Btn_Retry_Wide", "RETRY", icons.restart, "green", False, "game over: retry"),
    ("Btn_Resume", "RESUME", icons.play, "green", False, "pause popup: resume"),
    ("Btn_OK", "OK", icons.check, "green", False, "confirm"),
    ("Btn_Cancel", "CANCEL", icons.cross, "red", False, "cancel / decline"),
    ("Btn_Agree", "AGREE", icons.check, "green", False, "consent form: agree to ads using this device's data"),
    ("Btn_Decline", "DECLINE", icons.cross, "red", False, "consent form: decline"),
]


def build():
    for name, icon, colour, badge, purpose in ROUND_BUTTONS:
        c.save(round_button(icon, colour, badge=badge), "Buttons/" + name, purpose)
    close = round_button(icons.cross, "red", size=160)
    c.save(close, "Buttons/Btn_Close", "close a popup (small round)")
    for name, label, icon, colour, badge, purpose in WIDE_BUTTONS:
        c.save(wide_button(label, colour, icon, badge), "Buttons/" + name, purpose)
    c.save(hint_badge(), "UI/Hint_Badge", "disc behind the hint count on the hint button")
    c.save(video_icon(), "UI/Icon_Video", "video mark shown on the hint button when no hint is left")
