# Writers of the Windows file formats the resource script takes: an 8-bit
# BMP (file header, then the 173,866-byte bitmap resource layout with its
# two zero trailer bytes) and 32 x 32 16-colour icon and cursor files.

import struct

import numpy as np

PPM_72DPI = 2834  # 72 dots per inch, in pixels per metre


def info_header(width, height, bits, image_size, ppm):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       ppm, ppm, 0, 0)


def rgbquads(palette):
    return b"".join(struct.pack("<BBBB", int(b), int(g), int(r), 0) for r, g, b in palette)


def bitmap_resource(indices, palette):
    """The bitmap as a resource holds it: header, 256-entry table, rows
    bottom-up, two trailing zero bytes."""
    h, w = indices.shape
    assert w % 4 == 0 and len(palette) == 256
    body = info_header(w, h, 8, 0, PPM_72DPI) + rgbquads(palette)
    body += indices[::-1].astype(np.uint8).tobytes() + b"\0\0"
    return body


def bmp_file(indices, palette):
    body = bitmap_resource(indices, palette)
    offset = 14 + 40 + 4 * len(palette)
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def icon_image(indices, opaque, palette):
    """A 32 x 32 4-bit icon or cursor image: header (height doubled for the
    mask), 16-entry table, colour nibbles and the AND mask (1 = transparent),
    both bottom-up. Transparent pixels carry colour 0 (black)."""
    assert indices.shape == (32, 32) and len(palette) == 16
    idx = np.where(opaque, indices, 0).astype(np.uint8)[::-1]
    colour = ((idx[:, 0::2] << 4) | idx[:, 1::2]).astype(np.uint8).tobytes()
    mask = np.packbits(~opaque[::-1], axis=1).tobytes()
    data = info_header(32, 64, 4, 512, 0) + rgbquads(palette) + colour + mask
    assert len(data) == 744
    return data


def ico_file(image):
    return struct.pack("<HHH", 0, 1, 1) + \
        struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22) + image


def cur_file(image, hotspot):
    x, y = hotspot
    return struct.pack("<HHH", 0, 2, 1) + \
        struct.pack("<BBBBHHII", 32, 32, 16, 0, x, y, len(image), 22) + image
