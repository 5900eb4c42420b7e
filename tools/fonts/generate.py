#!/usr/bin/env python3
"""Builds assets/fonts/: the two bitmap fonts (.fnt + page PNG), the bundled TrueType fonts and their licences.

Run from anywhere: /usr/bin/python3 tools/fonts/generate.py
Needs the Debian packages python3-pil, fonts-dejavu-core and fonts-wqy-microhei.
Output is byte for byte the same on every run with the same PIL/FreeType.
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "fonts")

DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu/"
DEJAVU_SANS = DEJAVU_DIR + "DejaVuSans.ttf"
DEJAVU_BOLD = DEJAVU_DIR + "DejaVuSans-Bold.ttf"
DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
# Droid Sans Fallback alone has no Latin glyphs; WenQuanYi Micro Hei is Droid Sans
# Fallback merged with Droid Sans, so one face covers both scripts.
CJK_TTC = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
APACHE_LICENSE = "/usr/share/common-licenses/Apache-2.0"

# Printable ASCII, Latin-1 and the typographic punctuation English texts tend to use.
EXTRA_CODES = [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122]
CODES = list(range(32, 127)) + list(range(160, 256)) + EXTRA_CODES

# Bitmap fonts: (file stem, face name, source, pixel size, outline px, shadow px).
BITMAP_FONTS = [
    ("boundsTestFont", "DejaVu Sans Bold", DEJAVU_BOLD, 32, 3, 2),
    ("arial-unicode-26", "DejaVu Sans", DEJAVU_SANS, 26, 0, 0),
]
FILL = (255, 255, 255, 255)
OUTLINE = (28, 18, 10, 255)
SHADOW = (0, 0, 0, 150)
PAGE_WIDTH = 512
GAP = 2  # empty pixels between packed glyphs, so filtering never bleeds a neighbour in


def render_glyph(font, ch, outline, shadow):
    """Returns (image, xoffset, yoffset) with offsets relative to the pen position at line top."""
    pad = outline + shadow
    left, top, right, bottom = font.getbbox(ch, anchor="la", stroke_width=outline)
    if right <= left or bottom <= top:
        return None, 0, 0
    w = right - left + shadow
    h = bottom - top + shadow
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if shadow:
        layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((-left + shadow, -top + shadow), ch, font=font, anchor="la",
                                   fill=SHADOW, stroke_width=outline, stroke_fill=SHADOW)
        img = Image.alpha_composite(img, layer)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(layer).text((-left, -top), ch, font=font, anchor="la", fill=FILL,
                               stroke_width=outline, stroke_fill=OUTLINE if outline else FILL)
    img = Image.alpha_composite(img, layer)
    bbox = img.getbbox()
    if bbox is None:
        return None, 0, 0
    img = img.crop(bbox)
    return img, left + bbox[0], top + bbox[1] + pad


def pack(glyphs):
    """Shelf-packs glyph images (tallest first); returns {code: (x, y)} and the page height."""
    order = sorted(glyphs, key=lambda c: (-glyphs[c].size[1], c))
    places = {}
    x, y, shelf = GAP, GAP, 0
    for code in order:
        w, h = glyphs[code].size
        if x + w + GAP > PAGE_WIDTH:
            x, y, shelf = GAP, y + shelf + GAP, 0
        places[code] = (x, y)
        x += w + GAP
        shelf = max(shelf, h)
    height = 64
    while height < y + shelf + GAP:
        height *= 2
    return places, height


def kerning_pairs(font, codes):
    """Pairs among ASCII letters and punctuation whose shaped width differs from the sum of advances."""
    pairs = []
    ascii_codes = [c for c in codes if 33 <= c < 127]
    adv = {c: font.getlength(chr(c)) for c in ascii_codes}
    for a in ascii_codes:
        for b in ascii_codes:
            amount = round(font.getlength(chr(a) + chr(b)) - adv[a] - adv[b])
            if amount:
                pairs.append((a, b, amount))
    return pairs


def build_bitmap_font(stem, face, source, size, outline, shadow):
    font = ImageFont.truetype(source, size)
    ascent, descent = font.getmetrics()
    pad = outline + shadow
    glyphs, info = {}, {}
    for code in CODES:
        img, xoff, yoff = render_glyph(font, chr(code), outline, shadow)
        advance = round(font.getlength(chr(code))) + outline
        info[code] = (xoff, yoff, advance)
        if img is not None:
            glyphs[code] = img
    places, height = pack(glyphs)
    page = Image.new("RGBA", (PAGE_WIDTH, height), (0, 0, 0, 0))
    for code, img in glyphs.items():
        page.paste(img, places[code])
    png_name = stem + ".png"
    page.save(os.path.join(OUT, png_name), optimize=True)

    line_height = ascent + descent + 2 * pad
    lines = [
        f'info face="{face}" size={size} bold={1 if "Bold" in face else 0} italic=0 charset="" '
        f"unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1",
        f"common lineHeight={line_height} base={ascent + pad} scaleW={PAGE_WIDTH} scaleH={height} "
        f"pages=1 packed=0",
        f'page id=0 file="{png_name}"',
        f"chars count={len(CODES)}",
    ]
    for code in CODES:
        xoff, yoff, advance = info[code]
        if code in glyphs:
            x, y = places[code]
            w, h = glyphs[code].size
        else:
            x = y = w = h = xoff = yoff = 0
        lines.append(f"char id={code} x={x} y={y} width={w} height={h} xoffset={xoff} "
                     f"yoffset={yoff} xadvance={advance} page=0 chnl=15")
    kerns = kerning_pairs(font, CODES)
    if kerns:
        lines.append(f"kernings count={len(kerns)}")
        lines += [f"kerning first={a} second={b} amount={n}" for a, b, n in kerns]
    with open(os.path.join(OUT, stem + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return len(glyphs), len(kerns), (PAGE_WIDTH, height)


def ttc_face_to_ttf(ttc_path, index):
    """Copies one face of a TrueType collection into a standalone sfnt, tables 4-byte aligned."""
    data = open(ttc_path, "rb").read()
    if data[:4] != b"ttcf":
        raise SystemExit(f"{ttc_path}: not a TrueType collection")
    count = struct.unpack(">I", data[8:12])[0]
    if index >= count:
        raise SystemExit(f"{ttc_path}: has {count} faces, no face {index}")
    base = struct.unpack(">I", data[12 + 4 * index:16 + 4 * index])[0]
    sfnt_version, num_tables = struct.unpack(">IH", data[base:base + 6])
    records = []
    for i in range(num_tables):
        tag, checksum, offset, length = struct.unpack(">4sIII", data[base + 12 + 16 * i:base + 28 + 16 * i])
        records.append((tag, checksum, data[offset:offset + length]))
    records.sort(key=lambda r: r[0])
    entry_selector = max(i for i in range(16) if (1 << i) <= num_tables)
    search_range = (1 << entry_selector) * 16
    header = struct.pack(">IHHHH", sfnt_version, num_tables, search_range, entry_selector,
                         num_tables * 16 - search_range)
    offset = len(header) + 16 * num_tables
    directory, body, head_at = b"", b"", None
    for tag, checksum, blob in records:
        if tag == b"head":
            blob = blob[:8] + b"\0\0\0\0" + blob[12:]  # adjustment is recomputed below
            head_at = offset + 8
        directory += struct.pack(">4sIII", tag, checksum, offset, len(blob))
        blob += b"\0" * (-len(blob) % 4)
        body += blob
        offset += len(blob)
    out = bytearray(header + directory + body)
    total = sum(struct.unpack(">%dI" % (len(out) // 4), bytes(out))) & 0xFFFFFFFF
    struct.pack_into(">I", out, head_at, (0xB1B0AFBA - total) & 0xFFFFFFFF)
    return bytes(out)


def has_glyphs(path, text):
    """True when every character of `text` renders differently from the font's missing-glyph box."""
    font = ImageFont.truetype(path, 24)
    missing = bytes(font.getmask("\ue000"))
    return all(bytes(font.getmask(ch)) != missing for ch in text)


