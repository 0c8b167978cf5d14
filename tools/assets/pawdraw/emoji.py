"""The emoji set: SVG bodies read from the installed npm package, rasterised with rsvg-convert."""
import json
import os

from . import common

PACKAGE = "@iconify-json/fluent-emoji-flat"
PACKAGE_DIR = os.path.join(common.TOOLS_DIR, "node_modules", *PACKAGE.split("/"))

_icons = None
DECORATIVE = set()  # emoji drawn into pictures other than the animals, for the credits


def _load():
    global _icons
    if _icons is None:
        path = os.path.join(PACKAGE_DIR, "icons.json")
        if not os.path.exists(path):
            raise SystemExit(f"{path} is missing: run 'npm ci' in tools/assets (build.sh does)")
        with open(path, encoding="utf-8") as f:
            _icons = json.load(f)
    return _icons


def package_version():
    with open(os.path.join(PACKAGE_DIR, "package.json"), encoding="utf-8") as f:
        return json.load(f)["version"]


def svg(name):
    data = _load()
    icon = data["icons"].get(name)
    if icon is None:
        alias = data.get("aliases", {}).get(name)
        if alias is None:
            raise SystemExit(f"emoji '{name}' is not in {PACKAGE}")
        icon = data["icons"][alias["parent"]]
    w = icon.get("width", data.get("width", 16))
    h = icon.get("height", data.get("height", 16))
    # a square view box centred on the icon, so every picture comes out square
    side = max(w, h)
    x0, y0 = (w - side) / 2, (h - side) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" '
            f'viewBox="{x0:g} {y0:g} {side} {side}">{icon["body"]}</svg>')


def rasterise(name, size, out_png=None):
    """PNG of emoji `name`, size x size pixels; cached in the scratch folder unless out_png is given."""
    if out_png is None:
        DECORATIVE.add(name)
        out_png = os.path.join(common.WORK_DIR, "emoji", f"{name}_{size}.png")
        if os.path.exists(out_png):
            return out_png
    return common.rsvg(svg(name), out_png, size, size)


def surface(name, size):
    return common.load_png(rasterise(name, size))
