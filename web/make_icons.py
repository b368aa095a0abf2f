#!/usr/bin/env python3
"""Draws the installed game's icons with the game itself: a screenshot of the warning moment
(balls heaped on a rope shading towards its tear) from the native program, cut to the square
around the rope and scaled to the sizes the manifest names. Run after a release build:
    /usr/bin/python3 web/make_icons.py build/release/src/program/ropefall
The icons are kept in web/icons, like the README's screenshots in docs/screenshots."""
import subprocess
import sys
import tempfile
from pathlib import Path

import png

SIZES = (192, 512)
# The square of the 540x960 screenshot that holds the loaded rope, below the top bar and above
# the shop's buttons.
SQUARE_TOP = 170


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    icons = Path(__file__).resolve().parent / "icons"
    icons.mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="ropefall-icons-") as temp:
        shot = Path(temp) / "warning.png"
        subprocess.run([program, "--screenshot", str(shot), "--screenshot-state", "warning",
                        "--data-dir", str(Path(temp) / "data")], check=True)
        picture = png.read(shot.read_bytes())
    square = png.opaque(png.crop(picture, 0, SQUARE_TOP, picture.width, picture.width))
    for size in SIZES:
        (icons / f"icon-{size}.png").write_bytes(png.write(png.scaled(square, size)))
        print(f"icons/icon-{size}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
