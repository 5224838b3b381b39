#!/usr/bin/env python3
"""Checks the sprite sheets of the Quillow asset folder.  Python 3 standard library only.

Usage: check-sprites.py [--listed FILES] FOLDER [SCALE ...]

FOLDER holds the eight sheets (normally resources/bitmaps/zelvosoftware/quillow); each SCALE names a
sub-folder FOLDER/SCALE with the same eight drawn for a display scaled to SCALE percent.  FILES is the
build's comma-separated list of the folder's files, relative to it ("logo.bmp,...,150/logo.bmp,...").

For each sheet of every set it checks:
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
For each sheet of a scaled set, also:
  - its size is exactly SCALE percent of the size of the 100 % sheet of that name;
  - it is the same drawing: scaled down, its opaque pixels lie where those of the 100 % sheet lie (but
    for its edges);
  - it is drawn anew at its size, not the 100 % sheet with its pixels enlarged.
With --listed: the list names every sheet of every set and nothing else.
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
# A scaled sheet against the 100 % sheet of its name, as shares of the pixels opaque in either: at most
# this many are opaque in one and transparent in the other (edges fall differently at another size) ...
SCALED_MOST_SHAPE_MISMATCH = 0.10
# ... and at least this many differ in colour from the enlarged pixels (a new drawing has new edges and
# shading everywhere; enlarged pixels differ nowhere).
SCALED_LEAST_REDRAWN = 0.10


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


def check_sheet(folder, name, label, cols, rows, edge, faults):
    """Checks one sheet on its own; returns (width, height, pixels, cells), or None when it is unusable.

    label names the sheet in faults (its path relative to the asset folder)."""
    path = os.path.join(folder, name)
    listing = os.listdir(folder)
    if name not in listing:
        other = [n for n in listing if n.lower() == name]
        faults.append("%s: missing%s" % (label, " (found as %r; the name must be lower case)" % other[0]
                                           if other else ""))
        return None
    try:
        width, height, px = read_bmp(path)
    except Fault as e:
        faults.append("%s: %s" % (label, e))
        return None
    name = label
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
    return width, height, px, cells


def check_set(folder, prefix, faults):
    """Checks the eight sheets of one folder, each on its own and the walkers together.

    prefix goes before each name in faults ("" or "150/"); returns {name: check_sheet's result}."""
    sheets = {}
    if not os.path.isdir(folder):
        faults.append("%s: no such folder" % (prefix.rstrip("/") or folder))
        return sheets
    for name, (cols, rows, edge) in SHEETS.items():
        sheets[name] = check_sheet(folder, name, prefix + name, cols, rows, edge, faults)
    for name in ("walkright.bmp", "walkleft.bmp"):
        if sheets.get(name):
            cells = sheets[name][3]
            for a in range(len(cells)):
                for b in range(a + 1, len(cells)):
                    if cells[a] == cells[b]:
                        faults.append("%s%s: walking frames %d and %d are the same" % (prefix, name, a + 1, b + 1))
    if sheets.get("walkright.bmp") and sheets.get("walkleft.bmp") and \
            sheets["walkright.bmp"][2] == sheets["walkleft.bmp"][2]:
        faults.append("%swalkleft.bmp is the same picture as walkright.bmp; it must face left" % prefix)
    return sheets


def compare_scaled(label, base, scaled, scale, faults):
    """Checks a sheet of a scaled set against the 100 % sheet of its name."""
    width, height, base_px = base[0], base[1], base[2]
    if (width * scale) % 100 or (height * scale) % 100:
        faults.append("%s: %d x %d pixels do not scale to whole pixels at %d %%" % (label, width, height, scale))
        return
    want = (width * scale // 100, height * scale // 100)
    if (scaled[0], scaled[1]) != want:
        faults.append("%s: %d x %d pixels, not %d x %d (%d %% of %d x %d)"
                      % (label, scaled[0], scaled[1], want[0], want[1], scale, width, height))
        return
    # Every pixel against the pixel of the 100 % sheet that an enlargement would have put there.
    shown = mismatched = redrawn = 0
    for y, row in enumerate(scaled[2]):
        base_row = base_px[y * 100 // scale]
        for x, p in enumerate(row):
            q = base_row[x * 100 // scale]
            if p != KEY or q != KEY:
                shown += 1
                mismatched += (p == KEY) != (q == KEY)
                redrawn += p != q
    if shown and mismatched > SCALED_MOST_SHAPE_MISMATCH * shown:
        faults.append("%s: %.0f %% of its pixels are opaque where the 100 %% sheet is transparent or the other "
                      "way round; it is not the same drawing" % (label, 100.0 * mismatched / shown))
    elif shown and redrawn < SCALED_LEAST_REDRAWN * shown:
        faults.append("%s: only %.1f %% of its pixels differ from the 100 %% sheet enlarged; it must be drawn "
                      "anew at its size, not enlarged" % (label, 100.0 * redrawn / shown))


def check_listed(listed, scales, faults):
    """Checks that the build's list names exactly the sheets of every set."""
    expected = list(SHEETS) + ["%d/%s" % (scale, name) for scale in scales for name in SHEETS]
    for file in expected:
        if file not in listed:
            faults.append("the build's list of sheets lacks %s" % file)
    for file in listed:
        if file not in expected:
            faults.append("the build's list of sheets names %s, which is no sheet of these sets" % file)


def main(argv):
    args = argv[1:]
    listed = None
    if len(args) >= 2 and args[0] == "--listed":
        listed = [file for file in args[1].split(",") if file]
        args = args[2:]
    if not args or not all(a.isdigit() and int(a) > 100 for a in args[1:]):
        sys.stderr.write(__doc__)
        return 2
    folder, scales = args[0], [int(a) for a in args[1:]]
    if not os.path.isdir(folder):
        print("check-sprites: %s is not a folder" % folder)
        return 1
    faults = []
    base = check_set(folder, "", faults)
    for scale in scales:
        prefix = "%d/" % scale
        scaled = check_set(os.path.join(folder, str(scale)), prefix, faults)
        for name in SHEETS:
            if base.get(name) and scaled.get(name):
                compare_scaled(prefix + name, base[name], scaled[name], scale, faults)
    if listed is not None:
        check_listed(listed, scales, faults)
    if faults:
        for fault in faults:
            print("check-sprites: " + fault)
        print("check-sprites: %d fault(s) in %s" % (len(faults), folder))
        return 1
    print("check-sprites: the sprite sheets in %s are fine (%d sets)" % (folder, 1 + len(scales)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
