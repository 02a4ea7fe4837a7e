# Palette quantisation of one picture: 255 colours of its own (median cut,
# refined by k-means, then entries for the colours that k-means serves
# worst), with given colours pinned exactly, and table entry 255 left white
# and used by no pixel. Bounding the worst error keeps two pictures that
# share most pixels from mapping a rare colour far apart.

import numpy as np
from PIL import Image

USED = 255          # entries 0..254 carry the picture's colours
WHITE = (255, 255, 255)


def nearest(pixels, palette, chunk=16384):
    """Index of the nearest palette colour (squared RGB distance) per pixel."""
    out = np.empty(len(pixels), np.int64)
    pal = palette.astype(np.float32)
    pn = (pal * pal).sum(1)
    for i in range(0, len(pixels), chunk):
        p = pixels[i:i + chunk].astype(np.float32)
        d = pn[None, :] - 2.0 * p @ pal.T
        out[i:i + chunk] = d.argmin(1)
    return out


def kmeans(colours, weights, palette, fixed, rounds):
    """Lloyd rounds over distinct colours; the first `fixed` entries stay put."""
    for _ in range(rounds):
        idx = nearest(colours, palette)
        sums = np.zeros_like(palette)
        np.add.at(sums, idx, colours * weights[:, None])
        total = np.bincount(idx, weights, len(palette))
        moved = total > 0
        moved[:fixed] = False
        palette[moved] = sums[moved] / total[moved, None]
    return palette


def farthest(colours, palette, count):
    """Adds `count` entries, each the colour farthest from the palette so far."""
    gap = ((colours - palette[nearest(colours, palette)]) ** 2).sum(1)
    for _ in range(count):
        worst = colours[gap.argmax()]
        palette = np.vstack([palette, worst])
        gap = np.minimum(gap, ((colours - worst) ** 2).sum(1))
    return palette


def median_cut(pixels, count):
    """Pillow's median cut palette of `count` colours for N x 3 pixels."""
    seed = Image.fromarray(pixels[None, :, :], "RGB").quantize(
        count, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    start = np.array(seed.getpalette()[:count * 3], np.float32).reshape(-1, 3)
    if len(start) < count:  # fewer distinct colours than entries
        start = np.vstack([start, np.repeat(start[-1:], count - len(start), 0)])
    return start


def quantise(rgb, pinned=(), split=None, split_entries=32, rounds=20, outliers=60):
    """rgb: H x W x 3 uint8. Returns (indices H x W uint8, palette 256 x 3
    uint8) where every pinned colour is an exact palette entry and entry
    255 is white and unused. `split` (H x W bool) seeds k-means from two
    median cuts, `split_entries` colours from the pixels it marks and the
    rest from the others: variants of one picture that differ only inside
    the marked part then start from the same seeds outside it, and end with
    palettes close to each other."""
    h, w, _ = rgb.shape
    pixels = rgb.reshape(-1, 3)
    pinned = np.array(pinned, np.float32).reshape(-1, 3)
    free = USED - len(pinned) - outliers
    if split is None:
        start = median_cut(pixels, free)
    else:
        marked = split.reshape(-1)
        start = np.vstack([median_cut(pixels[~marked], free - split_entries),
                           median_cut(pixels[marked], split_entries)])
    palette = np.vstack([pinned, start])
    # k-means over the distinct colours, weighted by how often each occurs.
    colours, counts = np.unique(pixels, axis=0, return_counts=True)
    colours = colours.astype(np.float32)
    weights = counts.astype(np.float32)
    palette = kmeans(colours, weights, palette, len(pinned), rounds)
    palette = farthest(colours, palette, outliers)
    palette = np.clip(np.rint(palette), 0, 255)
    palette[:len(pinned)] = pinned
    indices = nearest(pixels, palette).astype(np.uint8).reshape(h, w)
    table = np.vstack([palette, np.array([WHITE], np.float32)]).astype(np.uint8)
    return indices, table
