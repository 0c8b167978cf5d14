"""Writes tools/assets/MANIFEST.md and assets/CREDITS.md from what the build produced."""
import os
import wave

from . import common as c
from . import animals, emoji, sound, tiles

MANIFEST_HEAD = """# Asset manifest

Written by `tools/assets/build.sh`; do not edit by hand. Every file under `assets/Resources/`, with
its resource name (the path without extension), its size and what it is for.

## Conventions the game code follows

- Design canvas 750 x 1334 portrait. Every picture is made at 2x its design size and drawn at half
  its pixel size on the design canvas. 1 world unit = 100 design pixels, so a PNG pixel is 0.005 units.
- Tiles: 200 x 224 PNG = 100 x 112 design px = 1.00 x 1.12 units. The layout's pitch is 90 % x 92 %
  of that (90 x 103 design px); the picture is made for that overlap: its body spans x 12..188 and
  y 6..210 px, so neighbours leave a 2 design px gap and the soft shadow and the depth edge at the
  bottom fall in the overlap. Lower and righter tiles are drawn on top (sorting order row + column).
- Animal on a tile: the 160 x 160 PNG (80 x 80 design px) is drawn centred on the tile's top surface,
  whose centre lies {face_dy:.1f} design px ({face_units:.3f} units) above the tile picture's centre.
- Highlight: `Tile_<Colour>_02` replaces `_01` while a tile is selected (a warm, lit face); the
  separate `Tiles/Tile_Border` (same size and anchor as the tile) is shown over the face while selected
  and blinks during a hint.
- Path: `Tiles/Line` is a vertical strip, 48 px wide (24 design px); the game scales its y to the
  segment's length and turns it 90 degrees for horizontal segments. Its rows are all alike, so any
  stretch looks the same. `Tiles/Line_Dot` may cover the corners.
- Time bar: `UI/TimeBar_Fill` sits in `UI/TimeBar_Frame` at (104, 26) PNG px from the frame's top-left;
  crop it from the right (or scale its x) with the time left.
- 9-slice panel: `UI/Popup_Panel_9`, borders of 84 px (42 design px) on each side.
- Sounds load through SDL2_mixer: effects as 16-bit mono WAV at 44.1 kHz, the music as Ogg Vorbis.
- Fonts: `Fonts/Casual Softcore.ttf` is Comfortaa Bold, loaded once as the UI font.

## The animals' "Idle" and "Select" motions

The engine plays them as tweens on the animal picture (no extra frames):

| state | motion | parameters |
|---|---|---|
| Idle | a gentle bob | local y moves +3 design px (0.03 units) and back, 1.6 s a cycle, sine in-out, endless; each tile starts at a phase of 0.12 s x (row + column) so the board breathes in a wave instead of in lockstep |
| Select | a lively bounce | at once: scale 1.0 -> 1.18 in 0.08 s (quad out), then -> 1.0 in 0.22 s (back out); then endless: local y +6 design px and back in 0.5 s a cycle (sine in-out) with a squash of scale (1.06, 0.94) at each bottom, and a rotation wobble of +-4 degrees, 0.5 s a cycle |

Playing "Idle" stops the Select tweens and restores position, scale 1 and rotation 0 first.

## Files
"""


def _png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def _files_of(name):
    base = os.path.join(c.RESOURCES, name)
    folder = os.path.dirname(base)
    stem = os.path.basename(base)
    out = []
    for f in sorted(os.listdir(folder)):
        if os.path.splitext(f)[0] == stem:
            out.append(os.path.join(folder, f))
    return out


def _size_text(path):
    ext = os.path.splitext(path)[1]
    if ext == ".png":
        w, h = _png_size(path)
        return f"{w} x {h} px ({w / 2:g} x {h / 2:g} design)"
    if ext == ".wav":
        with wave.open(path) as w:
            return f"{w.getnframes() / w.getframerate():.2f} s, mono, 16-bit, 44.1 kHz"
    if ext == ".ogg":
        return f"{sound.LOOP_S:.0f} s loop, stereo Ogg Vorbis, 44.1 kHz"
    return f"{os.path.getsize(path)} bytes"


