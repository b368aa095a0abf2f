#!/usr/bin/env python3
"""Draws the installed game's icons: a rope sagging under three balls, a fourth falling onto
it, on the shaft's blue, drawn large and cut to the sizes the manifest names with Debian's
python3-pil. Two kinds: "any" (a rounded square, clear corners) and "maskable" (the blue to the
edges, the picture inside the middle 70 %, which every launcher's mask keeps). Run it after
changing the drawing; the icons are kept in web/icons:
    /usr/bin/python3 web/make_icons.py"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

MASTER = 2048  # drawn this large, then scaled down: smooth edges without an antialiasing pass
SHAFT_TOP, SHAFT_DEEP = (41, 107, 158), (14, 37, 55)  # the game's shaft colours, top to deep
ROPE = (242, 193, 78)
ROPE_SHADE = (170, 120, 40)
BALLS = [(66, 143, 255), (255, 120, 92), (120, 220, 130), (255, 199, 51)]
ANY_SIZES = (192, 512)
MASKABLE_SIZES = (512,)


def background(size, rounded):
    """The shaft's blue, lighter at the top; a rounded square with clear corners if `rounded`."""
    picture = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(picture)
    for y in range(size):
        t = y / (size - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(SHAFT_TOP, SHAFT_DEEP)) + (255,)
        draw.line([(0, y), (size, y)], fill=colour)
    if not rounded:
        return picture
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=size * 0.22, fill=255)
    clear = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return Image.composite(picture, clear, mask)


def sag(x, left, right, top, depth):
    """The rope's height at x: a parabola between its ends, `depth` below them at the middle."""
    u = (x - left) / (right - left)
    return top + depth * 4.0 * u * (1.0 - u)


def draw_picture(picture, scale):
    """The rope and the balls, inside the middle `scale` share of the picture."""
    size = picture.size[0]
    draw = ImageDraw.Draw(picture)
    span = size * scale
    origin = (size - span) / 2.0

    def at(u, v):
        return origin + u * span, origin + v * span

    left, right, top, depth = 0.04, 0.96, 0.56, 0.16
    width = span * 0.07
    points = [at(left + (right - left) * i / 64.0, sag(left + (right - left) * i / 64.0, left, right, top, depth))
              for i in range(65)]
    shade = [(x, y + width * 0.25) for x, y in points]
    draw.line(shade, fill=ROPE_SHADE, width=round(width), joint="curve")
    draw.line(points, fill=ROPE, width=round(width * 0.8), joint="curve")
    for end in (points[0], points[-1]):
        r = width * 0.75
        draw.ellipse([end[0] - r, end[1] - r, end[0] + r, end[1] + r], fill=(228, 236, 244))
    radius = 0.105
    for u, colour in ((0.36, BALLS[0]), (0.64, BALLS[1]), (0.5, BALLS[2])):
        lift = 0.24 if colour is BALLS[2] else 0.0  # the middle one sits on the other two
        v = sag(u, left, right, top, depth) - 0.035 - radius - lift * 0.55
        cx, cy = at(u, v)
        r = radius * span
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=colour)
        shine = tuple(round(c + (255 - c) * 0.45) for c in colour)
        draw.ellipse([cx - r * 0.55, cy - r * 0.65, cx - r * 0.05, cy - r * 0.15], fill=shine)
    # The next ball, falling in.
    cx, cy = at(0.5, 0.12)
    r = radius * span * 0.85
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=BALLS[3])
    return picture


def icon(rounded, scale):
    picture = background(MASTER, rounded)
    layer = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    draw_picture(layer, scale)
    return Image.alpha_composite(picture, layer)


def main():
    if len(sys.argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    icons = Path(__file__).resolve().parent / "icons"
    icons.mkdir(exist_ok=True)
    for name, sizes, picture in (("icon", ANY_SIZES, icon(True, 0.8)),
                                 ("icon-maskable", MASKABLE_SIZES, icon(False, 0.62))):
        for size in sizes:
            path = icons / f"{name}-{size}.png"
            picture.resize((size, size), Image.Resampling.LANCZOS).save(path, optimize=True)
            print(path.relative_to(icons.parent))
    return 0


if __name__ == "__main__":
    sys.exit(main())
