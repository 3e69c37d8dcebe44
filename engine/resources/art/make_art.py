#!/usr/bin/env python3
"""Draws the library's own pictures and writes them as PNG files next to this script.

  default_picture.png  64 x 64 RGBA: the stand-in for a picture that cannot be loaded,
                       a card that says MISSING PICTURE above a crossed-out landscape
  loading_picture.png  300 x 111 RGB: the picture of the loading dialog

Only the standard library is used; run it again after changing the drawing.
"""
import math
import os
import struct
import zlib

# 5 x 7 capitals, one string of five bits per row.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
}


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        """Source-over blending of an RGBA colour with extra coverage 0..1."""
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = colour
        sa = a / 255.0 * min(coverage, 1.0)
        d = self.px[y * self.width + x]
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            self.px[y * self.width + x] = [0, 0, 0, 0]
            return
        out = [(c * sa + dc * da * (1 - sa)) / oa for c, dc in zip((r, g, b), d[:3])]
        self.px[y * self.width + x] = [round(v) for v in out] + [round(oa * 255)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.blend(x, y, colour)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        """Fills [x0, x1) x [y0, y1) with antialiased round corners."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx = min(max(x + 0.5, x0 + radius), x1 - radius)
                cy = min(max(y + 0.5, y0 + radius), y1 - radius)
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, radius + 0.5 - d)

    def line(self, x0, y0, x1, y1, width, colour):
        """An antialiased thick line with round ends."""
        minx, maxx = int(min(x0, x1) - width), int(max(x0, x1) + width) + 1
        miny, maxy = int(min(y0, y1) - width), int(max(y0, y1) + width) + 1
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for y in range(miny, maxy):
            for x in range(minx, maxx):
                px, py = x + 0.5, y + 0.5
                t = 0 if length2 == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / length2))
                d = math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))
                self.blend(x, y, colour, width / 2 + 0.5 - d)

    def disc(self, cx, cy, radius, colour):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, radius + 0.5 - d)

    def polygon(self, points, colour):
        """Fills a polygon, 4 x 4 samples per pixel."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                        hit = False
                        j = len(points) - 1
                        for i in range(len(points)):
                            (xi, yi), (xj, yj) = points[i], points[j]
                            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                                hit = not hit
                            j = i
                        inside += hit
                self.blend(x, y, colour, inside / 16)

    def text(self, x, y, text, scale, colour, spacing=1):
        for ch in text:
            if ch != ' ':
                for row, bits in enumerate(FONT[ch]):
                    for col, bit in enumerate(bits):
                        if bit == '1':
                            self.rect(x + col * scale, y + row * scale,
                                      x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += (5 + spacing) * scale

    @staticmethod
    def text_width(text, scale, spacing=1):
        return len(text) * (5 + spacing) * scale - spacing * scale

    def png(self, path, alpha):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                p = self.px[y * self.width + x]
                rows.extend(p if alpha else p[:3])

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 6 if alpha else 2, 0, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                    chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))


def default_picture():
    c = Canvas(64, 64, (0, 0, 0, 0))
    # A light card with a dark rim on a transparent ground.
    c.rounded_rect(1, 1, 63, 63, 7, (60, 60, 70, 235))
    c.rounded_rect(3, 3, 61, 61, 5, (236, 236, 240, 235))
    for i, word in enumerate(("MISSING", "PICTURE")):
        c.text((64 - Canvas.text_width(word, 1)) // 2, 7 + i * 9, word, 1, (150, 20, 30, 255))
    # A small landscape: frame, sky, sun, two hills ...
    c.rect(12, 27, 52, 56, (70, 70, 80, 255))
    c.rect(14, 29, 50, 54, (150, 200, 235, 255))
    c.disc(42, 35, 3.5, (250, 205, 60, 255))
    c.polygon([(14, 54), (24, 38), (34, 54)], (70, 140, 70, 255))
    c.polygon([(26, 54), (38, 42), (50, 54)], (50, 115, 55, 255))
    # ... crossed out.
    c.line(10, 25, 54, 58, 3.2, (210, 30, 40, 240))
    c.line(54, 25, 10, 58, 3.2, (210, 30, 40, 240))
    return c


def loading_picture():
    w, h = 300, 111
    c = Canvas(w, h, (0, 0, 0, 255))
    for y in range(h):  # a night-blue to teal gradient
        t = y / (h - 1)
        colour = (round(20 + 10 * t), round(30 + 90 * t), round(70 + 60 * t), 255)
        for x in range(w):
            c.px[y * w + x] = list(colour)
    # Stars.
    seed = 7
    for _ in range(40):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % w
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = seed % 60
        c.blend(x, y, (255, 255, 255, 255), 0.4 + (seed % 60) / 100)
    # Hills in the foreground.
    c.polygon([(0, 111), (0, 88), (60, 70), (130, 92), (130, 111)], (15, 60, 55, 255))
    c.polygon([(90, 111), (180, 78), (300, 96), (300, 111)], (10, 45, 45, 255))
    # The engine's name with a shadow, and a row of blocks like sprites being loaded.
    name = "KIVREL"
    x = (w - Canvas.text_width(name, 6)) // 2
    c.text(x + 3, 17, name, 6, (0, 0, 0, 120))
    c.text(x, 14, name, 6, (245, 245, 250, 255))
    for i in range(8):
        shade = 90 + i * 20
        c.rounded_rect(62 + i * 22, 66, 62 + i * 22 + 16, 82, 3, (255, shade, 40, 255))
    return c


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    default_picture().png(os.path.join(here, 'default_picture.png'), alpha=True)
    loading_picture().png(os.path.join(here, 'loading_picture.png'), alpha=False)
