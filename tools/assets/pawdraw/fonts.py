"""The game's font: Comfortaa Bold from Debian's fonts-comfortaa, with its licence beside it."""
import gzip
import os
import shutil

from . import common as c

FONT_SRC = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
LICENCE_SRC = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"


def build():
    out_dir = os.path.join(c.RESOURCES, "Fonts")
    os.makedirs(out_dir, exist_ok=True)
    for path in (FONT_SRC, LICENCE_SRC):
        if not os.path.exists(path):
            raise SystemExit(f"{path} is missing: install Debian's fonts-comfortaa (build.sh does)")
    shutil.copyfile(FONT_SRC, os.path.join(out_dir, "Casual Softcore.ttf"))
    with gzip.open(LICENCE_SRC, "rb") as src, open(os.path.join(out_dir, "Casual Softcore.OFL.txt"), "wb") as dst:
        dst.write(src.read())
    c.register("Fonts/Casual Softcore", "UI font: Comfortaa Bold (SIL OFL 1.1), file renamed only", kind="font")
    c.register("Fonts/Casual Softcore.OFL", "the font's licence", kind="text")
