# Drawing primitives of the artwork generator: coverage masks drawn at a
# supersampled scale, blurs, and compositing on float RGB canvases.
# Coordinates handed to these functions are in final picture pixels; the
# masks come out at SS times that resolution and are reduced at the end.

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor of every mask and canvas

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


def font(name, size):
    """A DejaVu face (from fonts-dejavu-core) at `size` final pixels."""
    return ImageFont.truetype(FONT_DIR + name, int(round(size * SS)))


def grid(width, height):
    """Sample-centre coordinates, in final pixels, of a width x height picture."""
    ys, xs = np.mgrid[0:height * SS, 0:width * SS].astype(np.float32)
    return (xs + 0.5) / SS, (ys + 0.5) / SS


def polygon(width, height, points):
    """Coverage (0..1) of a polygon given in final pixels."""
    img = Image.new("L", (width * SS, height * SS), 0)
    ImageDraw.Draw(img).polygon([(x * SS, y * SS) for x, y in points], fill=255)
    return np.asarray(img, np.float32) / 255.0


def ellipse(width, height, box):
    img = Image.new("L", (width * SS, height * SS), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(img).ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=255)
    return np.asarray(img, np.float32) / 255.0


def text_mask(width, height, text, face, origin, stretch=1.0, spacing=0.0):
    """Coverage of `text` whose ink box starts at origin (final pixels);
    `stretch` widens the glyphs, `spacing` adds final pixels between letters.
    Returns the mask and the ink box (x0, y0, x1, y1) in final pixels."""
    glyphs = []
    for ch in text:
        l, t, r, b = face.getbbox(ch)
        glyphs.append((ch, l, t, r, b, face.getlength(ch)))
    top = min(g[2] for g in glyphs)
    bottom = max(g[4] for g in glyphs)
    pen = 0.0
    strip_w = int(sum(g[5] for g in glyphs) + spacing * SS * len(text) + 4 * SS)
    strip = Image.new("L", (strip_w, bottom - top + 2), 0)
    draw = ImageDraw.Draw(strip)
    first_left = glyphs[0][1]
    ink_right = 0.0
    for ch, l, t, r, b, adv in glyphs:
        draw.text((pen - first_left, -top + 1), ch, font=face, fill=255)
        ink_right = pen - first_left + r
        pen += adv + spacing * SS
    strip = strip.crop((0, 0, int(np.ceil(ink_right)) + 1, strip.height))
    if stretch != 1.0:
        strip = strip.resize((int(round(strip.width * stretch)), strip.height), Image.LANCZOS)
    canvas = Image.new("L", (width * SS, height * SS), 0)
    ox, oy = int(round(origin[0] * SS)), int(round(origin[1] * SS))
    canvas.paste(strip, (ox, oy - 1))
    box = (origin[0], origin[1], origin[0] + strip.width / SS, origin[1] + (strip.height - 2) / SS)
    return np.asarray(canvas, np.float32) / 255.0, box


def text_size(text, face, stretch=1.0, spacing=0.0):
    """Ink width and height in final pixels of text_mask's rendering."""
    ls = [face.getbbox(c) for c in text]
    advance = sum(face.getlength(c) for c in text[:-1]) + spacing * SS * (len(text) - 1)
    width = (advance - ls[0][0] + ls[-1][2]) * stretch
    height = max(b[3] for b in ls) - min(b[1] for b in ls)
    return width / SS, height / SS


def blur(mask, radius):
    """Gaussian blur with a radius in final pixels."""
    img = Image.fromarray(np.clip(mask * 255.0, 0, 255).astype(np.uint8), "L")
    out = img.filter(ImageFilter.GaussianBlur(radius * SS))
    return np.asarray(out, np.float32) / 255.0


def dilate(mask, radius):
    """Grow a mask by `radius` final pixels (square structuring element)."""
    n = int(round(radius * SS)) * 2 + 1
    img = Image.fromarray(np.clip(mask * 255.0, 0, 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.MaxFilter(n)), np.float32) / 255.0


def shift(mask, dx, dy):
    """The mask moved by dx, dy final pixels (whole samples), zero-filled."""
    sx, sy = int(round(dx * SS)), int(round(dy * SS))
    out = np.zeros_like(mask)
    h, w = mask.shape
    out[max(sy, 0):h + min(sy, 0), max(sx, 0):w + min(sx, 0)] = \
        mask[max(-sy, 0):h - max(sy, 0), max(-sx, 0):w - max(sx, 0)]
    return out


def over(canvas, colour, alpha):
    """Paint `colour` (RGB triple or HxWx3 array) over the canvas with coverage alpha."""
    a = alpha[..., None]
    canvas *= 1.0 - a
    canvas += a * np.asarray(colour, np.float32)


def reduce(canvas):
    """Box-filter a supersampled canvas (or mask) down to final pixels."""
    h, w = canvas.shape[0] // SS, canvas.shape[1] // SS
    shape = (h, SS, w, SS) + canvas.shape[2:]
    return canvas.reshape(shape).mean(axis=(1, 3))


def lerp(a, b, t):
    """Colour ramp: a at t=0 to b at t=1, for scalar or array t."""
    t = np.asarray(t, np.float32)[..., None]
    return np.asarray(a, np.float32) * (1 - t) + np.asarray(b, np.float32) * t


def ramp(t, stops):
    """Piecewise-linear colour ramp through (position, colour) stops."""
    t = np.asarray(t, np.float32)
    out = np.zeros(t.shape + (3,), np.float32)
    pos = [p for p, _ in stops]
    for ch in range(3):
        out[..., ch] = np.interp(t, pos, [c[ch] for _, c in stops])
    return out
