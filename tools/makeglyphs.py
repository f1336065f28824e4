#!/usr/bin/env python3
"""makeglyphs: draws the small pictures of the contacts window and writes them as
16-colour BMP files (4 bits per pixel, the standard 16-colour palette, bottom-up
rows padded to 4 bytes). Run by hand; the output is committed under forms/pictures/.

    python3 tools/makeglyphs.py forms/pictures

Pictures written (16 x 16 unless told):
  glyph_category.bmp  the category picker button: a list of three coloured entries
  glyph_calendar.bmp  the two date picker buttons: a calendar page
  glyph_pinyin.bmp    the name input's popup item: the pinyin letter a with its first tone
  tray_help.bmp       the tray menu's "Help", 17 x 17: a blue question mark in a ring
  tray_about.bmp      "About", 20 x 20: an "i" on a blue disc
  tray_show.bmp       "Show", 18 x 17: a small window
  tray_set.bmp        "Set", 20 x 20: a cog wheel
  tray_exit.bmp       "Exit", 20 x 20: a red cross

and one 48 x 16 picture of 256 colours (8 bits per pixel, the standard 16 colours then
black), three 16 x 16 states side by side (up, disabled, pressed):
  glyph_startmenu.bmp the programs-menu button of the shortcut creator: the four-colour
                      flag of a start menu, the same in all three states, on magenta

Every 16-colour picture's lower-left pixel holds olive, the colour that buttons and menus leave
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
    def __init__(self, width=SIZE, height=SIZE):
        self.width, self.height = width, height
        self.pixels = [[SEE_THROUGH] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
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
        row_bytes = (self.width * 4 + 31) // 32 * 4
        data = bytearray()
        for y in range(self.height - 1, -1, -1):  # bottom-up
            row = bytearray()
            line = self.pixels[y] + [0]  # an odd width ends in half a byte
            for x in range(0, self.width, 2):
                row.append((line[x] << 4) | line[x + 1])
            row.extend(b'\0' * (row_bytes - len(row)))
            data.extend(row)
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 4, 0, len(data), 3780, 3780, 16, 0)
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


def disc(p, cx, cy, r2, colour):
    """Fills the pixels whose centres lie within the circle (squared radius r2, centre doubled)."""
    for y in range(p.height):
        for x in range(p.width):
            if (2 * x + 1 - cx) ** 2 + (2 * y + 1 - cy) ** 2 <= 4 * r2:
                p.put(x, y, colour)


def tray_help():
    p = Picture(17, 17)
    disc(p, 17, 17, 64, NAVY)
    disc(p, 17, 17, 42, WHITE)
    p.art(5, 3, [
        ".XXXXX.",
        "XX...XX",
        ".....XX",
        "....XX.",
        "...XX..",
        "...XX..",
        ".......",
        "...XX..",
        "...XX..",
    ], {'X': BLUE})
    return p


def tray_about():
    p = Picture(20, 20)
    disc(p, 20, 20, 90, BLUE)
    p.fill(9, 4, 10, 5, WHITE)
    p.fill(8, 8, 10, 8, WHITE)
    p.fill(9, 9, 10, 14, WHITE)
    p.fill(8, 15, 11, 15, WHITE)
    return p


def tray_show():
    p = Picture(18, 17)
    p.fill(1, 2, 16, 15, WHITE)
    p.fill(1, 2, 16, 4, NAVY)
    p.fill(13, 3, 14, 3, WHITE)
    p.frame(1, 2, 16, 15, BLACK)
    p.fill(3, 7, 9, 7, GRAY)
    p.fill(3, 10, 12, 10, GRAY)
    p.fill(3, 13, 7, 13, GRAY)
    return p


def tray_set():
    p = Picture(20, 20)
    for x0, y0, x1, y1 in ((8, 1, 11, 18), (1, 8, 18, 11), (3, 3, 5, 5), (14, 3, 16, 5), (3, 14, 5, 16), (14, 14, 16, 16)):
        p.fill(x0, y0, x1, y1, GRAY)
    disc(p, 20, 20, 42, GRAY)
    disc(p, 20, 20, 12, SILVER)
    disc(p, 20, 20, 4, WHITE)
    return p


def tray_exit():
    p = Picture(20, 20)
    for i in range(3, 17):
        for d in (-1, 0, 1):
            p.put(i + d, i, RED)
            p.put(19 - i + d, i, RED)
    p.frame(1, 1, 18, 18, MAROON)
    return p


def start_menu_flag():
    """The flag: four wavy panes, red and green above, blue and yellow below, on magenta."""
    p = Picture()
    for pixel_row in p.pixels:
        pixel_row[:] = [FUCHSIA] * SIZE
    panes = ((1, 2, RED), (8, 1, LIME), (1, 9, BLUE), (8, 8, YELLOW))
    for left, top, colour in panes:
        for dx in range(6):
            wave = 1 if dx in (2, 3) else 0    # the cloth sags a little in the middle
            p.fill(left + dx, top + wave, left + dx, top + 5 + wave, colour)
    return p


def bmp8(states):
    """The pictures side by side as one 8-bit BMP with a 256-entry palette."""
    width, height = SIZE * len(states), SIZE
    row_bytes = (width + 3) // 4 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytearray()
        for state in states:
            row.extend(state.pixels[y])
        row.extend(b'\0' * (row_bytes - len(row)))
        data.extend(row)
    colours = PALETTE + [(0, 0, 0)] * (256 - len(PALETTE))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(data), 3780, 3780, 256, 0)
    return header + info + palette + bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: makeglyphs.py OUTDIR')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in (('glyph_category.bmp', category), ('glyph_calendar.bmp', calendar), ('glyph_pinyin.bmp', pinyin),
                       ('tray_help.bmp', tray_help), ('tray_about.bmp', tray_about), ('tray_show.bmp', tray_show),
                       ('tray_set.bmp', tray_set), ('tray_exit.bmp', tray_exit)):
        picture = draw()
        assert picture.pixels[picture.height - 1][0] == SEE_THROUGH
        with open(os.path.join(out, name), 'wb') as f:
            f.write(picture.bmp())
    flag = start_menu_flag()
    assert flag.pixels[SIZE - 1][0] == FUCHSIA
    with open(os.path.join(out, 'glyph_startmenu.bmp'), 'wb') as f:
        f.write(bmp8([flag, flag, flag]))


if __name__ == '__main__':
    main()
