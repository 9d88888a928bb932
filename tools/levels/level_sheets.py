#!/usr/bin/env python3
"""One picture per block of twenty levels: every level's opening board, as boardview draws it.

  level_sheets.py DIR [JOBS]   reads DIR/board-N-rest.png (make contact-sheet draws them) and writes
                               DIR/levels-block-B.png: the levels of block B in four rows of five,
                               each cut to its moves, targets and board and shrunk to a quarter

Plain Python (zlib and struct): the machines that build the game have no image library for it.
"""
import os
import struct
import sys
import zlib
from multiprocessing import Pool

BLOCK = 20
SHRINK = 4
CUT = 1150  # the target bar and the board; the booster bar below is the same on every level
ACROSS = 5


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG without interlace."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat = 8, []
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ': only 8-bit RGB or RGBA without interlace')
        elif kind == b'IDAT':
            idat.append(body)
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b''.join(idat))
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        i = y * (stride + 1)
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        if f == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for x in range(stride):
                line[x] = (line[x] + ((line[x - bpp] if x >= bpp else 0) + prev[x]) // 2) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b, c = prev[x], prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if bpp == 3:
            rgba = bytearray(w * 4)
            rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = line[0::3], line[1::3], line[2::3], b'\xff' * w
            rows.append(rgba)
        else:
            rows.append(line)
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\0' + bytes(r) for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def thumbnail(path):
    """The board picture cut and shrunk: each pixel the mean of a SHRINK by SHRINK square."""
    w, h, rows = read_png(path)
    tw, th = w // SHRINK, min(h, CUT) // SHRINK
    out = []
    for ty in range(th):
        band = rows[ty * SHRINK:(ty + 1) * SHRINK]
        line = bytearray(tw * 4)
        for ch in range(4):
            sums = [0] * tw
            for r in band:
                plane = r[ch::4]
                for tx in range(tw):
                    sums[tx] += sum(plane[tx * SHRINK:(tx + 1) * SHRINK])
            line[ch::4] = bytes(s // (SHRINK * SHRINK) for s in sums)
        out.append(line)
    return tw, th, out


def sheet(job):
    folder, block, levels = job
    thumbs = {}
    for n in levels:
        path = os.path.join(folder, 'board-%d-rest.png' % n)
        if os.path.exists(path):
            thumbs[n] = thumbnail(path)
    if not thumbs:
        return None
    tw, th = next(iter(thumbs.values()))[:2]
    gap = 6
    down = (len(levels) + ACROSS - 1) // ACROSS
    w, h = ACROSS * (tw + gap) + gap, down * (th + gap) + gap
    rows = [bytearray(b'\x18\x1c\x2a\xff' * w) for _ in range(h)]
    for i, n in enumerate(levels):
        if n not in thumbs:
            continue
        x0, y0 = gap + (i % ACROSS) * (tw + gap), gap + (i // ACROSS) * (th + gap)
        for y, line in enumerate(thumbs[n][2]):
            rows[y0 + y][x0 * 4:(x0 + tw) * 4] = line
    out = os.path.join(folder, 'levels-block-%d.png' % block)
    write_png(out, w, h, rows)
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    folder = argv[1]
    jobs = int(argv[2]) if len(argv) > 2 else 2
    numbers = sorted(int(f[6:-9]) for f in os.listdir(folder) if f.startswith('board-') and f.endswith('-rest.png'))
    if not numbers:
        print('level_sheets.py: no board-N-rest.png in %s (make contact-sheet draws them)' % folder, file=sys.stderr)
        return 1
    blocks = sorted({(n - 1) // BLOCK + 1 for n in numbers})
    work = [(folder, b, list(range((b - 1) * BLOCK + 1, b * BLOCK + 1))) for b in blocks]
    with Pool(jobs) as pool:
        for out in pool.imap(sheet, work):
            if out:
                print(out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
