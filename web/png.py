"""Reads and writes 8-bit, non-interlaced PNG pictures (grey, RGB, RGBA) with the standard
library alone: the icons are cut from the game's screenshots, and the browser tests look at the
canvas, where no imaging library is installed."""
import struct
import zlib

_CHANNELS = {0: 1, 2: 3, 6: 4}  # colour type: grey, RGB, RGBA
_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Picture:
    def __init__(self, width, height, channels, pixels):
        self.width, self.height, self.channels, self.pixels = width, height, channels, pixels

    def rgb(self, x, y):
        i = (y * self.width + x) * self.channels
        if self.channels == 1:
            return (self.pixels[i],) * 3
        return tuple(self.pixels[i:i + 3])

    def colours(self):
        """The distinct RGB colours in the picture."""
        return {self.rgb(x, y) for y in range(self.height) for x in range(self.width)}


def _unfilter(kind, line, previous, step):
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 2:
            out[i] = (out[i] + up) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            out[i] = (out[i] + predictor) & 0xFF
    return out


def read(data):
    if not data.startswith(_SIGNATURE):
        raise ValueError("not a PNG file")
    position, idat, header = len(_SIGNATURE), b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in _CHANNELS or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    channels = _CHANNELS[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    pixels, previous = bytearray(), bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        line = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, channels)
        pixels += line
        previous = line
    return Picture(width, height, channels, bytes(pixels))


def write(picture):
    # Each row as its difference to the row above: smooth pictures then compress far better.
    stride = picture.width * picture.channels
    rows, previous = [], bytes(stride)
    for row in range(picture.height):
        line = picture.pixels[row * stride:(row + 1) * stride]
        rows.append(b"\x02" + bytes((a - b) & 0xFF for a, b in zip(line, previous)))
        previous = line
    raw = b"".join(rows)
    colour = {value: key for key, value in _CHANNELS.items()}[picture.channels]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, colour, 0, 0, 0)
    return _SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def opaque(picture):
    """The picture without its alpha channel."""
    if picture.channels != 4:
        return picture
    rgb = bytearray()
    for i in range(0, len(picture.pixels), 4):
        rgb += picture.pixels[i:i + 3]
    return Picture(picture.width, picture.height, 3, bytes(rgb))


def crop(picture, left, top, width, height):
    c = picture.channels
    rows = [picture.pixels[((top + y) * picture.width + left) * c:((top + y) * picture.width + left + width) * c]
            for y in range(height)]
    return Picture(width, height, c, b"".join(rows))


def scaled(picture, size):
    """A square picture `size` pixels wide: each pixel the average of the source area it covers."""
    c, scale = picture.channels, picture.width / size
    out = bytearray()
    for y in range(size):
        y0, y1 = int(y * scale), max(int(y * scale) + 1, int((y + 1) * scale))
        for x in range(size):
            x0, x1 = int(x * scale), max(int(x * scale) + 1, int((x + 1) * scale))
            sums = [0] * c
            for sy in range(y0, y1):
                row = sy * picture.width
                for sx in range(x0, x1):
                    i = (row + sx) * c
                    for k in range(c):
                        sums[k] += picture.pixels[i + k]
            count = (y1 - y0) * (x1 - x0)
            out += bytes(round(s / count) for s in sums)
    return Picture(size, size, c, bytes(out))
