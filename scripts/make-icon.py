#!/usr/bin/env python3
"""Draws the program's icon, a glider of five discs, as app/cellarion.ico and as desktop icons.

The program's own icon is one 32 x 32 image in 16 colours (4 bits per pixel, the standard
16-colour palette) with a 1-bit transparency mask, as an .ico file: the 6-byte header, one 16-byte
directory entry and the 744-byte image (BITMAPINFOHEADER, palette, colour bits, mask bits).

The desktop icons under app/icons/ show the same glider: cellarion-32.png has exactly the pixels of
the .ico, the larger PNGs are drawn afresh at their own size with smoothed edges, and cellarion.svg
draws the discs as circles.

The glider stands on a 3 x 3 grid: one disc at the top centre, one at the middle left, three in
the bottom row. Each disc is white with a black outline; every other pixel is transparent.

Usage: scripts/make-icon.py [app-directory]   (writes cellarion.ico and icons/ there)
"""

import pathlib
import struct
import sys
import zlib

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

# The larger PNG sizes a desktop shows. Each of their pixels averages SAMPLES x SAMPLES points, so
# that the circles are smooth; the 32 x 32 image takes one point per pixel, as the .ico does.
PNG_SIZES = [48, 64, 128, 256]
SAMPLES = 4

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
    """The centres of the grid cells that hold a disc, in pixel coordinates of the 32 x 32 image."""
    return [(MARGIN + (col + 0.5) * CELL, MARGIN + (row + 0.5) * CELL)
            for row, line in enumerate(GRID)
            for col, mark in enumerate(line) if mark == "X"]


def colour_at(x, y):
    """The palette index the glider shows at point (x, y) of the 32 x 32 image; None is clear."""
    for cx, cy in disc_centres():
        distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if distance <= INNER_RADIUS:
            return WHITE
        if distance <= OUTER_RADIUS:
            return BLACK
    return None


def draw():
    """The 32 x 32 image as rows of palette indices, top row first; None is transparent."""
    return [[colour_at(x + 0.5, y + 0.5) for x in range(SIZE)] for y in range(SIZE)]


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


def rgba(index):
    """The (red, green, blue, alpha) of a palette index; None is clear black, as in the .ico."""
    if index is None:
        return (0, 0, 0, 0)
    return PALETTE[index] + (255,)


def smooth_pixel(x, y, size):
    """The RGBA of pixel (x, y) of a size x size image: the mean of its sample points."""
    scale = SIZE / size
    points = [rgba(colour_at((x + (i + 0.5) / SAMPLES) * scale, (y + (j + 0.5) / SAMPLES) * scale))
              for j in range(SAMPLES) for i in range(SAMPLES)]
    opaque = [p for p in points if p[3]]
    if not opaque:
        return (0, 0, 0, 0)
    # The colour averages the opaque points alone, so that the edge does not darken towards clear.
    colour = tuple(round(sum(p[c] for p in opaque) / len(opaque)) for c in range(3))
    return colour + (round(255 * len(opaque) / len(points)),)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(rows):
    """A PNG of RGBA rows (8 bits per channel), each row a list of 4-tuples, top row first."""
    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    # Each scan line starts with filter type 0: the bytes stand as they are.
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def svg_file():
    """The glider as circles on the 32 x 32 grid: the stroke is the ring between the two radii."""
    width = OUTER_RADIUS - INNER_RADIUS
    radius = (OUTER_RADIUS + INNER_RADIUS) / 2
    circles = "".join(f'  <circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}"/>\n'
                      for cx, cy in disc_centres())
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            f'<g fill="#ffffff" stroke="#000000" stroke-width="{width:g}">\n'
            f'{circles}</g>\n</svg>\n')


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    app = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "app"
    pixels = draw()
    image = icon_image(pixels)
    assert len(image) == 744, len(image)
    (app / "cellarion.ico").write_bytes(icon_file(image))

    icons = app / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    exact = [[rgba(p) for p in row] for row in pixels]
    (icons / f"cellarion-{SIZE}.png").write_bytes(png_file(exact))
    for size in PNG_SIZES:
        rows = [[smooth_pixel(x, y, size) for x in range(size)] for y in range(size)]
        (icons / f"cellarion-{size}.png").write_bytes(png_file(rows))
    (icons / "cellarion.svg").write_text(svg_file())


if __name__ == "__main__":
    main()
