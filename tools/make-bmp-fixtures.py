#!/usr/bin/env python3
"""Writes the BMP variants that the loader tests read, into tests/data/bmp/ (or the folder given).

Each small picture (13 x 7: an odd width, so that every depth pads its rows) is saved by ImageMagick as a
plain 24-bit file, its reference, and in the variants below. A few variants ImageMagick does not write
(top-down rows, 16-bit files without masks) are rebuilt here from one it does. Every file is checked for
the header it is meant to have. Run once after changing this script; the files are committed, so the tests
need no ImageMagick.

    tools/make-bmp-fixtures.py [folder]
"""
import os
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 13, 7



def widen(value, bits):
    """A channel of `bits` bits widened to 8 by repeating its bits, as the loader does."""
    wide = value << (8 - bits)
    filled = bits
    while filled < 8:
        wide |= wide >> filled
        filled *= 2
    return wide & 0xFF


def exact_values(scratch):
    """The 8-bit values that ImageMagick's 5-6-5 and 5-5-5 files both keep exactly: for red and blue (5
    bits in each) and for green (6 bits, then 5). Measured on a strip of all 256 greys rather than
    assumed, since its rounding is its own."""
    strip = os.path.join(scratch, "strip.ppm")
    with open(strip, "w") as out:
        out.write("P3\n256 1\n255\n" + " ".join(f"{v} {v} {v}" for v in range(256)) + "\n")
    red, green = set(range(256)), set(range(256))
    for subtype, green_bits in (("RGB565", 6), ("RGB555", 5)):
        data = convert(strip, ["-define", f"bmp:subtype={subtype}"], "BMP:" + os.path.join(scratch, "s.bmp"))
        offset = struct.unpack_from("<I", data, 10)[0]
        pixels = struct.unpack_from("<256H", data, offset)
        red &= {v for v, p in enumerate(pixels) if widen(p >> (5 + green_bits), 5) == v}
        green &= {v for v, p in enumerate(pixels) if widen((p >> 5) & ((1 << green_bits) - 1), green_bits) == v}
    return sorted(red), sorted(green)


