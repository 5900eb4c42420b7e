"""The list of generated files and how each is written.

Drawing modules register one entry per asset path (relative to assets/); the
generator runs them and writes the results. Encoding is deterministic: no
metadata chunks, fixed compression, a fixed quantiser, and invisible pixels
cleared so that their colour never depends on drawing order.

A picture bigger than any supported window draws it (the whole design area
shown fullscreen on a 1080-line screen, DRAWN_LIMIT) is written reduced to
that size, with its own size kept in a "logical-size" text chunk: the game
lays it out by that size and draws the pixels the file has.
"""

import io
import math

import numpy as np
from PIL import Image
from PIL.PngImagePlugin import PngInfo

# The design area (480 x 853 units) fullscreen on a 1920 x 1080 screen, in pixels.
DRAWN_LIMIT = (608, 1080)

ENTRIES = {}


class Entry:
    def __init__(self, path, fn, args, kind, quant):
        self.path, self.fn, self.args, self.kind, self.quant = path, fn, args, kind, quant


def register(path, fn, *args, quant=True):
    """A PNG produced by fn(*args) -> PIL.Image. quant=False keeps full RGBA."""
    if path in ENTRIES:
        raise ValueError("asset registered twice: " + path)
    ENTRIES[path] = Entry(path, fn, args, "png", quant)


def register_bytes(path, fn, *args):
    """Any other file: fn(*args) -> bytes."""
    if path in ENTRIES:
        raise ValueError("asset registered twice: " + path)
    ENTRIES[path] = Entry(path, fn, args, "bytes", False)


def asset(path, quant=True):
    def deco(fn):
        register(path, fn, quant=quant)
        return fn
    return deco


def drawn_size(w, h, limit=DRAWN_LIMIT):
    """The size a w x h picture is written at: reduced only when it is bigger
    than the limit in both directions (the rule the game's texture cache holds
    pictures by), so a picture drawn across the whole area either way keeps
    every pixel it can show."""
    s = max(limit[0] / w, limit[1] / h)
    if s >= 1:
        return w, h
    return max(1, math.ceil(w * s)), max(1, math.ceil(h * s))


def encode_png(img, quant=True):
    img = img.convert("RGBA")
    logical = img.size
    drawn = drawn_size(*logical)
    info = None
    if drawn != logical:
        # Colours weighted by alpha while averaging, so no dark fringe.
        img = img.convert("RGBa").resize(drawn, Image.LANCZOS).convert("RGBA")
        info = PngInfo()
        info.add_text("logical-size", "%dx%d" % logical)
    arr = np.asarray(img).copy()
    arr[arr[..., 3] == 0, :3] = 0
    opaque = bool(arr[..., 3].min() == 255)
    img = Image.fromarray(arr, "RGBA")
    if quant:
        q = img.quantize(256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
        if opaque:
            q.info.pop("transparency", None)
        out = q
    else:
        out = img.convert("RGB") if opaque else img
    buf = io.BytesIO()
    out.save(buf, "PNG", optimize=True, pnginfo=info)
    return buf.getvalue()


def build(path):
    e = ENTRIES[path]
    if e.kind == "png":
        return encode_png(e.fn(*e.args), e.quant)
    return e.fn(*e.args)
