#!/usr/bin/env python3
"""Draws the program's built-in pictures into pictures.h beside this script, as pixel
arrays the program uses as they are (nothing is parsed at start-up).

pictures.h is committed and compiled in; run this only to change a picture:
    python3 src/assets/draw_assets.py

brush       the 126 x 139 paintbrush that stands in for the mouse cursor
glyph_*     the button glyphs: two images side by side, olive is transparent
icon        the 32 x 32, 16-colour program icon
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The sixteen colours of the classic VGA palette; glyphs and the icon use only these.
VGA = {
    'K': (0, 0, 0), 'M': (128, 0, 0), 'G': (0, 128, 0), 'O': (128, 128, 0),
    'N': (0, 0, 128), 'P': (128, 0, 128), 'T': (0, 128, 128), 'S': (192, 192, 192),
    'D': (128, 128, 128), 'R': (255, 0, 0), 'L': (0, 255, 0), 'Y': (255, 255, 0),
    'B': (0, 0, 255), 'F': (255, 0, 255), 'C': (0, 255, 255), 'W': (255, 255, 255),
}


PICTURES = []  # (name, width, height, pixels), written together by write_header()


def add_picture(name, rows, colours):
    """rows: list of strings, one character a pixel; colours: char -> (r, g, b) or None
    (transparent)."""
    width, height = len(rows[0]), len(rows)
    assert all(len(r) == width for r in rows), name
    pixels = []
    for r in rows:
        for c in r:
            rgb = colours[c]
            pixels.append(0 if rgb is None else 0xFF000000 | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
    PICTURES.append((name, width, height, pixels))


def write_header():
    """pictures.h: every picture as 32-bit ARGB pixels, ready to use without parsing."""
    lines = ['// The built-in pictures as 0xAARRGGBB pixels, rows top to bottom.',
             '// Drawn by draw_assets.py: change that script, not this file.',
             '#pragma once', '', '#include <cstdint>', '', 'namespace assets::pictures {', '',
             'struct Picture {', '    int width, height;', '    const std::uint32_t* pixels;', '};', '']
    for name, width, height, pixels in PICTURES:
        lines.append('inline constexpr std::uint32_t %s_pixels[%d] = {' % (name, len(pixels)))
        for i in range(0, len(pixels), 8):
            lines.append('    ' + ', '.join('0x%08X' % p for p in pixels[i:i + 8]) + ',')
        lines.append('};')
        lines.append('inline constexpr Picture %s = {%d, %d, %s_pixels};' % (name, width, height, name))
        lines.append('')
    lines.append('} // namespace assets::pictures')
    with open(os.path.join(HERE, 'pictures.h'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


# ---------------------------------------------------------------- the brush

BRUSH_W, BRUSH_H = 126, 139
TUFT_SIZE = 422
BRUSH = {
    'w': (255, 255, 255),   # background, transparent on screen
    'k': (0, 0, 0),         # outline
    't': (248, 248, 248),   # tuft: the bristles, repainted in the paint colour
    'h': (128, 128, 64),    # collar and handle
    's': (55, 55, 55),      # shade along the lower-left edge
    '1': (159, 159, 0), '2': (225, 225, 0), '3': (238, 238, 0), '4': (255, 255, 128),  # highlights
}


def brush_rows():
    end = (118.0, 133.0)                     # the handle's point
    length = math.hypot(*end)
    ux, uy = end[0] / length, end[1] / length
    nx, ny = -uy, ux                         # points to the lower left

    def half_width(t):
        if t < 0:
            return -1
        if t < 24:                           # bristles widen from the tip
            return 1.0 + t * 0.5
        if t < 31:
            return 13.0
        if t < 46:                           # the collar, wider
            return 15.0
        if t < 54:
            return 15.0 - (t - 46) * 0.9
        return 7.8 * max(0.0, (length - t)) / (length - 54) + 0.4  # handle narrows

    grid = [['w'] * BRUSH_W for _ in range(BRUSH_H)]
    inside = set()
    for y in range(BRUSH_H):
        for x in range(BRUSH_W):
            px, py = x + 0.5, y + 0.5
            t = px * ux + py * uy
            d = px * nx + py * ny
            if t <= length and abs(d) <= half_width(t):
                inside.add((x, y))
    inside.add((0, 0))

    def t_of(x, y):
        return (x + 0.5) * ux + (y + 0.5) * uy

    def d_of(x, y):
        return (x + 0.5) * nx + (y + 0.5) * ny

    # Paint the body: collar and handle, with a shade and highlight stripes.
    for (x, y) in inside:
        t, d = t_of(x, y), d_of(x, y)
        if t < 29:
            grid[y][x] = 't'
            continue
        hw = half_width(t)
        colour = 'h'
        if d > hw - 2.6:
            colour = 's'
        elif -hw * 0.75 < d < -hw * 0.55:
            colour = '4'
        elif -hw * 0.55 <= d < -hw * 0.4:
            colour = '3'
        elif -hw * 0.4 <= d < -hw * 0.25:
            colour = '2'
        elif -hw * 0.1 < d < hw * 0.05 and t < 46:
            colour = '1'
        grid[y][x] = colour

    # The tuft keeps to its box and gets a black border on every side.
    tuft = {(x, y) for (x, y) in inside if grid[y][x] == 't'
            and 1 <= x <= 31 and 2 <= y <= 31}
    for (x, y) in inside:
        if grid[y][x] == 't' and (x, y) not in tuft:
            grid[y][x] = 'k'

    def neighbours(x, y):
        return ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))

    def connected(cells, start):
        seen, todo = {start}, [start]
        while todo:
            c = todo.pop()
            for n in neighbours(*c):
                if n in cells and n not in seen:
                    seen.add(n)
                    todo.append(n)
        return seen

    def border(cells):
        return {n for c in cells for n in neighbours(*c) if n not in cells}

    # Trim the tuft to its exact size from the outside in, keeping it in one piece.
    tuft = connected(tuft, (20, 20))
    while len(tuft) + 0 > TUFT_SIZE:
        candidates = sorted((c for c in tuft if c != (20, 20) and any(n not in tuft for n in neighbours(*c))),
                            key=lambda c: (math.hypot(c[0] - 20, c[1] - 20)), reverse=True)
        for c in candidates:
            rest = tuft - {c}
            if len(connected(rest, (20, 20))) == len(rest):
                tuft = rest
                break
    assert len(tuft) == TUFT_SIZE, len(tuft)

    for y in range(BRUSH_H):
        for x in range(BRUSH_W):
            if grid[y][x] == 't':
                grid[y][x] = 'k'
    for (x, y) in tuft:
        grid[y][x] = 't'
    for (x, y) in border(tuft):
        grid[y][x] = 'k'

    # The outline of the whole brush: body pixels that touch the background.
    body = {(x, y) for y in range(BRUSH_H) for x in range(BRUSH_W) if grid[y][x] != 'w'}
    for (x, y) in list(body):
        if grid[y][x] in 'k':
            continue
        for n in neighbours(x, y):
            nx_, ny_ = n
            if not (0 <= nx_ < BRUSH_W and 0 <= ny_ < BRUSH_H) or grid[ny_][nx_] == 'w':
                grid[y][x] = 'k'
                break
    # Between tuft and collar: a black band.
    for (x, y) in body:
        if grid[y][x] != 't' and grid[y][x] != 'k' and 29 <= t_of(x, y) < 31.5:
            grid[y][x] = 'k'
    grid[0][0] = 'k'

    # Checks the window code relies on.
    assert grid[BRUSH_H - 1][0] == 'w' and grid[0][0] == 'k'
    assert sum(r.count('t') for r in grid) == TUFT_SIZE
    assert all(grid[y][x] == 'k' for (x, y) in border(tuft))
    assert all(1 <= x <= 31 and 2 <= y <= 31 for (x, y) in tuft)
    assert all(grid[y][x] == 'w' for y in range(BRUSH_H) for x in range(BRUSH_W) if x > 124 or y > 135)
    return [''.join(r) for r in grid]


# ---------------------------------------------------------------- glyphs

HAND_RIGHT = [
    '................',
    '................',
    '................',
    '......KKKKK.....',
    'KKKC.KYYYYYKKKKK',
    'KKKCCKYYYYYYYYYK',
    'KKKCCKYYYYKKKKK.',
    'KKKCCKYYYYYYYK..',
    'KKKCCKYYYYKKKK..',
    'KKKCCKYYYYYYYK..',
    'KKKCCKYYYYKKKK..',
    'KKKCCKYYYYYYK...',
    'KKKC.KKKKKKK....',
    '................',
    '................',
    '................',
]

SAVE = [
    'KKKKKK..........',
    'KWWWWKK.........',
    'KWKKWKWK........',
    'KWWWWWWK..RRR...',
    'KWKKKKWK....RR..',
    'KWWWWWWK.....R..',
    'KWKKKKWK.....R..',
    'KWWWWWWK...R.R.R',
    'KKKKKKKK....RRR.',
    '......KKKKKKKRKK',
    '......KNNSSSSNNK',
    '......KNNSSSSNNK',
    '......KNNNNNNNNK',
    '......KNNKKKKNNK',
    '......KNNKSSKNNK',
    '......KKKKKKKKKK',
]

QUESTION = [
    '..................',
    '......TTTTTT......',
    '....TTTTTTTTTT....',
    '...TTTT....TTTT...',
    '...TTT......TTT...',
    '............TTT...',
    '...........TTTT...',
    '..........TTTT....',
    '.........TTTT.....',
    '........TTTT......',
    '........TTT.......',
    '........TTT.......',
    '..................',
    '........TTT.......',
    '........TTT.......',
    '........TTT.......',
    '..................',
    '..................',
]


def cross(size=18):
    rows = []
    for y in range(size):
        row = ''
        for x in range(size):
            on = 2 <= x <= size - 3 and 2 <= y <= size - 3 and (abs(x - y) <= 1 or abs(x + y - (size - 1)) <= 1)
            row += 'R' if on else '.'
        rows.append(row)
    return rows


def with_disabled_image(rows):
    """Appends the grey outline image that a disabled button shows."""
    h, w = len(rows), len(rows[0])
    grey = []
    for y in range(h):
        row = ''
        for x in range(w):
            if rows[y][x] == '.':
                row += '.'
                continue
            edge = any(not (0 <= x + dx < w and 0 <= y + dy < h) or rows[y + dy][x + dx] == '.'
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            row += 'D' if edge else '.'
        grey.append(row)
    return [a + b for a, b in zip(rows, grey)]


def glyph_colours():
    colours = dict(VGA)
    colours['.'] = colours['O'] = None  # olive is the glyphs' transparent colour
    return colours


# ---------------------------------------------------------------- the icon

def icon_rows():
    size = 32
    g = [['.'] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                g[y][x] = c

    # A small window, transparent above and below: rows 3 to 28.
    rect(0, 3, 31, 28, 'K')
    rect(1, 4, 30, 7, 'B')           # title bar
    rect(26, 5, 29, 6, 'W')          # its close box
    rect(1, 8, 30, 27, 'S')
    rect(2, 9, 18, 26, 'D')          # grey panel
    # A black-outlined colour wheel in eight sectors.
    cx, cy, r = 10.0, 17.5, 7.3
    sectors = 'RYLCBFMG'
    for y in range(9, 27):
        for x in range(2, 19):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r - 1:
                a = (math.atan2(y + 0.5 - cy, x + 0.5 - cx) + math.pi) / (2 * math.pi)
                g[y][x] = sectors[int(a * 8) % 8]
            elif d <= r:
                g[y][x] = 'K'
    # Ten colour squares in two columns.
    palette = 'RYLBCFMWGN'
    for i, c in enumerate(palette):
        col, row = i % 2, i // 2
        x0, y0 = 20 + col * 5, 9 + row * 4
        rect(x0, y0, x0 + 3, y0 + 2, 'K')
        rect(x0 + 1, y0 + 1, x0 + 2, y0 + 1, c)
    return [''.join(r) for r in g]


def main():
    add_picture('brush', brush_rows(), BRUSH)
    add_picture('glyph_next', with_disabled_image(HAND_RIGHT), glyph_colours())
    add_picture('glyph_prev', with_disabled_image([r[::-1] for r in HAND_RIGHT]), glyph_colours())
    add_picture('glyph_save', with_disabled_image(SAVE), glyph_colours())
    add_picture('glyph_help', with_disabled_image(QUESTION), glyph_colours())
    add_picture('glyph_exit', with_disabled_image(cross()), glyph_colours())
    icon = dict(VGA)
    icon['.'] = None
    add_picture('icon', icon_rows(), icon)
    write_header()


if __name__ == '__main__':
    main()
