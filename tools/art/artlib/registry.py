"""The list of generated files and how each is written.

Drawing modules register one entry per asset path (relative to assets/); the
generator runs them and writes the results. Encoding is deterministic: no
metadata chunks, fixed compression, a fixed quantiser, and invisible pixels
cleared so that their colour never depends on drawing order.
"""

import io

import numpy as np
from PIL import Image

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


def encode_png(img, quant=True):
    img = img.convert("RGBA")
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
    out.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def build(path):
    e = ENTRIES[path]
    if e.kind == "png":
        return encode_png(e.fn(*e.args), e.quant)
    return e.fn(*e.args)
