# The launcher picture: the photograph on the left, the plain panel on the
# right, the KORVA logo across both, the three silver pill buttons with
# their shadows, and the maker's marks. render(lit) paints one variant;
# the variants differ only inside the lit button's rectangle.

import numpy as np

import photo
import raster as R
from raster import SS

W, H = 480, 360
PHOTO_RIGHT = 319          # first column of the panel
PANEL = (252, 252, 252)

# The painted buttons, bounds inclusive: (label, left, top, right, bottom).
# The labels are the U.S. English ones; LABELS gives them per language.
# The one source of where the pills are: the artwork's tests read this
# table when the build is configured (tests/resources/CMakeLists.txt), so
# keep one button a line, as here; its key names its lit picture
# (menu_<key>.bmp, IDB_MENU_<KEY>).
BUTTONS = {
    "install": ("INSTALL", 302, 117, 462, 156),
    "browse": ("BROWSE", 302, 175, 462, 214),
    "exit": ("EXIT", 302, 232, 462, 271),
}

# The button labels per language of the resource set (the folder its
# pictures go to, "" for U.S. English). Every set paints the same buttons
# in the same places, so the launcher's hotspots fit each of them.
LABELS = {
    "": {"install": "INSTALL", "browse": "BROWSE", "exit": "EXIT"},
    "de": {"install": "INSTALLIEREN", "browse": "DURCHSUCHEN", "exit": "BEENDEN"},
    "fr": {"install": "INSTALLER", "browse": "PARCOURIR", "exit": "QUITTER"},
}

# The widest label the pill's straight part holds, in pixels.
LABEL_ROOM = 124

LOGO_BOX = (190, 15, 457, 94)
MARKS_BOX = (328, 298, 466, 346)


def button_area():
    """Mask of the pixels that the buttons' rectangles hold."""
    mask = np.zeros((H, W), bool)
    for _, left, top, right, bottom in BUTTONS.values():
        mask[top:bottom + 1, left:right + 1] = True
    return mask


def upsample(img):
    return np.repeat(np.repeat(img, SS, axis=0), SS, axis=1)


def stadium_distance(xs, ys, left, top, right, bottom):
    """Signed distance in pixels to the outline of a pill filling the pixel
    rectangle left..right, top..bottom (inclusive): negative inside."""
    r = (bottom + 1 - top) / 2.0
    cy = top + r
    px = np.clip(xs, left + r, right + 1 - r)
    return np.sqrt((xs - px) ** 2 + (ys - cy) ** 2) - r


def logo(canvas, xs, ys):
    """KORVA in deep blue letters with a bevel, a white keyline and a soft
    shadow, over an orange orbit swoosh."""
    x0, y0, x1, y1 = LOGO_BOX
    face = R.font("DejaVuSans-Bold.ttf", 80)
    spacing = 2.0
    w, h = R.text_size("KORVA", face, spacing=spacing)
    target_h = 62.0
    face = R.font("DejaVuSans-Bold.ttf", 80 * target_h / h)
    w, h = R.text_size("KORVA", face, spacing=spacing)
    stretch = (x1 - x0 - 4) / w
    letters, box = R.text_mask(W, H, "KORVA", face, (x0 + 2, y0 + 2), stretch, spacing)
    # Swoosh: a tapered arc under the name, thickest under its middle.
    t = np.linspace(0, 1, 200)
    cx = x0 + 2 + t * (x1 - x0 - 4)
    centre = y1 - 6 + 3.0 * np.sin(np.pi * (t * 1.2 - 0.1)) - 6.0 * t
    thick = 0.6 + 4.4 * np.sin(np.pi * t) ** 0.7
    pts = list(zip(cx, centre - thick / 2)) + list(zip(cx[::-1], (centre + thick / 2)[::-1]))
    swoosh = R.polygon(W, H, pts)
    ink = np.maximum(letters, swoosh)
    keyline = np.clip(R.dilate(ink, 1.25) - ink, 0, 1)
    shadow = R.shift(R.blur(np.maximum(ink, keyline), 2.0), 3, 3)
    canvas *= 1.0 - 0.45 * shadow[..., None]
    R.over(canvas, (255, 255, 255), R.dilate(ink, 1.25))
    ty = np.clip((ys - box[1]) / (box[3] - box[1]), 0, 1)
    blue = R.ramp(ty, [(0.0, (40, 92, 190)), (0.45, (18, 46, 126)), (0.55, (10, 28, 92)),
                       (1.0, (30, 74, 168))])
    R.over(canvas, blue, letters)
    # Bevel: light on edges facing the upper left, dark facing lower right.
    hi = np.clip(letters - R.shift(letters, 1, 1), 0, 1)
    lo = np.clip(letters - R.shift(letters, -1, -1), 0, 1)
    R.over(canvas, (150, 190, 255), hi * 0.8)
    R.over(canvas, (4, 10, 40), lo * 0.7)
    tx = np.clip((xs - x0) / (x1 - x0), 0, 1)
    orange = R.lerp((255, 190, 50), (230, 80, 20), tx)
    R.over(canvas, orange, swoosh)


