#!/usr/bin/env python3
"""Writes one field of scripts/bench-vs-golly.sh as an RLE file that Golly and the engine's
benchmark both read: bench-fields.py KIND WIDTH HEIGHT OUT

KIND is one of
  soup-P       every cell live with probability P (a fixed seed)
  blocks       2 x 2 blocks every 4 cells, a still field
  gliders      8 gliders, two flying away from the centre along each diagonal
  lwss         50 lightweight spaceships flying away from the centre in four directions
  rpentomino   one R-pentomino in the middle
  methuselahs  an R-pentomino, an acorn and a pi-heptomino a few hundred cells apart
  blinkers     200 blinkers at random places, apart from one another
  ash-N        a 50 % soup after N generations on Golly's bounded grid of the field's size

The file holds the whole WIDTH x HEIGHT field, its header placing it where Golly centres a bounded
grid of that size, so that both sides see the same cells. None of the sparse fields' objects
comes near an edge within the generations the comparison times them over.
"""
import os
import random
import re
import subprocess
import sys
import tempfile

SEED = 1


def shape(art):
    return [(x, y) for y, line in enumerate(art.split()) for x, c in enumerate(line) if c == 'o']


GLIDER = shape('.o. ..o ooo')  # flies south-east
LWSS = shape('.o..o o.... o...o oooo.')  # flies west
BLINKER = shape('ooo')
R_PENTOMINO = shape('.oo oo. .o.')
ACORN = shape('.o..... ...o... oo..ooo')
PI_HEPTOMINO = shape('ooo o.o o.o')


def place(cells, art, x0, y0, flip_x=False, flip_y=False, transpose=False):
    for x, y in art:
        x, y = (-x if flip_x else x), (-y if flip_y else y)
        if transpose:
            x, y = y, x
        cells.add((x0 + x, y0 + y))


def gliders(w, h):
    cells = set()
    for flip_x in (False, True):
        for flip_y in (False, True):
            for a, b in ((60, 200), (220, 90)):
                place(cells, GLIDER, w // 2 + (-a if flip_x else a), h // 2 + (-b if flip_y else b),
                      flip_x, flip_y)
    return cells


