"""Rebuild every file under assets/Resources/ (run through build.sh, which installs the tools)."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pawdraw import common  # noqa: E402
from pawdraw import animals, buttons, screens, tiles  # noqa: E402

STEPS = [
    ("animals", animals.build),
    ("tiles", tiles.build),
    ("buttons", buttons.build),
    ("screens", screens.build),
]


def main():
    # Start clean so a renamed or dropped picture never lingers in the committed set.
    if os.path.isdir(common.RESOURCES):
        shutil.rmtree(common.RESOURCES)
    os.makedirs(common.RESOURCES)
    for name, step in STEPS:
        print(f"[assets] {name}", flush=True)
        step()
    print(f"[assets] {len(common.PRODUCED)} files written under {common.RESOURCES}")


if __name__ == "__main__":
    main()
