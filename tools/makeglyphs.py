#!/usr/bin/env python3
"""makeglyphs: draws the small pictures of the contacts window and writes them as
16-colour BMP files (4 bits per pixel, the standard 16-colour palette, bottom-up
rows padded to 4 bytes). Run by hand; the output is committed under forms/pictures/.

    python3 tools/makeglyphs.py forms/pictures

Pictures written (16 x 16 each):
  glyph_category.bmp  the category picker button: a list of three coloured entries
  glyph_calendar.bmp  the two date picker buttons: a calendar page
  glyph_pinyin.bmp    the name input's popup item: the pinyin letter a with its first tone

Every picture's lower-left pixel holds olive, the colour that buttons and menus leave
see-through; no other pixel of the drawing uses it. The same program writes the same bytes.
"""
import os
import struct
import sys

# The standard 16-colour palette, in (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)
SEE_THROUGH = OLIVE
SIZE = 16


class Picture:
    def __init__(self):
        self.pixels = [[SEE_THROUGH] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def art(self, left, top, rows, colours):
        """Draws rows of characters; each character names a colour in `colours`, '.' draws nothing."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != '.':
                    self.put(left + dx, top + dy, colours[ch])

    def bmp(self):
        row_bytes = (SIZE * 4 + 31) // 32 * 4
        data = bytearray()
        for y in range(SIZE - 1, -1, -1):  # bottom-up
            row = bytearray()
            for x in range(0, SIZE, 2):
                row.append((self.pixels[y][x] << 4) | self.pixels[y][x + 1])
            row.extend(b'\0' * (row_bytes - len(row)))
            data.extend(row)
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 4, 0, len(data), 3780, 3780, 16, 0)
        return header + info + palette + bytes(data)


def calendar():
    p = Picture()
    p.fill(2, 2, 13, 14, WHITE)          # the page
    p.fill(3, 3, 12, 5, RED)             # the month band
    p.frame(2, 2, 13, 14, BLACK)
    for x in (5, 10):                    # the rings that hold the page
        p.put(x, 1, GRAY)
        p.put(x, 2, GRAY)
        p.put(x, 3, BLACK)
    for top in (7, 10):                  # the days
        for left in (4, 7, 10):
            p.fill(left, top, left + 1, top + 1, GRAY)
    p.fill(7, 10, 8, 11, BLUE)           # today
    p.fill(4, 13, 11, 13, SILVER)        # the bottom line of the page
    return p


def category():
    p = Picture()
    p.fill(1, 1, 14, 14, WHITE)
    p.frame(1, 1, 14, 14, GRAY)
    for top, bullet in ((3, BLUE), (7, GREEN), (11, RED)):
        p.fill(3, top, 5, top + 2, bullet)
        p.fill(7, top + 1, 12, top + 1, BLACK)
    return p


def pinyin():
    p = Picture()
    p.fill(5, 2, 10, 3, RED)             # the first-tone mark
    p.art(4, 6, [
        ".XXXXX.",
        "XX...XX",
        ".....XX",
        ".XXXXXX",
        "XX...XX",
        "XX...XX",
        "XX..XXX",
        ".XXX.XX",
    ], {'X': NAVY})
    return p


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: makeglyphs.py OUTDIR')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in (('glyph_category.bmp', category), ('glyph_calendar.bmp', calendar), ('glyph_pinyin.bmp', pinyin)):
        picture = draw()
        assert picture.pixels[SIZE - 1][0] == SEE_THROUGH
        with open(os.path.join(out, name), 'wb') as f:
            f.write(picture.bmp())


if __name__ == '__main__':
    main()
