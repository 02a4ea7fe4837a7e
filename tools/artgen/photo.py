# The photograph in the left part of the launcher picture: the KORVA
# software box and its compact disc on draped wine-red satin, lit from the
# upper left, with film grain. Drawn supersampled; returns the canvas.

import numpy as np
from PIL import Image, ImageDraw

import raster as R
from raster import SS

W, H = 480, 360

# Corners of the box in picture pixels: the front face, the right side
# face (narrow, turned away) and the thin top face seen from slightly above.
FRONT = [(58, 110), (190, 115), (190, 306), (58, 293)]
SIDE = [(190, 115), (223, 108), (223, 289), (190, 306)]
TOP = [(58, 110), (92, 104), (223, 108), (190, 115)]

DISC_CENTRE = (238, 320)
DISC_RADII = (64, 23)

LIGHT = np.array([-0.45, -0.65, 0.62], np.float32)
LIGHT /= np.linalg.norm(LIGHT)


def cloth(xs, ys):
    """Satin draped from a pinch above the top left: folds fan out from it,
    shaded with a diffuse term and a narrow satin sheen."""
    px, py = -140.0, -260.0
    dx, dy = xs - px, ys - py
    ang = np.arctan2(dy, dx)
    rad = np.sqrt(dx * dx + dy * dy)
    h = np.zeros_like(xs)
    folds = [  # (frequency in angle, amplitude px, phase, twist with radius)
        (21.0, 16.0, 0.3, 0.004),
        (34.0, 8.0, 1.7, -0.006),
        (55.0, 3.0, 4.1, 0.009),
    ]
    for freq, amp, phase, twist in folds:
        s = np.sin(freq * ang + phase + twist * rad + 0.8 * np.sin(rad * 0.008 + phase))
        fade = 0.55 + 0.45 * np.sin(rad * 0.017 + 2.3 * phase)  # folds come and go
        h += amp * fade * np.sign(s) * np.abs(s) ** 0.8  # rounded ridges, slightly pinched
    # Where the cloth lies on the table it ruckles across the hanging folds.
    lying = np.clip((ys - 255) / 70, 0, 1) ** 2
    h = h * (1 - 0.5 * lying) + lying * 7.0 * np.sin(xs * 0.045 + 2.2 * np.sin(ys * 0.035) + 1.0)
    h += 10.0 * np.exp(-(((xs - 150) / 150) ** 2 + ((ys - 330) / 60) ** 2))
    gy, gx = np.gradient(h, 1.0 / SS)
    n = np.stack([-gx, -gy, np.ones_like(h) * 0.9], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    diffuse = np.clip(n @ LIGHT, 0.0, 1.0)
    half = LIGHT + np.array([0, 0, 1], np.float32)
    half /= np.linalg.norm(half)
    sheen = np.clip(n @ half, 0.0, 1.0) ** 24
    # Studio light pooled at the upper right behind the product.
    pool = np.exp(-(((xs - 250) / 230) ** 2 + ((ys - 70) / 210) ** 2))
    vignette = 1.0 - 0.6 * np.clip(((xs - 200) / 320) ** 2 + ((ys - 150) / 300) ** 2, 0, 1)
    light = (0.30 + 0.80 * diffuse * (0.55 + 0.6 * pool)) * vignette
    colour = R.ramp(light, [
        (0.00, (22, 4, 10)),
        (0.35, (74, 12, 28)),
        (0.70, (138, 28, 48)),
        (1.00, (188, 60, 78)),
        (1.40, (236, 140, 150)),
    ])
    colour += (sheen * (0.5 + pool) * 120.0)[..., None] * np.array([1.0, 0.82, 0.86], np.float32)
    return colour


def homography(dst, src):
    """PIL PERSPECTIVE coefficients mapping output points dst to input src."""
    rows, rhs = [], []
    for (X, Y), (x, y) in zip(dst, src):
        rows.append([X, Y, 1, 0, 0, 0, -X * x, -Y * x]); rhs.append(x)
        rows.append([0, 0, 0, X, Y, 1, -X * y, -Y * y]); rhs.append(y)
    return tuple(np.linalg.solve(np.array(rows, float), np.array(rhs, float)))


def warp(texture, quad):
    """The texture mapped onto a quadrilateral (TL, TR, BR, BL) of the canvas."""
    tw, th = texture.size
    src = [(0, 0), (tw, 0), (tw, th), (0, th)]
    dst = [(x * SS, y * SS) for x, y in quad]
    out = texture.transform((W * SS, H * SS), Image.PERSPECTIVE, homography(dst, src),
                            Image.BICUBIC)
    return np.asarray(out.convert("RGB"), np.float32)


def vertical_gradient(w, h, top, bottom):
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None].repeat(w, 1)
    return R.lerp(top, bottom, t)


