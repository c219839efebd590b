#!/usr/bin/python3
"""Finds the white squares a button shows when its picture could not be read.

A picture that is missing leaves its image drawn as a plain white square where the glyph should be;
a glyph is white strokes on the button's colour, so a solid white block of a glyph's size in the
toolbars means a picture did not arrive. Looks at the colouring screen's top bar and tool column of a
1920 by 1080 screenshot (the headless size), prints each square found and exits with 1 when any is.

usage: white-squares.py SCREENSHOT.png
"""
import struct
import sys
import zlib

# Glyphs are 64 to 72 pixels a side; their strokes leave no solid white block of this size.
SIDE = 40
# The top bar, then the tool column below it: (left, top, right, bottom). The page and the colour
# panel, which are white by design, lie outside both.
BANDS = [(0, 0, 1920, 140), (0, 140, 225, 1080)]


def read_png(path):
    """Rows of (r, g, b) bytes of an 8-bit RGB or RGBA PNG, as the program writes its screenshots."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ' is not a PNG')
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ': only 8-bit RGB or RGBA without interlacing')
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(chunks))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def white_squares(width, height, bpp, rows, band):
    """The top-left corners of solid white SIDE-by-SIDE blocks in the band, one per square."""
    left, top, right, bottom = band
    right, bottom = min(right, width), min(bottom, height)
    w = right - left
    # Summed area of the white pixels: sums[y][x] counts those above and left of (x, y).
    sums = [[0] * (w + 1)]
    for y in range(top, bottom):
        row, above, run, line = rows[y], sums[-1], 0, [0]
        for x in range(left, right):
            i = x * bpp
            run += row[i] >= 240 and row[i + 1] >= 240 and row[i + 2] >= 240
            line.append(above[x - left + 1] + run)
        sums.append(line)
    found = []
    for y in range(0, bottom - top - SIDE + 1, 4):
        for x in range(0, w - SIDE + 1, 4):
            whites = sums[y + SIDE][x + SIDE] - sums[y][x + SIDE] - sums[y + SIDE][x] + sums[y][x]
            if whites == SIDE * SIDE and not any(abs(fx - x) < SIDE * 2 and abs(fy - y) < SIDE * 2 for fx, fy in found):
                found.append((x, y))
    return [(left + x, top + y) for x, y in found]


def main():
    width, height, bpp, rows = read_png(sys.argv[1])
    squares = [square for band in BANDS for square in white_squares(width, height, bpp, rows, band)]
    for x, y in squares:
        print('a white square at %d,%d' % (x, y))
    return 1 if squares else 0


if __name__ == '__main__':
    sys.exit(main())