def manifest():
    face_dy = (tiles.H / 2 - tiles.FACE_CENTRE[1]) / 2
    lines = [MANIFEST_HEAD.format(face_dy=face_dy, face_units=face_dy / 100).rstrip("\n")]
    folder = None
    total = 0
    for p in c.PRODUCED:
        f = p["name"].split("/")[0]
        if f != folder:
            folder = f
            lines.append(f"\n### {folder}/\n\n| resource name | file | size | purpose |\n|---|---|---|---|")
        for path in _files_of(p["name"]):
            rel = os.path.relpath(path, c.RESOURCES)
            total += os.path.getsize(path)
            purpose = p["purpose"].replace("|", "/")
            lines.append(f"| `{p['name']}` | {rel} | {_size_text(path)} | {purpose} |")
    lines.append(f"\nTotal size of assets/Resources: {total / 1e6:.1f} MB.\n")
    with open(os.path.join(c.TOOLS_DIR, "MANIFEST.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


CREDITS_HEAD = """# Credits

Written by `tools/assets/build.sh` from the pipeline's own tables; do not edit by hand.
Everything under `assets/Resources/` is made by that pipeline. Third-party material in it:

## Emoji pictures: Fluent Emoji Flat

- Source: the npm package `{package}` version {version} (Iconify's JSON packaging of Microsoft's
  Fluent Emoji, flat style), installed by the pipeline into `tools/assets/node_modules`.
- Author: Microsoft Corporation.
- Licence: MIT. Copyright (c) Microsoft Corporation. Permission is hereby granted, free of charge, to
  any person obtaining a copy of this software and associated documentation files (the "Software"),
  to deal in the Software without restriction, including without limitation the rights to use, copy,
  modify, merge, publish, distribute, sublicense, and/or sell copies of the Software, and to permit
  persons to whom the Software is furnished to do so, subject to the following conditions: The above
  copyright notice and this permission notice shall be included in all copies or substantial portions
  of the Software. THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
  IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
  PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
  CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
  OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
- Rasterised with `rsvg-convert` (Debian package librsvg2-bin), unchanged otherwise.

### Animals (`Animals/<name>.png`, in the game's order)

| # | resource name | emoji | note |
|---|---|---|---|"""

FONT_CREDIT = """
## Font: Comfortaa

- `Fonts/Casual Softcore.ttf` is `Comfortaa-Bold.ttf` from Debian's package fonts-comfortaa,
  copied unchanged (only the file is renamed; the font keeps its own name, Comfortaa).
- Author: Johan Aakerlund and the Comfortaa Project Authors. Copyright 2011 The Comfortaa Project
  Authors, with Reserved Font Name "Comfortaa".
- Licence: SIL Open Font License 1.1; the full text is `Fonts/Casual Softcore.OFL.txt`.

## Our own work

- Tiles, the border and path line, buttons and their icons, backgrounds, logo lettering, panels,
  ribbon, time bar, turn bar, effects and the demo pages: drawn by our code in `tools/assets/pawdraw/`
  with cairo (Debian's python3-cairo). Lettering uses the Comfortaa font above.
- Every sound in `Audios/`: synthesised by `tools/assets/pawdraw/sound.py` (numpy sines and seeded
  noise), the music encoded with Debian's vorbis-tools (oggenc). No recorded or third-party audio.
- The three cross-promotion cards advertise games of our own invention; their names and pictures
  refer to no existing product.
"""


def credits():
    lines = [CREDITS_HEAD.format(package=emoji.PACKAGE, version=emoji.package_version())]
    for i, (name, emoji_name, note) in enumerate(animals.ANIMALS):
        lines.append(f"| {i} | {name} | {emoji_name} | {note or ''} |")
    lines.append("\n### Other pictures that include emoji from the same set\n")
    lines.append("Emoji used: " + ", ".join(f"`{n}`" for n in sorted(emoji.DECORATIVE)) + ". They appear in "
                 "the logo (cat face), the tap-to-start overlay and demo pages (pointing hand), the "
                 "cross-promotion cards, the battle chat bubbles and the application icon (dog face, "
                 "under packaging/icons).")
    lines.append(FONT_CREDIT)
    with open(os.path.join(c.REPO_DIR, "assets", "CREDITS.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def build():
    manifest()
    credits()
