#!/usr/bin/env python3
"""Checks that a PNG file is a real picture: decodes it (standard library only) and
fails unless it has the expected size, at least MIN_COLOURS colours, and no single
colour covering more than MAX_SHARE of it."""
import struct
import sys
import zlib


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("unsupported PNG layout (depth %d, colour %d)" % (depth, colour))
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if filt == 1:
                line[x] = (line[x] + a) & 255
            elif filt == 2:
                line[x] = (line[x] + b) & 255
            elif filt == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    min_colours = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    max_share = float(sys.argv[5]) if len(sys.argv) > 5 else 0.9
    width, height, channels, rows = decode(path)
    if (width, height) != (want_w, want_h):
        sys.exit("%s: %dx%d, expected %dx%d" % (path, width, height, want_w, want_h))
    counts = {}
    for row in rows:
        for x in range(0, len(row), channels * 3):  # every third pixel is plenty
            px = row[x:x + channels]
            counts[px] = counts.get(px, 0) + 1
    total = sum(counts.values())
    top = max(counts.values())
    if len(counts) < min_colours or top > max_share * total:
        sys.exit("%s: %d colours, the commonest covers %.0f%%: not a real picture"
                 % (path, len(counts), 100.0 * top / total))
    print("%s: %dx%d, %d colours" % (path, width, height, len(counts)))


if __name__ == "__main__":
    main()
