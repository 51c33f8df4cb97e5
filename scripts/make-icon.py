#!/usr/bin/env python3
"""Draws the program's icon, a glider of five discs, and writes it as app/cellarion.ico.

The icon is one 32 x 32 image in 16 colours (4 bits per pixel, the standard 16-colour palette)
with a 1-bit transparency mask, as an .ico file: the 6-byte header, one 16-byte directory entry
and the 744-byte image (BITMAPINFOHEADER, palette, colour bits, mask bits).

The glider stands on a 3 x 3 grid: one disc at the top centre, one at the middle left, three in
the bottom row. Each disc is white with a black outline; every other pixel is transparent.

Usage: scripts/make-icon.py [output.ico]
"""

import pathlib
import struct
import sys

SIZE = 32
GRID = [
    ".X.",
    "X..",
    "XXX",
]
# Grid cells of 10 pixels with a 1-pixel margin round the grid, so that each disc centre falls on
# a pixel corner and every disc is symmetric. A disc is 8 pixels across, which leaves 2 pixels
# between neighbouring discs.
CELL = 10
MARGIN = 1
OUTER_RADIUS = 4.45  # the disc with its outline, in pixels
INNER_RADIUS = 3.3  # the white fill; the ring between the two radii is the outline

BLACK = 0
WHITE = 15
# The standard 16-colour palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def disc_centres():
    """The centres of the grid cells that hold a disc, in pixel coordinates."""
    return [(MARGIN + (col + 0.5) * CELL, MARGIN + (row + 0.5) * CELL)
            for row, line in enumerate(GRID)
            for col, mark in enumerate(line) if mark == "X"]


def draw():
    """The image as rows of palette indices, top row first; None is transparent."""
    pixels = [[None] * SIZE for _ in range(SIZE)]
    for cx, cy in disc_centres():
        for y in range(SIZE):
            for x in range(SIZE):
                distance = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if distance <= INNER_RADIUS:
                    pixels[y][x] = WHITE
                elif distance <= OUTER_RADIUS:
                    pixels[y][x] = BLACK
    return pixels


def icon_image(pixels):
    """The image resource: header, palette, then colour and mask bits, bottom row first."""
    colour_bytes = bytearray()
    mask_bytes = bytearray()
    for row in reversed(pixels):
        for x in range(0, SIZE, 2):
            high, low = (p if p is not None else BLACK for p in row[x:x + 2])
            colour_bytes.append(high << 4 | low)
        bits = 0
        for p in row:
            bits = bits << 1 | (p is None)
        mask_bytes += bits.to_bytes(SIZE // 8, "big")
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colour_bytes) + len(mask_bytes), 0, 0, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + colour_bytes + mask_bytes


def icon_file(image):
    """The .ico file holding the one image."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, len(PALETTE), 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "app" / "cellarion.ico"
    image = icon_image(draw())
    assert len(image) == 744, len(image)
    output.write_bytes(icon_file(image))


if __name__ == "__main__":
    main()