# Ships flying east or west keep to rows within 70 of the middle and start at least 80 columns
# from it; those flying north or south the other way round, so no two ever meet.
def lwss(w, h):
    cells = set()
    for i in range(50):
        lane, outward = 10 * (i // 4) - 60, 80 + (37 * i) % 200
        forward, vertical = i % 2 == 1, i % 4 >= 2  # forward: east, or south
        along, across = (h, w) if vertical else (w, h)
        start = along // 2 + (outward if forward else -outward)
        x, y = (across // 2 + lane, start) if vertical else (start, across // 2 + lane)
        place(cells, LWSS, x, y, flip_x=forward, transpose=vertical)
    return cells


def methuselahs(w, h):
    cells = set()
    for art, dx, dy in ((R_PENTOMINO, -300, -150), (ACORN, 250, -100), (PI_HEPTOMINO, -50, 250)):
        place(cells, art, w // 2 + dx, h // 2 + dy)
    return cells


def blinkers(w, h):
    rng, centres, cells = random.Random(SEED), [], set()
    while len(centres) < 200:
        x, y = rng.randrange(8, w - 8), rng.randrange(8, h - 8)
        if all(max(abs(x - u), abs(y - v)) > 8 for u, v in centres):
            centres.append((x, y))
            if rng.random() < 0.5:
                place(cells, BLINKER, x - 1, y)
            else:
                place(cells, BLINKER, x, y - 1, transpose=True)
    return cells


def rows_of(cells, w, h):
    rows = [bytearray(b'b' * w) for _ in range(h)]
    for x, y in cells:
        rows[y][x] = ord('o')
    return [bytes(r) for r in rows]


def soup_rows(density, w, h):
    rng, live = random.Random(SEED), round(density * 256)
    table = bytes(ord('o') if v < live else ord('b') for v in range(256))
    return [rng.randbytes(w).translate(table) for _ in range(h)]


def blocks_rows(w, h):
    line = (b'b' + b'oo' + b'b') * (w // 4) + b'b' * (w % 4)
    return [line if y % 4 in (1, 2) and y + 1 < h else b'b' * w for y in range(h)]


def macrocell_cells(path):
    """The live cells of a macrocell file: a tree whose root of level k covers the square of
    side 2^k that reaches from -2^(k-1) to 2^(k-1) - 1 across and from -2^(k-1) + 1 to 2^(k-1)
    down (Golly counts y upwards inside), with 8 x 8 leaves written as rows of '.' and '*'."""
    nodes = [None]
    for line in open(path):
        line = line.strip()
        if not line or line[0] in '[#':
            continue
        if line[0] in '.*$':
            nodes.append([(x, y) for y, row in enumerate(line.split('$'))
                          for x, c in enumerate(row) if c == '*'])
        else:
            level, *children = map(int, line.split())
            nodes.append((level, children))
    cells = set()

    def visit(index, x0, y0):
        node = nodes[index]
        if isinstance(node, list):
            cells.update((x0 + x, y0 + y) for x, y in node)
            return
        level, children = node
        half = 1 << (level - 1)
        for k, child in enumerate(children):
            if child:
                visit(child, x0 + half * (k & 1), y0 + half * (k >> 1))

    half = 1 << (nodes[-1][0] - 1)
    visit(len(nodes) - 1, -half, 1 - half)
    return cells


def ash_rows(generations, w, h):
    with tempfile.TemporaryDirectory() as folder:
        soup, settled = os.path.join(folder, 'soup.rle'), os.path.join(folder, 'ash.mc')
        write_rle(soup, w, h, soup_rows(0.5, w, h))
        run = subprocess.run(['bgolly', '-q', '-q', '-a', 'HashLife', '-r', f'B3/S23:P{w},{h}',
                              '-i', '1', '-m', str(generations), '-o', settled, soup],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit('bgolly failed: ' + run.stderr + run.stdout)
        cells = {(x + w // 2, y + h // 2) for x, y in macrocell_cells(settled)}
    return rows_of(cells, w, h)


def encode(row):
    row = row.rstrip(b'b').decode()
    return re.sub(r'o+|b+', lambda m: (str(len(m[0])) if len(m[0]) > 1 else '') + m[0][0], row)


def write_rle(path, w, h, rows):
    body, row_ends = [], 0  # the rows ended since the last live one, each a '$'
    for row in map(encode, rows):
        if row:
            body.append((str(row_ends) if row_ends > 1 else '') + '$' * (row_ends > 0) + row)
            row_ends = 0
        row_ends += 1
    text = ''.join(body) + '!'
    with open(path, 'w') as out:
        out.write('#CXRLE Pos=%d,%d\n' % (-(w // 2), -(h // 2)))
        out.write('x = %d, y = %d, rule = B3/S23\n' % (w, h))
        for i in range(0, len(text), 70):
            out.write(text[i:i + 70] + '\n')


def rpentomino(w, h):
    cells = set()
    place(cells, R_PENTOMINO, w // 2, h // 2)
    return cells


SPARSE = {'gliders': gliders, 'lwss': lwss, 'rpentomino': rpentomino, 'methuselahs': methuselahs,
          'blinkers': blinkers}


def field_rows(kind, w, h):
    if kind.startswith('soup-'):
        return soup_rows(float(kind[5:]), w, h)
    if kind.startswith('ash-'):
        return ash_rows(int(kind[4:]), w, h)
    if kind == 'blocks':
        return blocks_rows(w, h)
    if kind in SPARSE:
        return rows_of(SPARSE[kind](w, h), w, h)
    sys.exit('unknown field ' + kind)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    kind, w, h, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    write_rle(out + '.tmp', w, h, field_rows(kind, w, h))
    os.replace(out + '.tmp', out)


main()