def pill_shadow(canvas, xs, ys, rect):
    _, left, top, right, bottom = rect
    d = stadium_distance(xs - 3.0, ys - 4.5, left, top, right, bottom)
    shade = R.blur((d < 0).astype(np.float32), 1.6)
    canvas *= 1.0 - 0.30 * shade[..., None]


def label_face(label):
    """The face, letter spacing and narrowing of a label: the bold face with
    wide spacing; a label too long for the pill in it is set in the
    condensed face, and narrowed as far as it still needs."""
    face, spacing = R.font("DejaVuSans-Bold.ttf", 16), 1.6
    if R.text_size(label, face, spacing=spacing)[0] <= LABEL_ROOM:
        return face, spacing, 1.0
    face, spacing = R.font("DejaVuSansCondensed-Bold.ttf", 16), 1.0
    w, _ = R.text_size(label, face, spacing=spacing)
    return face, spacing, min(1.0, LABEL_ROOM / w)


def pill(canvas, xs, ys, rect, lit, label):
    """A silver pill with a black capital label; lit, the label turns pale
    blue shading lighter downwards with a white edge, the metal a little bluer."""
    _, left, top, right, bottom = rect
    d = stadium_distance(xs, ys, left, top, right, bottom)
    inside = (d < 0).astype(np.float32)
    t = np.clip((ys - top) / (bottom + 1 - top), 0, 1)
    grey = R.ramp(t, [(0.00, (170,) * 3), (0.05, (236,) * 3), (0.14, (248,) * 3),
                      (0.46, (206,) * 3), (0.50, (188,) * 3), (0.53, (172,) * 3),
                      (0.78, (198,) * 3), (0.92, (228,) * 3), (1.00, (176,) * 3)])
    # Rounded ends: the metal turns away from the light towards each cap.
    cap = np.clip((np.abs(xs - (left + right + 1) / 2) - ((right + 1 - left) / 2 - 20)) / 20, 0, 1)
    metal = grey * (1.0 - 0.10 * cap ** 2)[..., None]
    metal += np.array([-4, -1, 5], np.float32)
    if lit:
        metal = metal * np.array([0.95, 0.98, 1.0], np.float32) + np.array([0, 2, 11], np.float32)
    # Dark outline and an inner highlight along the upper rim.
    rim = np.clip(1.0 + d, 0, 1) * inside
    inner = np.clip(1.0 - np.abs(d + 1.6), 0, 1) * (t < 0.5)
    metal = R.lerp(metal, (255, 255, 255), inner * 0.55)
    metal = R.lerp(metal, (92, 96, 108) if not lit else (80, 96, 132), rim)
    R.over(canvas, metal, inside)
    face, spacing, stretch = label_face(label)
    w, h = R.text_size(label, face, stretch, spacing)
    cx, cy = (left + right + 1) / 2.0, (top + bottom + 1) / 2.0
    letters, box = R.text_mask(W, H, label, face, (cx - w / 2, cy - h / 2), stretch, spacing)
    letters *= inside
    if not lit:
        R.over(canvas, (255, 255, 255), R.shift(letters, 0, 1) * 0.35)
        R.over(canvas, (12, 12, 16), letters)
        return
    edge = R.dilate(letters, 0.75) * inside
    glow = R.blur(R.dilate(letters, 1.5), 1.2) * inside
    R.over(canvas, (16, 48, 140), glow * 0.6)
    R.over(canvas, (255, 255, 255), edge)
    ty = np.clip((ys - box[1]) / (box[3] - box[1]), 0, 1)
    R.over(canvas, R.lerp((104, 160, 240), (212, 232, 255), ty), letters)


