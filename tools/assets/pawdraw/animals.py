"""Animal pictures: one per game animal name, in the game's order, from one emoji set."""
import os

from . import common, emoji

SIZE = 160  # drawn at 80 x 80 design pixels on the tile's top surface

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


def build():
    for name, emoji_name, note in ANIMALS:
        out = os.path.join(common.RESOURCES, "Animals", name + ".png")
        emoji.rasterise(emoji_name, SIZE, out)
        purpose = f"animal '{name}' (emoji {emoji_name})"
        common.register("Animals/" + name, purpose)


def emoji_for(animal_name):
    for name, emoji_name, _ in ANIMALS:
        if name == animal_name:
            return emoji_name
    raise KeyError(animal_name)