def dejavu_licence():
    text = open(DEJAVU_COPYRIGHT, encoding="utf-8").read()
    start = text.index("Files: *")
    end = text.index("Files: debian/*")
    return ("DejaVuSans.ttf, DejaVuSans-Bold.ttf and the bitmap fonts boundsTestFont and\n"
            "arial-unicode-26 (rendered from them) are DejaVu fonts, from the Debian package\n"
            "fonts-dejavu-core.\n\n" + text[start:end].rstrip() + "\n")


def fz_licence():
    return ("fzFont.ttf is WenQuanYi Micro Hei (face 0 of wqy-microhei.ttc, Debian package\n"
            "fonts-wqy-microhei, version 0.2.0-beta), based on the Droid Sans Fallback and\n"
            "Droid Sans fonts.\n"
            "Copyright 2008-2009 The WenQuanYi Project Board of Trustees, Qianqian Fang, mozbug;\n"
            "Copyright 2006-2008 Google Corporation, Steve Matteson, Ascender Corp.;\n"
            "some CJK punctuation from Ume-Font, Copyright 2003-2004 Electronic Font Open Laboratory,\n"
            "1990-2003 Wada Laboratory, the University of Tokyo.\n"
            "It is dual-licensed (Apache License 2.0 or GPL-3+ with font exception); we use it\n"
            "under the Apache License, Version 2.0, whose text follows.\n\n"
            + open(APACHE_LICENSE, encoding="utf-8").read())


def main():
    os.makedirs(OUT, exist_ok=True)
    for stem, face, source, size, outline, shadow in BITMAP_FONTS:
        n, k, dims = build_bitmap_font(stem, face, source, size, outline, shadow)
        print(f"fonts: {stem}.fnt {n} glyphs, {k} kerning pairs, page {dims[0]}x{dims[1]}", file=sys.stderr)

    for name, src in (("DejaVuSans.ttf", DEJAVU_SANS), ("DejaVuSans-Bold.ttf", DEJAVU_BOLD)):
        with open(src, "rb") as f, open(os.path.join(OUT, name), "wb") as g:
            g.write(f.read())
    with open(os.path.join(OUT, "DejaVu.LICENSE.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(dejavu_licence())

    fz_path = os.path.join(OUT, "fzFont.ttf")
    with open(fz_path, "wb") as f:
        f.write(ttc_face_to_ttf(CJK_TTC, 0))
    with open(os.path.join(OUT, "fzFont.LICENSE.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(fz_licence())
    for sample in ("Serpent Legion 0123456789", "贪吃蛇军团，英雄的王国"):
        if not has_glyphs(fz_path, sample.replace(" ", "")):
            raise SystemExit(f"fonts: fzFont.ttf lacks glyphs for {sample!r}")

    with open(os.path.join(OUT, "system-fonts.txt"), "w", encoding="utf-8", newline="\n") as f:
        # One name=path per line, paths relative to assets/; the engine reads no comments here.
        f.write("Arial=fonts/DejaVuSans.ttf\n"
                "ahronbd=fonts/DejaVuSans-Bold.ttf\n"
                "default=fonts/DejaVuSans.ttf\n")


if __name__ == "__main__":
    main()
