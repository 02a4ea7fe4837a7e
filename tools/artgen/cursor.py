# The hand pointer: a white hand seen from the back, index finger straight
# up, the other fingers and the thumb folded, outlined in black with dark
# and light grey shading. Hotspot at the tip of the index finger.

import numpy as np

from icon import PALETTE, BLACK, DARK_GREY, LIGHT_GREY, WHITE

HOTSPOT = (12, 1)

# K black, D dark grey, L light grey, W white, . transparent.
HAND = [
    "................................",  # 0
    "...........KKKK.................",  # 1  fingertip, hotspot at x 12
    "..........KWWWLK................",
    "..........KWWWLK................",
    "..........KWWWLK................",
    "..........KWWWLK................",
    "..........KWWWLK................",
    "..........KWWWLK................",
    "..........KWWWLKKKK.............",  # 8  middle finger's knuckle
    "..........KWWWLKWWLKKKK.........",  # 9  ring finger's knuckle
    "..........KWWWLKWWLKWWLKKK......",  # 10 little finger's knuckle
    "..........KWWWLDWWLDWWLKWLK.....",
    "......KKK.KWWWLDWWLDWWLDWLK.....",  # 12 folded thumb
    ".....KWWLKKWWWWDWWWDWWWDWLK.....",
    ".....KWWWLDWWWWWDWWWDWWWDLK.....",
    "......KWWWLDWWWWWWWWWWWWWLK.....",
    "......KWWWWLDDWWWWWWWWWWWLK.....",
    ".......KWWWWWWDDWWWWWWWWWLK.....",
    ".......KWWWWWWWWWWWWWWWWWLK.....",
    "........KWWWWWWWWWWWWWWWLK......",
    "........KWWWWWWWWWWWWWWWLK......",
    ".........KWWWWWWWWWWWWWLK.......",
    ".........KWWWWWWWWWWWWWLK.......",
    "..........KWWWWWWWWWWWLK........",
    "..........KKKKKKKKKKKKKK........",  # 24 cuff
    "..........KLLLLLLLLLLLDK........",
    "..........KWWWWWWWWWWWDK........",
    "..........KLLLLLLLLLLLDK........",
    "..........KKKKKKKKKKKKKK........",
    "................................",
    "................................",
    "................................",
]

CODES = {"K": BLACK, "D": DARK_GREY, "L": LIGHT_GREY, "W": WHITE}


def draw():
    """Colour indices into PALETTE and the opacity of each pixel (32 x 32)."""
    assert len(HAND) == 32 and all(len(row) == 32 for row in HAND)
    idx = np.zeros((32, 32), np.uint8)
    opaque = np.zeros((32, 32), bool)
    for y, row in enumerate(HAND):
        for x, ch in enumerate(row):
            if ch != ".":
                idx[y, x] = CODES[ch]
                opaque[y, x] = True
    hx, hy = HOTSPOT
    assert opaque[hy, hx] and not opaque[hy - 1, hx], "hotspot must be the fingertip"
    return idx, opaque
