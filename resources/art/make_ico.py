#!/usr/bin/env python3
"""Assembles a Windows .ico file from square RGBA images.  Python standard library only.

Usage: make_ico.py OUT.ico IMAGE[:4] ...

Each IMAGE is an 8-bit RGBA PNG (as rsvg-convert and ImageMagick write them, colour type 6, not interlaced).
Images up to 128 pixels become 32-bit DIB entries (colour with alpha and an AND mask); larger ones are stored as PNG.
IMAGE:4 makes a 4-bit entry in the 16 standard Windows colours: a pixel is transparent (AND mask bit set) when its
alpha is below 128, and every other pixel takes the nearest of the 16 colours (draw it in those colours, without
anti-aliasing, for a clean result).  The output depends only on the input pixels.
"""

import struct
import sys
import zlib

VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (255, 255, 255),
]


def read_png_rgba(path):
    """Returns (width, height, rows) with rows a list of bytearrays of RGBA pixels."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make_ico: %s is not a PNG" % path)
    pos, idat, header = 8, [], None
    palette, trns = None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"PLTE":
            palette = chunk
        elif kind == b"tRNS":
            trns = chunk
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or interlace or ctype not in (2, 3, 6):
        sys.exit("make_ico: %s: only 8-bit RGB, RGBA or palette PNGs without interlace are read" % path)
    step = {2: 3, 3: 1, 6: 4}[ctype]
    stride = width * step
    raw = zlib.decompress(b"".join(idat))
    rows, prior = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b = prior[i]
            c = prior[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prior = row
        if ctype == 6:
            rows.append(row)
        elif ctype == 2:
            rows.append(bytearray(b for i in range(width) for b in (*row[3 * i:3 * i + 3], 255)))
        else:
            out = bytearray()
            for idx in row:
                out += palette[3 * idx:3 * idx + 3]
                out.append(trns[idx] if trns is not None and idx < len(trns) else 255)
            rows.append(out)
    return width, height, rows


def and_mask(width, height, rows, limit):
    """1-bit AND mask, bottom-up, rows padded to 32 bits: bit set where the pixel is transparent."""
    row_bytes = ((width + 31) // 32) * 4
    out = bytearray()
    for y in range(height - 1, -1, -1):
        bits = bytearray(row_bytes)
        for x in range(width):
            if rows[y][4 * x + 3] < limit:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return out


def dib32(width, height, rows):
    head = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        r = rows[y]
        for x in range(width):
            pixels += bytes((r[4 * x + 2], r[4 * x + 1], r[4 * x], r[4 * x + 3]))
    return head + pixels + and_mask(width, height, rows, 1)


def dib4(width, height, rows):
    head = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, 0, 0, 0, 16, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    row_bytes = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        r = rows[y]
        line = bytearray(row_bytes)
        for x in range(width):
            if r[4 * x + 3] < 128:
                idx = 0
            else:
                rgb = (r[4 * x], r[4 * x + 1], r[4 * x + 2])
                idx = min(range(16), key=lambda i: (sum((a - b) ** 2 for a, b in zip(rgb, VGA16[i])), i))
            line[x // 2] |= idx << (4 if x % 2 == 0 else 0)
        pixels += line
    return head + pal + pixels + and_mask(width, height, rows, 128)


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    entries = []
    for arg in argv[2:]:
        path, four = (arg[:-2], True) if arg.endswith(":4") else (arg, False)
        width, height, rows = read_png_rgba(path)
        if width != height or width > 256:
            sys.exit("make_ico: %s must be square and at most 256 pixels" % path)
        if four:
            body, bits, colours = dib4(width, height, rows), 4, 16
        elif width > 128:
            body, bits, colours = png(width, height, rows), 32, 0
        else:
            body, bits, colours = dib32(width, height, rows), 32, 0
        entries.append((width, colours, bits, body))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for width, colours, bits, body in entries:
        out += struct.pack("<BBBBHHII", width % 256, width % 256, colours, 0, 1, bits, len(body), offset)
        offset += len(body)
    out += b"".join(e[3] for e in entries)
    with open(argv[1], "wb") as fh:
        fh.write(out)


if __name__ == "__main__":
    main(sys.argv)
