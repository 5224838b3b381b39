#!/usr/bin/env python3
"""Checks the eight sprite sheets of the Quillow asset folder.  Python 3 standard library only.

Usage: check-sprites.py FOLDER        (normally resources/bitmaps/zelvosoftware/quillow)

For each sheet it checks:
  - the file exists under its exact lower-case name and is an uncompressed 24-bit (BI_RGB) Windows BMP;
  - the sheet's grid divides its width and height;
  - it has transparent pixels, which are exactly the key colour (0, 255, 0);
  - no "nearly key" pixel (a green-dominant colour such as (0..60, 200..255, 0..60) that is not the key itself)
    lies next to a key pixel: that would be an anti-aliasing fringe, drawn as a green rim on the screen;
  - every cell has opaque pixels, except cell 1 of a pop-up sheet, which stays on the screen between events and
    must be nearly empty (at most 3 % opaque);
  - no cell touches a border of its cell with opaque pixels, except the edge a pop-up figure comes out of (a figure
    cut off in the middle of the screen);
  - the four walking frames differ from each other, and the left walker is not the right walker's copy.
Exit status 0 when all is well, 1 with one line per fault otherwise, 2 on wrong usage.
"""

import os
import struct
import sys

KEY = (0, 255, 0)

# file name: (columns, rows, the cell edge its figure comes out of, or None)
SHEETS = {
    "logo.bmp": (1, 1, None),
    "walkright.bmp": (4, 1, None),
    "walkleft.bmp": (4, 1, None),
    "popbottom.bmp": (5, 1, "bottom"),
    "poptop.bmp": (5, 1, "top"),
    "popleft.bmp": (1, 5, "left"),
    "popright.bmp": (1, 5, "right"),
    "clover.bmp": (1, 1, None),
}

RESTING_CELL_MOST_OPAQUE = 0.03


class Fault(Exception):
    pass


def read_bmp(path):
    """Reads a 24-bit BI_RGB BMP; returns (width, height, pixels) with pixels[y][x] = (r, g, b), row 0 on top."""
    with open(path, "rb") as fh:
        data = fh.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise Fault("not a BMP file (no 'BM' signature)")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size = struct.unpack_from("<I", data, 14)[0]
    if header_size < 40:
        raise Fault("has an old OS/2 header of %d bytes, not a Windows BITMAPINFOHEADER" % header_size)
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if planes != 1:
        raise Fault("has %d planes, not 1" % planes)
    if bits != 24:
        raise Fault("has %d bits per pixel, not 24" % bits)
    if compression != 0:
        raise Fault("has compression %d, not BI_RGB (0)" % compression)
    if width <= 0 or height == 0:
        raise Fault("has the size %d x %d" % (width, height))
    top_down = height < 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    if offset + stride * height > len(data):
        raise Fault("is cut short: %d bytes for %d x %d pixels from offset %d" % (len(data), width, height, offset))
    pixels = []
    for row in range(height):
        y = row if top_down else height - 1 - row
        at = offset + y * stride
        line = data[at:at + width * 3]
        pixels.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, width * 3, 3)])
    return width, height, pixels


def nearly_key(rgb):
    r, g, b = rgb
    return rgb != KEY and r <= 60 and b <= 60 and g >= 200


def check_sheet(folder, name, cols, rows, edge, faults):
    path = os.path.join(folder, name)
    listing = os.listdir(folder)
    if name not in listing:
        other = [n for n in listing if n.lower() == name]
        faults.append("%s: missing%s" % (name, " (found as %r; the name must be lower case)" % other[0]
                                          if other else ""))
        return None
    try:
        width, height, px = read_bmp(path)
    except Fault as e:
        faults.append("%s: %s" % (name, e))
        return None
    if width % cols or height % rows:
        faults.append("%s: %d x %d pixels do not divide into a %d x %d grid" % (name, width, height, cols, rows))
        return None
    cw, ch = width // cols, height // rows

    keys = sum(row.count(KEY) for row in px)
    if keys == 0:
        faults.append("%s: has no transparent (0, 255, 0) pixels" % name)
    fringe = []
    for y in range(height):
        for x in range(width):
            if nearly_key(px[y][x]):
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < width and 0 <= ny < height and px[ny][nx] == KEY:
                        fringe.append((x, y))
                        break
    if fringe:
        x, y = fringe[0]
        faults.append("%s: %d nearly-key pixels next to transparent ones (a green fringe), the first %s at (%d, %d)"
                      % (name, len(fringe), px[y][x], x, y))

    cells = []
    for n in range(cols * rows):
        x0, y0 = (n % cols) * cw, (n // cols) * ch
        cell = [px[y][x0:x0 + cw] for y in range(y0, y0 + ch)]
        cells.append(cell)
        opaque = sum(1 for row in cell for p in row if p != KEY)
        share = opaque / float(cw * ch)
        if edge and n == 0:
            if share > RESTING_CELL_MOST_OPAQUE:
                faults.append("%s: resting cell 1 is %.1f %% opaque; it stays on the screen between events and may "
                              "show at most %d %%" % (name, 100 * share, 100 * RESTING_CELL_MOST_OPAQUE))
        elif opaque == 0:
            faults.append("%s: cell %d is empty" % (name, n + 1))
        borders = {
            "top": cell[0], "bottom": cell[-1],
            "left": [row[0] for row in cell], "right": [row[-1] for row in cell],
        }
        for side, line in sorted(borders.items()):
            if side != edge and any(p != KEY for p in line):
                faults.append("%s: cell %d has opaque pixels on its %s border; the picture is cut off there"
                              % (name, n + 1, side))
    return cells


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    if not os.path.isdir(folder):
        print("check-sprites: %s is not a folder" % folder)
        return 1
    faults = []
    sheets = {}
    for name, (cols, rows, edge) in SHEETS.items():
        sheets[name] = check_sheet(folder, name, cols, rows, edge, faults)
    for name in ("walkright.bmp", "walkleft.bmp"):
        cells = sheets.get(name)
        if cells:
            for a in range(len(cells)):
                for b in range(a + 1, len(cells)):
                    if cells[a] == cells[b]:
                        faults.append("%s: walking frames %d and %d are the same" % (name, a + 1, b + 1))
    if sheets.get("walkright.bmp") and sheets.get("walkleft.bmp") and \
            sheets["walkright.bmp"] == sheets["walkleft.bmp"]:
        faults.append("walkleft.bmp is the same picture as walkright.bmp; it must face left")
    if faults:
        for fault in faults:
            print("check-sprites: " + fault)
        print("check-sprites: %d fault(s) in %s" % (len(faults), folder))
        return 1
    print("check-sprites: the eight sprite sheets in %s are fine" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