def front_texture():
    """The box front: night-blue cover with a golden disc rising behind the
    product name, at 4 texture pixels per picture pixel."""
    k = 4
    w, h = 132 * k, 190 * k
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    img = vertical_gradient(w, h, (14, 22, 66), (28, 64, 150))
    glow = np.exp(-(((xs - 0.75 * w) / (0.5 * w)) ** 2 + ((ys - 0.62 * h) / (0.35 * h)) ** 2))
    img += glow[..., None] * np.array([40, 60, 90], np.float32)
    # Golden rings of a disc, centre low on the right.
    cx, cy = 0.70 * w, 0.64 * h
    r = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2) / w
    rings = np.clip(np.cos(r * 62.0) * 3 - 1.2, 0, 1) * (r > 0.10) * (r < 0.58)
    ring_col = R.lerp((255, 200, 80), (225, 80, 20), np.clip((ys - 0.3 * h) / (0.6 * h), 0, 1))
    fade = np.clip(1.0 - (r - 0.1) / 0.5, 0, 1) ** 0.8
    R.over(img, ring_col, rings * fade * 0.85)
    disc = (r < 0.095).astype(np.float32)
    R.over(img, (255, 226, 150), disc * 0.9)
    R.over(img, (20, 30, 80), (r < 0.03).astype(np.float32))
    pic = Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(pic)
    title = R.ImageFont.truetype(R.FONT_DIR + "DejaVuSans-Bold.ttf", 27 * k)
    tw = d.textlength("KORVA", font=title)
    d.text(((w - tw) / 2, 20 * k), "KORVA", font=title, fill=(255, 255, 255))
    d.rectangle([14 * k, 55 * k, w - 14 * k, 57 * k], fill=(250, 150, 30))
    small = R.ImageFont.truetype(R.FONT_DIR + "DejaVuSans-Bold.ttf", 9 * k)
    sw = d.textlength("VERSION 1.2", font=small)
    d.text(((w - sw) / 2, 61 * k), "VERSION 1.2", font=small, fill=(220, 230, 255))
    # A "CD-ROM" flash at the lower left and the maker's name at the foot.
    d.rounded_rectangle([10 * k, 150 * k, 52 * k, 164 * k], radius=3 * k, fill=(245, 245, 240))
    tiny = R.ImageFont.truetype(R.FONT_DIR + "DejaVuSans-Bold.ttf", 8 * k)
    d.text((14 * k, 152 * k), "CD-ROM", font=tiny, fill=(20, 30, 90))
    d.text((10 * k, 172 * k), "Marrowgate", font=tiny, fill=(200, 210, 235))
    return pic


def spine_texture():
    k = 4
    w, h = 33 * k, 190 * k
    img = vertical_gradient(w, h, (10, 16, 50), (20, 46, 112))
    pic = Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(pic)
    d.rectangle([0, 150 * k, w, 153 * k], fill=(250, 150, 30))
    text = Image.new("RGB", (h, w), 0)
    td = ImageDraw.Draw(text)
    f = R.ImageFont.truetype(R.FONT_DIR + "DejaVuSans-Bold.ttf", 17 * k)
    td.text((16 * k, 6 * k), "KORVA", font=f, fill=(255, 255, 255))
    text = text.rotate(-90, expand=True)
    pic.paste((255, 255, 255), (0, 0), text.convert("L"))
    return pic


