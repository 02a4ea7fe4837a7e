# The application icon: a compact disc with a small desktop computer in
# front of its upper left, drawn as 32 x 32 pixel art in the standard
# 16-colour table. Shapes are sampled at pixel centres, so edges stay crisp.

import numpy as np

# The 16-colour table of 4-bit Windows icons, by index.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, TEAL, LIGHT_GREY, DARK_GREY = 0, 4, 6, 7, 8
LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = 10, 11, 12, 13, 14, 15


def rect(x0, y0, x1, y1):
    """Pixels x0..x1, y0..y1 inclusive."""
    m = np.zeros((32, 32), bool)
    m[y0:y1 + 1, x0:x1 + 1] = True
    return m


def outline(mask):
    """The mask's own pixels that touch a pixel outside it (4-neighbours)."""
    p = np.pad(mask, 1)
    inner = p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
    return mask & ~inner


def draw():
    """Colour indices into PALETTE and the opacity of each pixel (32 x 32)."""
    idx = np.zeros((32, 32), np.uint8)
    ys, xs = np.mgrid[0:32, 0:32] + 0.5
    cx, cy, radius = 19.5, 17.5, 12.6
    d = np.hypot(xs - cx, ys - cy) / radius
    ang = np.degrees(np.arctan2(ys - cy, xs - cx))  # 0 right, 90 down
    disc = d <= 1.0
    hole = d < 0.16
    idx[disc] = LIGHT_GREY
    # Light from the upper left: glints across the disc, shade on the far rim.
    for centre in (-135.0, 45.0):
        idx[disc & (d > 0.42) & (np.abs((ang - centre + 180) % 360 - 180) < 9)] = WHITE
    idx[disc & (d > 0.86) & (ang > 15) & (ang < 115)] = DARK_GREY
    # Rainbow bands on the data side, on two opposite sectors.
    for centre in (-40.0, 140.0):
        sector = disc & (np.abs((ang - centre + 180) % 360 - 180) < 24)
        idx[sector & (d > 0.42) & (d <= 0.60)] = FUCHSIA
        idx[sector & (d > 0.60) & (d <= 0.78)] = AQUA
        idx[sector & (d > 0.78) & (d <= 0.93)] = YELLOW
    # Hub: clear plastic around the hole, rimmed in grey.
    idx[disc & (d < 0.36)] = WHITE
    idx[disc & (d >= 0.30) & (d < 0.36)] = LIGHT_GREY
    idx[outline(disc)] = DARK_GREY
    idx[outline(disc & ~hole) & (d < 0.5)] = DARK_GREY
    opaque = disc & ~hole

    # The computer: a flat desktop case with the monitor on it.
    case = rect(1, 19, 17, 24)
    monitor = rect(3, 4, 15, 16)
    neck = rect(7, 17, 11, 18)
    # Its shadow falls on the disc to the right.
    shadow = (np.roll(case | monitor | neck, 1, axis=1) | np.roll(case | monitor, (1, 1), (0, 1))) \
        & disc & ~(case | monitor | neck)
    idx[shadow] = DARK_GREY
    for part in (case, monitor, neck):
        idx[part] = LIGHT_GREY
        idx[outline(part)] = BLACK
        opaque |= part
    idx[rect(4, 5, 14, 5)] = WHITE          # monitor's lit top edge
    idx[rect(4, 5, 4, 15)] = WHITE          # and left edge
    idx[rect(2, 20, 16, 20)] = WHITE        # case's lit top
    idx[rect(6, 7, 12, 13)] = NAVY          # screen
    idx[rect(6, 7, 12, 7)] = BLACK
    idx[rect(6, 7, 6, 13)] = BLACK
    idx[rect(7, 8, 12, 13)] = BLUE
    idx[rect(8, 9, 9, 9)] = AQUA            # glare on the glass
    idx[rect(8, 10, 8, 10)] = AQUA
    idx[rect(10, 22, 15, 22)] = DARK_GREY   # drive slot
    idx[rect(3, 22, 4, 22)] = LIME          # power light
    idx[rect(8, 18, 10, 18)] = DARK_GREY
    return idx, opaque
