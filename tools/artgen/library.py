#!/usr/bin/python3
# The class library's small pictures: a hatch pattern, the glyphs of a small
# caption's close button, the check marks of a check list in a flat and a
# sunken look, and the context-help pointer (an arrow with a question mark)
# in two monochrome sizes. Drawn as pixel maps in the standard 16-colour
# table and written as BMP and CUR files for platform/mfc/res. Needs only
# the Python standard library, so it also runs alone:
#     /usr/bin/python3 tools/artgen/library.py [--out DIR]

import argparse
import os
import struct

# The 16-colour table of 4-bit Windows bitmaps, by index (as icon.PALETTE).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, LIGHT_GREY, DARK_GREY, WHITE = 0, 7, 8, 15
MONO = [(0, 0, 0), (255, 255, 255)]


# ---- Writers ------------------------------------------------------------------

def info_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0, colours, 0)


def rgbquads(palette):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)


def pack_rows(rows, bits):
    """Rows of indices, bottom-up, each packed at `bits` per pixel and padded
    to four bytes."""
    out = b""
    for row in reversed(rows):
        value, filled, packed = 0, 0, bytearray()
        for index in row:
            value = (value << bits) | index
            filled += bits
            if filled == 8:
                packed.append(value)
                value, filled = 0, 0
        if filled:
            packed.append(value << (8 - filled))
        packed.extend(b"\0" * (-len(packed) % 4))
        out += bytes(packed)
    return out


def bmp_file(rows, bits):
    palette = MONO if bits == 1 else PALETTE
    pixels = pack_rows(rows, bits)
    body = info_header(len(rows[0]), len(rows), bits, len(pixels), len(palette)) + rgbquads(palette) + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + 40 + 4 * len(palette)) + body


def cursor_image(rows):
    """A monochrome cursor image: header (height doubled for the mask), black
    and white, the XOR bits (1 = white) and the AND mask (1 = transparent)."""
    xor = [[1 if ch == "W" else 0 for ch in row] for row in rows]
    mask = [[1 if ch == "." else 0 for ch in row] for row in rows]
    bits = pack_rows(xor, 1) + pack_rows(mask, 1)
    return info_header(len(rows[0]), 2 * len(rows), 1, len(bits), 2) + rgbquads(MONO) + bits


def cur_file(images):
    """Images as (rows, hotspot); the directory, then the images."""
    out = struct.pack("<HHH", 0, 2, len(images))
    data = [cursor_image(rows) for rows, _ in images]
    offset = 6 + 16 * len(images)
    for (rows, (x, y)), blob in zip(images, data):
        size = len(rows[0])
        out += struct.pack("<BBBBHHII", size % 256, len(rows) % 256, 0, 0, x, y, len(blob), offset)
        offset += len(blob)
    return out + b"".join(data)


# ---- Drawings -----------------------------------------------------------------

def grid(width, height, fill):
    return [[fill] * width for _ in range(height)]


def hatch():
    """8 x 8, one bit: a diagonal line every four pixels, rising to the right."""
    return [[1 if (x + y) % 4 == 3 else 0 for x in range(8)] for y in range(8)]


def raised(img, x0, y0, size, pressed):
    """A square button face with a one-pixel edge, lit from the upper left
    (or, pressed, from the lower right)."""
    light, shade = (DARK_GREY, WHITE) if pressed else (WHITE, DARK_GREY)
    for i in range(size):
        img[y0][x0 + i] = light
        img[y0 + i][x0] = light
        img[y0 + size - 1][x0 + i] = shade
        img[y0 + i][x0 + size - 1] = shade


def caption_glyphs():
    """20 x 10: the close button of a small caption, up and pressed; the
    cross moves one pixel down and right when pressed."""
    img = grid(20, 10, LIGHT_GREY)
    for n, pressed in enumerate((False, True)):
        x0 = 10 * n
        raised(img, x0, 0, 10, pressed)
        s = 1 if pressed else 0
        for i in range(5):  # two strokes two pixels wide, crossing in the middle
            for x in (2 + i, 3 + i, 6 - i, 7 - i):
                img[2 + i + s][x0 + x + s] = BLACK
    return img