def picture(colour_at):
    return [[colour_at(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]


def palette_colour(i):
    return ((i * 53 + 17) % 256, (i * 97 + 41) % 256, (i * 29 + 200) % 256)


def pictures(red, green):
    return {
        # Black and white, and two other colours: one-bit files.
        "bw": picture(lambda x, y: (255, 255, 255) if (x * x + 3 * y) % 5 < 2 else (0, 0, 0)),
        "duo": picture(lambda x, y: (200, 30, 0) if (x * x + 3 * y) % 5 < 2 else (0, 60, 220)),
        # Sixteen colours: four-bit files.
        "sixteen": picture(lambda x, y: palette_colour((x + 2 * y) % 16)),
        # Forty colours in runs of three: eight-bit and run-length files.
        "many": picture(lambda x, y: palette_colour(16 + (x // 3 + 5 * y) % 40)),
        # Direct colours for 16, 24 and 32 bits, of values that the 16-bit files hold exactly.
        "direct": picture(lambda x, y: (red[(3 * x + y) % len(red)], green[(x + 2 * y) % len(green)],
                                        red[(7 * x + 5 * y) % len(red)])),
    }


BI_RGB, BI_RLE8, BI_BITFIELDS = 0, 1, 3

# name: (picture, ImageMagick arguments before the output, output prefix, rebuild step or None,
#        expected header size, bits, compression, top-down)
VARIANTS = {
    "bw-bmp3-1": ("bw", ["-type", "Palette"], "BMP3:", None, 40, 1, BI_RGB, False),
    "bw-bmp2-1": ("bw", ["-type", "Palette"], "BMP2:", None, 12, 1, BI_RGB, False),
    "bw-bmp3-1-topdown": ("bw", ["-type", "Palette"], "BMP3:", "topdown", 40, 1, BI_RGB, True),
    "duo-bmp3-1": ("duo", ["-type", "Palette"], "BMP3:", None, 40, 1, BI_RGB, False),
    "duo-bmp2-1": ("duo", ["-type", "Palette"], "BMP2:", None, 12, 1, BI_RGB, False),
    "sixteen-bmp3-4": ("sixteen", ["-type", "Palette"], "BMP3:", None, 40, 4, BI_RGB, False),
    "sixteen-bmp2-4": ("sixteen", ["-type", "Palette"], "BMP2:", None, 12, 4, BI_RGB, False),
    "sixteen-bmp5-4": ("sixteen", ["-type", "Palette"], "BMP:", None, 124, 4, BI_RGB, False),
    "sixteen-bmp3-4-topdown": ("sixteen", ["-type", "Palette"], "BMP3:", "topdown", 40, 4, BI_RGB, True),
    "many-bmp3-8": ("many", ["-type", "Palette"], "BMP3:", None, 40, 8, BI_RGB, False),
    "many-bmp2-8": ("many", ["-type", "Palette"], "BMP2:", None, 12, 8, BI_RGB, False),
    "many-bmp5-8": ("many", ["-type", "Palette"], "BMP:", None, 124, 8, BI_RGB, False),
    "many-bmp3-8-topdown": ("many", ["-type", "Palette"], "BMP3:", "topdown", 40, 8, BI_RGB, True),
    "many-bmp3-rle8": ("many", ["-type", "Palette", "-compress", "RLE"], "BMP3:", None, 40, 8, BI_RLE8, False),
    "many-bmp5-rle8": ("many", ["-type", "Palette", "-compress", "RLE"], "BMP:", None, 124, 8, BI_RLE8, False),
    "direct-bmp2-24": ("direct", ["-type", "TrueColor"], "BMP2:", None, 12, 24, BI_RGB, False),
    "direct-bmp5-24": ("direct", ["-type", "TrueColor"], "BMP:", None, 124, 24, BI_RGB, False),
    "direct-bmp3-24-topdown": ("direct", ["-type", "TrueColor"], "BMP3:", "topdown", 40, 24, BI_RGB, True),
    "direct-bmp3-32": ("direct", ["-alpha", "on", "-define", "bmp3:alpha=true"], "BMP3:", None, 40, 32, BI_RGB,
                       False),
    "direct-bmp3-32-topdown": ("direct", ["-alpha", "on", "-define", "bmp3:alpha=true"], "BMP3:", "topdown", 40,
                               32, BI_RGB, True),
    "direct-bmp5-32": ("direct", ["-alpha", "on"], "BMP:", None, 124, 32, BI_BITFIELDS, False),
    "direct-bmp5-565": ("direct", ["-define", "bmp:subtype=RGB565"], "BMP:", None, 124, 16, BI_BITFIELDS, False),
    "direct-bmp5-555": ("direct", ["-define", "bmp:subtype=RGB555"], "BMP:", None, 124, 16, BI_BITFIELDS, False),
    "direct-bmp5-1555": ("direct", ["-alpha", "on", "-define", "bmp:subtype=ARGB1555"], "BMP:", None, 124, 16,
                         BI_BITFIELDS, False),
    "direct-bmp3-555": ("direct", ["-define", "bmp:subtype=RGB555"], "BMP:", "plain16", 40, 16, BI_RGB, False),
    "direct-bmp3-555-topdown": ("direct", ["-define", "bmp:subtype=RGB555"], "BMP:", "plain16-topdown", 40, 16,
                                BI_RGB, True),
}


def write_ppm(path, pixels):
    with open(path, "w") as out:
        out.write(f"P3\n{WIDTH} {HEIGHT}\n255\n")
        for row in pixels:
            out.write(" ".join(f"{r} {g} {b}" for r, g, b in row) + "\n")


def convert(source, arguments, target):
    # ImageMagick run-length codes 8-bit files unless told otherwise.
    if "-compress" not in arguments:
        arguments = [*arguments, "-compress", "None"]
    subprocess.run(["convert", source, *arguments, target], check=True)
    with open(target.split(":", 1)[1], "rb") as f:
        return f.read()


def info_fields(data):
    """Header size, width, stored height, bits, compression, pixel offset."""
    size = struct.unpack_from("<I", data, 14)[0]
    offset = struct.unpack_from("<I", data, 10)[0]
    if size == 12:
        width, height, _, bits = struct.unpack_from("<HHHH", data, 18)
        return size, width, height, bits, BI_RGB, offset
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    return size, width, height, bits, compression, offset


def stride(bits):
    return (WIDTH * bits + 31) // 32 * 4


def rows_of(data):
    _, _, _, bits, _, offset = info_fields(data)
    return [data[offset + i * stride(bits):offset + (i + 1) * stride(bits)] for i in range(HEIGHT)]


def top_down(data):
    """The same 40-byte-header file with its rows stored top row first and a negative height."""
    size, _, height, bits, _, offset = info_fields(data)
    assert size == 40 and height > 0
    out = bytearray(data[:offset]) + b"".join(reversed(rows_of(data)))
    struct.pack_into("<i", out, 22, -height)
    return bytes(out)


def plain16(data):
    """A 16-bit 5-5-5 file with a 40-byte header and no masks (BI_RGB), from a bit-field one."""
    _, _, _, bits, _, _ = info_fields(data)
    assert bits == 16
    pixels = b"".join(rows_of(data))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 16, BI_RGB, len(pixels), 2835, 2835, 0, 0)
    return header + pixels


REBUILD = {
    None: lambda data: data,
    "topdown": top_down,
    "plain16": plain16,
    "plain16-topdown": lambda data: top_down(plain16(data)),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "data", "bmp")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        red, green = exact_values(scratch)
        assert len(red) >= 8 and len(green) >= 4 and {0, 255} <= set(red) & set(green), (red, green)
        for name, pixels in pictures(red, green).items():
            source = os.path.join(scratch, name + ".ppm")
            write_ppm(source, pixels)
            reference = convert(source, ["-type", "TrueColor"], "BMP3:" + os.path.join(scratch, "ref.bmp"))
            assert info_fields(reference)[:5] == (40, WIDTH, HEIGHT, 24, BI_RGB), name
            with open(os.path.join(folder, name + "-ref24.bmp"), "wb") as f:
                f.write(reference)
        for name, (pic, arguments, prefix, rebuild, size, bits, compression, down) in VARIANTS.items():
            source = os.path.join(scratch, pic + ".ppm")
            data = REBUILD[rebuild](convert(source, arguments, prefix + os.path.join(scratch, "out.bmp")))
            fields = info_fields(data)
            expected = (size, WIDTH, -HEIGHT if down else HEIGHT, bits, compression)
            assert fields[:5] == expected, f"{name}: {fields[:5]}, expected {expected}"
            with open(os.path.join(folder, name + ".bmp"), "wb") as f:
                f.write(data)
    print(f"{len(VARIANTS)} variants and their references in {folder}")
    print(f"16-bit red and blue values: {red}\n16-bit green values: {green}")


if __name__ == "__main__":
    main()
