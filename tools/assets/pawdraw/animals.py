"""Animal pictures: one per game animal name, in the game's order, from one emoji set."""
import os

import cairo
import numpy as np

from . import common, emoji

SIZE = 160  # drawn at 80 x 80 design pixels on the tile's top surface
RASTER = 320  # each emoji is rasterised larger first, then cropped and scaled down to SIZE

# The emoji fill their squares very unevenly (a lion's face covers two thirds, a giraffe a
# quarter), so each animal is scaled towards one covered share, within bounds: the longest side
# stays inside the picture, and none shrinks below SHRINK_MOST.
INK_SHARE = 0.46
LONGEST_SIDE = 150
SHRINK_MOST = 0.85

# Animals drawn mostly in greys, which fade on the pale tile faces: their midtones are deepened.
GREY = {"Gorriles", "Hippo", "Rat", "Rhino"}
GREY_DEEPEN = 0.80
# Every animal gets a thin dark rim, so it stands off any tile colour.
RIM_PX = 3
RIM_COLOUR = common.rgb("#3A2A4D")
RIM_ALPHA = 0.55

# (resource name, emoji name, note when the set has no such animal)
ANIMALS = [
    ("Bat", "bat", None),
    ("Bear", "bear", None),
    ("Bird", "bird", None),
    ("Camel", "camel", None),
    ("Cat", "cat-face", None),
    ("Chicken", "chicken", None),
    ("Cow", "cow-face", None),
    ("Crab", "crab", None),
    ("Crocodile", "crocodile", None),
    ("Deer", "deer", None),
    ("Dog", "dog-face", None),
    ("Dolphin", "dolphin", None),
    ("Duck", "duck", None),
    ("Fox", "fox", None),
    ("Frog", "frog", None),
    ("Giraffe", "giraffe", None),
    ("Gorriles", "gorilla", "the name means gorillas: the set's gorilla"),
    ("Hippo", "hippopotamus", None),
    ("Labour", "guide-dog", "stand-in: Labour is a dog breed (a retriever); the set's guide dog, a retriever in harness"),
    ("Lion", "lion", None),
    ("Octopus", "octopus", None),
    ("Owl", "owl", None),
    ("Panda", "panda", None),
    ("Pangolin", "hedgehog", "stand-in: the set has no pangolin; the hedgehog is the closest small, scaly-looking insect eater"),
    ("Parrot", "parrot", None),
    ("Pelican", "swan", "stand-in: the set has no pelican; the swan is the closest large white water bird"),
    ("Penguin", "penguin", None),
    ("Rat", "rat", None),
    ("Rhino", "rhinoceros", None),
    ("Shark", "shark", None),
    ("Sheep", "ewe", "the set's sheep is called ewe"),
    ("Snake", "snake", None),
    ("Squid", "squid", None),
    ("Squirrel", "chipmunk", "stand-in: the set has no squirrel; the chipmunk is a ground squirrel"),
    ("Tiger", "tiger-face", None),
    ("Turtle", "turtle", None),
    ("Whale", "spouting-whale", None),
]

# Faces, not whole bodies, for Cat, Cow, Dog and Tiger: they keep those four apart from the
# guide dog (Labour) and from each other at tile size.


def _pixels(surface):
    surface.flush()
    h, stride = surface.get_height(), surface.get_stride()
    return np.ndarray(shape=(h, stride // 4, 4), dtype=np.uint8, buffer=surface.get_data())[:, :surface.get_width(), :]


def _evened(src, name):
    """The animal cropped to its ink, scaled towards INK_SHARE and centred on a SIZE square."""
    alpha = _pixels(src)[:, :, 3].astype(np.float64) / 255.0
    ys, xs = np.nonzero(alpha > 0.03)
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    to_size = SIZE / RASTER
    share = alpha.sum() * to_size * to_size / (SIZE * SIZE)
    k = (INK_SHARE / share) ** 0.5
    k = min(max(k, SHRINK_MOST), LONGEST_SIDE / (max(x1 - x0, y1 - y0) * to_size))
    scale = k * to_size
    out, ctx = common.new_surface(SIZE, SIZE)
    ctx.translate(SIZE / 2, SIZE / 2)
    ctx.scale(scale, scale)
    ctx.translate(-(x0 + x1) / 2, -(y0 + y1) / 2)
    ctx.set_source_surface(src, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    if name in GREY:
        px = _pixels(out)
        px[:, :, :3] = np.rint(px[:, :, :3] * GREY_DEEPEN).astype(np.uint8)
        out.mark_dirty()
    return out


def _with_rim(animal):
    """A dark rim RIM_PX wide round the animal's outline, under the animal."""
    alpha = _pixels(animal)[:, :, 3].astype(np.float64) / 255.0
    grown = alpha.copy()
    for dy in range(-RIM_PX, RIM_PX + 1):
        for dx in range(-RIM_PX, RIM_PX + 1):
            if dx * dx + dy * dy > RIM_PX * RIM_PX:
                continue
            grown = np.maximum(grown, np.roll(np.roll(alpha, dy, axis=0), dx, axis=1))
    out, ctx = common.new_surface(SIZE, SIZE)
    px = _pixels(out)
    a = grown * RIM_ALPHA
    for channel, value in zip((2, 1, 0), RIM_COLOUR):  # cairo's ARGB32 is B, G, R, A in memory
        px[:, :, channel] = np.rint(a * value * 255).astype(np.uint8)
    px[:, :, 3] = np.rint(a * 255).astype(np.uint8)
    out.mark_dirty()
    ctx.set_source_surface(animal, 0, 0)
    ctx.paint()
    return out


def build():
    for name, emoji_name, note in ANIMALS:
        raw = os.path.join(common.WORK_DIR, "animals", f"{emoji_name}_{RASTER}.png")
        os.makedirs(os.path.dirname(raw), exist_ok=True)
        emoji.rasterise(emoji_name, RASTER, raw)
        picture = _with_rim(_evened(common.load_png(raw), name))
        purpose = f"animal '{name}' (emoji {emoji_name}), evened in size, with a rim"
        common.save(picture, "Animals/" + name, purpose)


def emoji_for(animal_name):
    for name, emoji_name, _ in ANIMALS:
        if name == animal_name:
            return emoji_name
    raise KeyError(animal_name)
