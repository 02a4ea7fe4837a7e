#!/usr/bin/python3
# Generates the launcher's artwork: the four 480 x 360 pictures (plain and
# one per lit button), the icon and the hand cursor, written in the formats
# the resource script takes, plus PNG previews. Prints, per lit picture,
# how far its colours outside the lit button stray from the plain picture.
# Also writes the class library's small pictures (library.py).

import argparse
import os
import sys

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cursor  # noqa: E402
import dib  # noqa: E402
import icon  # noqa: E402
import library  # noqa: E402
import menu  # noqa: E402
from quantise import quantise  # noqa: E402

# The plain picture and one per button of menu.BUTTONS, lit.
PICTURES = [("menu_normal", None)] + [("menu_" + key, key) for key in menu.BUTTONS]


def colours(indices, palette):
    return palette[indices].astype(np.int32)


def outside_difference(lit, plain, key):
    """Mean absolute difference per channel outside the lit button's
    rectangle, and the largest difference there."""
    _, left, top, right, bottom = menu.BUTTONS[key]
    keep = np.ones(lit.shape[:2], bool)
    keep[top:bottom + 1, left:right + 1] = False
    diff = np.abs(lit - plain)[keep]
    return diff.mean(), diff.max()


def preview(path, indices, palette, scale=1):
    img = Image.fromarray(indices.astype(np.uint8), "P")
    img.putpalette(palette.astype(np.uint8).flatten().tolist())
    if scale != 1:
        img = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
    img.save(path, optimize=True)


def write_pictures(shared, language, res, previews):
    """The four pictures with the labels of `language`, and their previews."""
    os.makedirs(res, exist_ok=True)
    os.makedirs(previews, exist_ok=True)
    plain = None
    for name, lit in PICTURES:
        rgb = np.clip(np.rint(menu.render(shared, lit, language)), 0, 255).astype(np.uint8)
        indices, palette = quantise(rgb, pinned=[menu.PANEL], split=menu.button_area())
        with open(os.path.join(res, name + ".bmp"), "wb") as f:
            f.write(dib.bmp_file(indices, palette))
        preview(os.path.join(previews, name + ".png"), indices, palette)
        shown = colours(indices, palette)
        error = np.abs(shown - rgb.astype(np.int32)).mean()
        worst = np.abs(shown - rgb.astype(np.int32)).max()
        title = os.path.join(language, name)
        if lit is None:
            plain = shown
            print(f"{title}: quantisation error {error:.2f} per channel, worst {worst}")
        else:
            mean, peak = outside_difference(shown, plain, lit)
            print(f"{title}: quantisation error {error:.2f}, worst {worst}; outside the lit button "
                  f"mean difference {mean:.2f}, largest {peak}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description="Generate the launcher's pictures, icon, cursor and previews.")
    ap.add_argument("--res", default=os.path.join(root, "res"), help="where the resource files go")
    ap.add_argument("--library", default=os.path.join(root, "platform", "mfc", "res"),
                    help="where the class library's pictures go")
    ap.add_argument("--previews", default=os.path.join(root, "docs", "art"),
                    help="where the PNG previews go")
    args = ap.parse_args()
    os.makedirs(args.previews, exist_ok=True)

    shared = menu.base()
    for language in menu.LABELS:
        write_pictures(shared, language, os.path.join(args.res, language), os.path.join(args.previews, language))

    ico_idx, ico_mask = icon.draw()
    with open(os.path.join(args.res, "launcher.ico"), "wb") as f:
        f.write(dib.ico_file(dib.icon_image(ico_idx, ico_mask, icon.PALETTE)))
    cur_idx, cur_mask = cursor.draw()
    with open(os.path.join(args.res, "hand.cur"), "wb") as f:
        f.write(dib.cur_file(dib.icon_image(cur_idx, cur_mask, cursor.PALETTE), cursor.HOTSPOT))
    for name, (idx, mask) in (("launcher_icon", (ico_idx, ico_mask)),
                              ("hand_cursor", (cur_idx, cur_mask))):
        # Enlarged, transparent pixels shown as the panel's near-white.
        pal = np.vstack([np.array(icon.PALETTE if name == "launcher_icon" else cursor.PALETTE),
                         [menu.PANEL]])
        preview(os.path.join(args.previews, name + ".png"), np.where(mask, idx, 16), pal, 8)
    library.write(args.library)


if __name__ == "__main__":
    main()
