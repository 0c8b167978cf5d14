"""Rebuild every file under assets/Resources/ (run through build.sh, which installs the tools)."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pawdraw import common  # noqa: E402
from pawdraw import ads, animals, appicon, buttons, demo, docs, extras, fonts, screens, sheet, sound, tiles  # noqa: E402

STEPS = [
    ("animals", animals.build),
    ("tiles", tiles.build),
    ("buttons", buttons.build),
    ("screens", screens.build),
    ("demo pages", demo.build),
    ("cross-promotion, battle and effects", extras.build),
    ("ad test creatives", ads.build),
    ("font", fonts.build),
    ("sound", sound.build),
    ("application icon", appicon.build),
]


def check_fonts():
    """Lettering must come from Comfortaa: a silent fallback font would change every labelled picture."""
    for pattern, expected in (("Comfortaa:bold", "Comfortaa-Bold.ttf"), ("DejaVu Sans", "DejaVuSans.ttf")):
        found = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True).stdout
        if os.path.basename(found) != expected:
            raise SystemExit(f"font '{pattern}' resolves to '{found}', not {expected}: install fonts-comfortaa "
                             "and fonts-dejavu-core")


def main():
    check_fonts()
    # Start clean so a renamed or dropped picture never lingers in the committed set.
    if os.path.isdir(common.RESOURCES):
        shutil.rmtree(common.RESOURCES)
    os.makedirs(common.RESOURCES)
    # "[assets] 3/12 screens": build.sh shows the step and how far along it is.
    total = len(STEPS) + 2
    for number, (name, step) in enumerate(STEPS, start=1):
        print(f"[assets] {number}/{total} {name}", flush=True)
        step()
    print(f"[assets] {total - 1}/{total} contact sheet and board mock-up", flush=True)
    sheet.build()
    print(f"[assets] {total}/{total} MANIFEST.md and CREDITS.md", flush=True)
    docs.build()
    print(f"[assets] {len(common.PRODUCED)} resources written under {common.RESOURCES}")


if __name__ == "__main__":
    main()