CHECK = [
    "......K",
    ".....KK",
    "K...KKK",
    "KK.KKK.",
    "KKKKK..",
    ".KKK...",
    "..K....",
]


def check_boxes(sunken):
    """39 x 13: a check box unchecked, checked and undecided (a grey mark on
    a grey face), flat with a dark edge or sunken with a double bevel."""
    img = grid(39, 13, WHITE)
    for n in range(3):
        x0 = 13 * n
        face = LIGHT_GREY if n == 2 else WHITE
        for y in range(13):
            for x in range(13):
                img[y][x0 + x] = face
        if sunken:
            for i in range(13):
                img[0][x0 + i] = img[i][x0] = DARK_GREY
                img[12][x0 + i] = img[i][x0 + 12] = WHITE
            for i in range(1, 12):
                img[1][x0 + i] = img[i][x0 + 1] = BLACK
                img[11][x0 + i] = img[i][x0 + 11] = LIGHT_GREY
        else:
            for i in range(13):
                img[0][x0 + i] = img[i][x0] = img[12][x0 + i] = img[i][x0 + 12] = DARK_GREY
        if n:
            mark = BLACK if n == 1 else DARK_GREY
            for y, row in enumerate(CHECK):
                for x, ch in enumerate(row):
                    if ch == "K":
                        img[3 + y][x0 + 3 + x] = mark
    return img


# The help pointer's shapes in white; the black outline is added around them.
ARROW_32 = [
    "W",
    "WW",
    "WWW",
    "WWWW",
    "WWWWW",
    "WWWWWW",
    "WWWWWWW",
    "WWWWWWWW",
    "WWWWW",
    "WW.WWW",
    "W...WW",
    ".....WW",
    ".....WW",
]
QUESTION_32 = [
    ".WWWWW.",
    "WWW.WWW",
    "WW...WW",
    ".....WW",
    "....WWW",
    "...WWW.",
    "...WW..",
    "...WW..",
    ".......",
    "...WW..",
    "...WW..",
]
ARROW_16 = [
    "W",
    "WW",
    "WWW",
    "WWWW",
    "WWWWW",
    "WWW",
    "W.WW",
    "...W",
]
QUESTION_16 = [
    ".WWW.",
    "W...W",
    "....W",
    "...W.",
    "..W..",
    ".....",
    "..W..",
]


def help_pointer(size, arrow, question, question_at):
    """A `size` square cursor map ('K' black, 'W' white, '.' transparent):
    the arrow with its tip at 1, 1 and the question mark beside it, each
    outlined in black; the hotspot is the outline's corner at the tip."""
    img = grid(size, size, ".")

    def place(shape, x0, y0):
        for y, row in enumerate(shape):
            for x, ch in enumerate(row):
                if ch == "W":
                    img[y0 + y][x0 + x] = "W"

    place(arrow, 1, 1)
    place(question, *question_at)
    for y in range(size):
        for x in range(size):
            if img[y][x] != ".":
                continue
            if any(0 <= y + dy < size and 0 <= x + dx < size and img[y + dy][x + dx] == "W"
                   for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                img[y][x] = "K"
    return ["".join(row) for row in img]


HELP_HOTSPOT = (0, 0)


def pictures():
    """File name and bytes of each of the class library's pictures."""
    return [
        ("afx_hatch.bmp", bmp_file(hatch(), 1)),
        ("afx_caption.bmp", bmp_file(caption_glyphs(), 4)),
        ("afx_checks_flat.bmp", bmp_file(check_boxes(False), 4)),
        ("afx_checks_3d.bmp", bmp_file(check_boxes(True), 4)),
        ("afx_help.cur", cur_file([(help_pointer(32, ARROW_32, QUESTION_32, (13, 2)), HELP_HOTSPOT),
                                   (help_pointer(16, ARROW_16, QUESTION_16, (8, 1)), HELP_HOTSPOT)])),
    ]


def write(out):
    os.makedirs(out, exist_ok=True)
    for name, data in pictures():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description="Generate the class library's small pictures.")
    ap.add_argument("--out", default=os.path.join(root, "platform", "mfc", "res"),
                    help="where the files go")
    write(ap.parse_args().out)


if __name__ == "__main__":
    main()
