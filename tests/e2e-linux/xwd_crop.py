#!/usr/bin/env python3
"""Cuts a rectangle out of an xwd dump of a 24-bit screen (32 bits a pixel) and writes it as a binary PPM.

ImageMagick refuses pictures wider than 16384 pixels by its security policy, so the tests of wider screens
dump the root window with xwd and cut the part they look at with this.

    xwd -root -silent | xwd_crop.py WxH+X+Y out.ppm
"""
import struct
import sys


def main():
    geometry, out = sys.argv[1], sys.argv[2]
    size, x, y = geometry.split("+")[0], int(geometry.split("+")[1]), int(geometry.split("+")[2])
    w, h = (int(n) for n in size.split("x"))
    data = sys.stdin.buffer.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    width, height, byte_order, ncolors = fields[4], fields[5], fields[7], fields[19]
    red_mask = fields[14]
    if bits_per_pixel != 32 or x + w > width or y + h > height:
        sys.exit("xwd_crop: not a 32-bit dump holding %s (%dx%d, %d bits)" % (geometry, width, height,
                                                                              bits_per_pixel))
    start = header_size + ncolors * 12
    # Least significant byte first: blue, green, red, unused where red has the high byte.
    order = (2, 1, 0) if (byte_order == 0) == (red_mask == 0xFF0000) else (1, 2, 3)
    pixels = bytearray()
    for row in range(y, y + h):
        line = data[start + row * bytes_per_line + x * 4:start + row * bytes_per_line + (x + w) * 4]
        rgb = bytearray(w * 3)
        for channel, source in enumerate(order):
            rgb[channel::3] = line[source::4]
        pixels += rgb
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(pixels)


main()