def marks(canvas, xs, ys):
    """Marrowgate Software: a gate-arch emblem and the wordmark."""
    x0, y0, x1, y1 = MARKS_BOX
    # Emblem: an arched doorway in deep red, with three white bars.
    ex0, ex1, ey0, ey1 = x0, x0 + 34, y0 + 2, y1 - 1
    r = (ex1 - ex0) / 2.0
    arch = ((ys > ey0 + r) | ((xs - (ex0 + r)) ** 2 + (ys - (ey0 + r)) ** 2 < r * r)) \
        & (xs > ex0) & (xs < ex1) & (ys < ey1)
    arch = arch.astype(np.float32)
    R.over(canvas, R.lerp((176, 36, 44), (110, 16, 28), np.clip((ys - ey0) / (ey1 - ey0), 0, 1)), arch)
    inner = ((ys > ey0 + r) | ((xs - (ex0 + r)) ** 2 + (ys - (ey0 + r)) ** 2 < (r - 5) ** 2)) \
        & (xs > ex0 + 5) & (xs < ex1 - 5) & (ys < ey1) & (ys > ey0 + 5)
    bars = inner & ((np.abs(xs - (ex0 + r)) < 1.3) | (np.abs(xs - (ex0 + r - 7)) < 1.3)
                    | (np.abs(xs - (ex0 + r + 7)) < 1.3) | (np.abs(ys - (ey0 + r + 8)) < 1.0))
    R.over(canvas, (252, 240, 236), bars.astype(np.float32))
    word = R.font("DejaVuSans-Bold.ttf", 17.5)
    ww, wh = R.text_size("Marrowgate", word)
    tx = ex1 + 5
    stretch = min(1.0, (x1 - tx) / ww)
    name, nbox = R.text_mask(W, H, "Marrowgate", word, (tx, y0 + 5), stretch)
    R.over(canvas, (44, 44, 52), name)
    rule = ((xs > tx) & (xs < x1) & (ys > nbox[3] + 3) & (ys < nbox[3] + 4)).astype(np.float32)
    R.over(canvas, (176, 36, 44), rule)
    small = R.font("DejaVuSans.ttf", 9.5)
    sw, _ = R.text_size("SOFTWARE", small, spacing=3.0)
    soft, _ = R.text_mask(W, H, "SOFTWARE", small, (x1 - sw, nbox[3] + 8), 1.0, 3.0)
    R.over(canvas, (90, 90, 100), soft)


def base():
    """Everything that all four variants share, as a supersampled canvas
    (the photograph, the panel and the logo)."""
    pic = photo.render()
    pic[:, PHOTO_RIGHT:] = PANEL
    canvas = upsample(pic)
    xs, ys = R.grid(W, H)
    logo(canvas, xs, ys)
    for rect in BUTTONS.values():
        pill_shadow(canvas, xs, ys, rect)
    marks(canvas, xs, ys)
    return canvas


def render(shared, lit=None, language=""):
    """The picture with button `lit` (a BUTTONS key, or None) lit and the
    labels of `language` (a LABELS key), as a float RGB array in picture
    pixels."""
    canvas = shared.copy()
    xs, ys = R.grid(W, H)
    for key, rect in BUTTONS.items():
        pill(canvas, xs, ys, rect, key == lit, LABELS[language][key])
    return R.reduce(canvas)
