"""Review pictures: a contact sheet of every picture with its resource name, and a board mock-up."""
import os
import random
import wave

import cairo
import numpy as np

from . import common as c
from . import animals, screens, sound
from .board_art import Board, picture

SHEET_W = 2000
COLS = 8
CELL_W = SHEET_W // COLS
THUMB = 200
CELL_H = THUMB + 56
LABEL_FONT = "DejaVu Sans"


def _label(ctx, s, x, y, size=17, colour=(0.15, 0.15, 0.2), bold=False):
    ctx.select_font_face(LABEL_FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    while ctx.text_extents(s).x_advance > CELL_W - 10 and size > 9:
        size -= 1
        ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(x - ext.x_advance / 2, y)
    c.set_colour(ctx, colour)
    ctx.show_text(s)


def _checker(ctx, x, y, w, h, sq=16):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_source_rgb(0.86, 0.86, 0.88)
    ctx.paint()
    ctx.set_source_rgb(0.95, 0.95, 0.96)
    for i in range(int(w // sq) + 1):
        for j in range(int(h // sq) + 1):
            if (i + j) % 2 == 0:
                ctx.rectangle(x + i * sq, y + j * sq, sq, sq)
    ctx.fill()
    ctx.restore()


def _sound_line(name):
    path = os.path.join(c.RESOURCES, name + ".wav")
    if not os.path.exists(path):
        return f"{name}.ogg  Ogg Vorbis loop"
    with wave.open(path) as w:
        pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
        secs = w.getnframes() / w.getframerate()
    peak, rms = np.abs(pcm).max(), np.sqrt(np.mean(pcm ** 2))
    return (f"{name}.wav  {secs:.2f} s mono, peak {sound.db(peak):.1f} dBFS, rms {sound.db(rms):.1f} dBFS, "
            f"loudest 50 ms {sound.db(sound.short_term_peak_rms(pcm)):.1f} dBFS")


def contact_sheet(out_path):
    pictures = [p for p in c.PRODUCED if p["kind"] == "picture"]
    others = [p for p in c.PRODUCED if p["kind"] != "picture"]
    groups = {}
    for p in pictures:
        groups.setdefault(p["name"].split("/")[0], []).append(p)
    groups = list(groups.items())
    header_h, pad = 60, 20
    height = 110
    for _, items in groups:
        height += header_h + ((len(items) + COLS - 1) // COLS) * CELL_H + pad
    height += header_h + 30 * (len(others) + 1) + 150
    s, ctx = c.new_surface(SHEET_W, height)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    c.text(ctx, "Pawpath — every picture and its resource name", SHEET_W / 2, 50, 46, fill=c.rgb("#4A1F7A"))
    y = 110
    for folder, items in groups:
        ctx.rectangle(0, y, SHEET_W, header_h - 10)
        c.set_colour(ctx, c.rgb("#EDE6FA"))
        ctx.fill()
        _label(ctx, f"{folder}/  ({len(items)})", 140, y + 35, 26, c.rgb("#4A1F7A"), bold=True)
        y += header_h
        for i, p in enumerate(items):
            col, row = i % COLS, i // COLS
            x0 = col * CELL_W + (CELL_W - THUMB) / 2
            y0 = y + row * CELL_H
            _checker(ctx, x0, y0, THUMB, THUMB)
            pic = picture(p["name"])
            pw, ph = pic.get_width(), pic.get_height()
            k = min(THUMB / pw, THUMB / ph, 1.0)
            c.paint_surface(ctx, pic, x0 + (THUMB - pw * k) / 2, y0 + (THUMB - ph * k) / 2, pw * k, ph * k)
            _label(ctx, p["name"].split("/", 1)[1], col * CELL_W + CELL_W / 2, y0 + THUMB + 22)
            _label(ctx, f"{pw}x{ph}", col * CELL_W + CELL_W / 2, y0 + THUMB + 44, 14, (0.45, 0.45, 0.5))
        y += ((len(items) + COLS - 1) // COLS) * CELL_H + pad
    ctx.rectangle(0, y, SHEET_W, header_h - 10)
    c.set_colour(ctx, c.rgb("#EDE6FA"))
    ctx.fill()
    _label(ctx, "Sounds and font", 140, y + 35, 26, c.rgb("#4A1F7A"), bold=True)
    y += header_h + 10
    for p in others:
        line = _sound_line(p["name"]) if p["kind"] == "sound" else f"{p['name']}  ({p['kind']})"
        ctx.select_font_face(LABEL_FONT)
        ctx.set_font_size(19)
        ctx.move_to(40, y)
        c.set_colour(ctx, (0.15, 0.15, 0.2))
        ctx.show_text(f"{line}  —  {p['purpose']}")
        y += 30
    c.text(ctx, "Casual Softcore: The quick fox joins two pandas! 0123456789", SHEET_W / 2, y + 60, 56,
           fill=c.rgb("#4A1F7A"))
    s.write_to_png(out_path)


def board_mockup(out_path):
    """A board screen at 2x the 750 x 1334 design canvas: an 8 x 10 board between the HUD and buttons."""
    rnd = random.Random(42)
    W, H = screens.BG_W, screens.BG_H
    s, ctx = c.new_surface(W, H)
    c.paint_surface(ctx, picture("Backgrounds/BG_01"), 0, 0, W, H)
    rows, cols = 10, 8
    py = 224 * 0.92
    # the board is centred on the camera, its centre a quarter pitch below the screen's centre
    board = Board(rows, cols, 1.0, (W / 2, H / 2 + py * 0.25), "Pink")
    names = [a[0] for a in animals.ANIMALS]
    pool = [names[rnd.randrange(len(names))] for _ in range(rows * cols // 2)] * 2
    rnd.shuffle(pool)
    cells = [[pool[r * cols + col] for col in range(cols)] for r in range(rows)]
    for r, col in ((2, 3), (2, 4), (3, 4), (5, 1), (6, 1), (8, 6), (0, 2)):
        cells[r][col] = None
    # a joined pair with its path, and one hinted tile
    cells[1][3], cells[4][4] = "Panda", "Panda"
    board.draw(ctx, cells, border={(7, 2)})
    board.path(ctx, [(1, 3), (2, 3), (2, 4), (4, 4)], cells)
    # HUD: pause, level and score plates, then the time bar
    pause = picture("Buttons/Btn_Pause")
    c.paint_surface(ctx, pause, 30, 40, 180, 180)
    plate = picture("UI/Hud_Plate")
    for x, label, value in ((250, "LEVEL", "12"), (800, "SCORE", "1 240")):
        c.paint_surface(ctx, plate, x, 70, 440, 110)
        c.text(ctx, label, x + 120, 122, 36, fill=c.rgb("#5B6FB5"))
        c.text(ctx, value, x + 310, 122, 48, fill=c.rgb("#2E1C6B"))
    frame, fill = picture("UI/TimeBar_Frame"), picture("UI/TimeBar_Fill")
    fx, fy = (W - screens.TB_W) / 2, 222
    c.paint_surface(ctx, frame, fx, fy)
    tx, ty, tw, th = screens.TRACK
    ctx.save()
    ctx.rectangle(fx + tx, fy + ty, tw * 0.68, th)  # 68 % of the time left
    ctx.clip()
    c.paint_surface(ctx, fill, fx + tx, fy + ty)
    ctx.restore()
    # bottom buttons
    size = 200
    for i, name in enumerate(("Btn_Hint", "Btn_Shuffle", "Btn_Restart", "Btn_SoundOn")):
        x = 130 + i * 340
        c.paint_surface(ctx, picture("Buttons/" + name), x, H - 240, size, size)
        if name == "Btn_Hint":
            c.paint_surface(ctx, picture("UI/Hint_Badge"), x + 140, H - 250, 72, 72)
            c.text(ctx, "3", x + 176, H - 214, 40, fill=(1, 1, 1))
    s.write_to_png(out_path)
    return s


def build():
    contact_sheet(os.path.join(c.TOOLS_DIR, "contact-sheet.png"))
    board_mockup(os.path.join(c.TOOLS_DIR, "board-mockup.png"))