def box(canvas, xs, ys):
    # Shadow cast to the right and back, then contact darkness at the base.
    shadow = R.blur(R.polygon(W, H, [(186, 302), (223, 287), (223, 200), (262, 190), (318, 262),
                                     (318, 290), (232, 310)]), 9)
    shadow = np.maximum(shadow, 0.8 * R.blur(R.polygon(W, H, [(55, 290), (190, 304), (226, 287),
                                                             (226, 293), (190, 311), (55, 297)]), 3))
    canvas *= 1.0 - 0.7 * shadow[..., None]
    front = R.polygon(W, H, FRONT)
    side = R.polygon(W, H, SIDE)
    top = R.polygon(W, H, TOP)
    face = warp(front_texture(), FRONT)
    # Light falls from the upper left: brighter at that corner of the front.
    lit = 1.05 - 0.25 * np.clip(((xs - 58) / 132 + (ys - 110) / 190) / 2, 0, 1)
    R.over(canvas, face * lit[..., None], front)
    spine = warp(spine_texture(), SIDE) * 0.55
    R.over(canvas, spine, side)
    R.over(canvas, (70, 92, 150), top)
    # Shrink-wrap gloss: a soft diagonal band of light over the front.
    band = np.exp(-(((xs - 58) * 0.8 - (ys - 110) * 0.45 - 30) / 14) ** 2)
    R.over(canvas, (255, 255, 255), front * band * 0.22)
    # Bright edge where front meets top, dark edge where front meets side.
    edge_hi = R.polygon(W, H, [(58, 110), (190, 115), (190, 116.2), (58, 111.2)])
    R.over(canvas, (200, 215, 255), edge_hi * 0.7)
    edge_lo = R.polygon(W, H, [(189.2, 115), (190.4, 115), (190.4, 306), (189.2, 306)])
    R.over(canvas, (5, 8, 25), edge_lo * 0.5)


def hsv_rainbow(hue):
    """Saturated spectrum colours for hue in 0..1 (periodic)."""
    h6 = (hue % 1.0) * 6.0
    r = np.clip(np.abs(h6 - 3) - 1, 0, 1)
    g = np.clip(2 - np.abs(h6 - 2), 0, 1)
    b = np.clip(2 - np.abs(h6 - 4), 0, 1)
    return np.stack([r, g, b], axis=-1) * 255.0


def disc(canvas, xs, ys):
    cx, cy = DISC_CENTRE
    rx, ry = DISC_RADII
    shadow = R.blur(R.ellipse(W, H, (cx - rx + 3, cy - ry + 5, cx + rx + 6, cy + ry + 8)), 4)
    canvas *= 1.0 - 0.65 * shadow[..., None]
    # The disc's rim, one pixel of edge thickness below the face.
    rim = R.ellipse(W, H, (cx - rx, cy - ry + 1.5, cx + rx, cy + ry + 1.5))
    R.over(canvas, (120, 126, 140), rim)
    u, v = (xs - cx) / rx, (ys - cy) / ry
    r = np.sqrt(u * u + v * v)
    theta = np.arctan2(v, u)
    face = R.ellipse(W, H, (cx - rx, cy - ry, cx + rx, cy + ry))
    silver = R.lerp((228, 232, 240), (150, 156, 172), np.clip((v + 1) / 2 + 0.3 * u, 0, 1))
    # Iridescent bands on two opposite sides, hue running with the radius.
    band = np.exp(-((np.sin(theta - 0.9)) / 0.42) ** 2)
    colour = R.lerp(silver, hsv_rainbow(r * 1.6 + 0.1 * theta), band * 0.55 * np.clip((r - 0.3) * 3, 0, 1))
    # Clear inner ring and the hole, with a thin mirror band between.
    colour = np.where((r < 0.36)[..., None], R.lerp(colour, (175, 182, 196), 0.6), colour)
    colour = np.where(((r > 0.36) & (r < 0.39))[..., None], (236, 238, 244), colour)
    R.over(canvas, colour, face * (r >= 0.14))
    R.over(canvas, (250, 252, 255), face * np.clip(1 - np.abs(r - 0.985) / 0.02, 0, 1) * 0.8)
    R.over(canvas, (30, 34, 50), face * np.clip(1 - np.abs(r - 0.14) / 0.015, 0, 1) * 0.6)


def render(seed=1998):
    """The photograph as a W x H float RGB array in picture pixels; only
    columns 0..318 are meant to be shown."""
    xs, ys = R.grid(W, H)
    canvas = cloth(xs, ys)
    box(canvas, xs, ys)
    disc(canvas, xs, ys)
    photo = R.reduce(canvas)
    rng = np.random.default_rng(seed)
    grain = rng.normal(0.0, 2.0, (H, W, 1)) + rng.normal(0.0, 0.7, (H, W, 3))
    grain = 0.7 * grain + 0.3 * np.roll(grain, 1, axis=1)  # slightly soft, as film is
    return np.clip(photo + grain, 0, 255).astype(np.float32)
