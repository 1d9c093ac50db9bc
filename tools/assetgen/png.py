"""Minimal deterministic PNG writer and reader (zlib, no external modules)."""
import struct
import zlib


class Image:
    """An RGBA picture: pixels are (r, g, b, a) tuples in row order."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.px = [fill] * (width * height)

    def get(self, x, y):
        return self.px[y * self.width + x]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = c

    def fill_rect(self, x, y, w, h, c):
        for yy in range(max(0, y), min(self.height, y + h)):
            row = yy * self.width
            for xx in range(max(0, x), min(self.width, x + w)):
                self.px[row + xx] = c

    def blit(self, src, dx, dy, flip_x=False, transparent=True):
        for y in range(src.height):
            for x in range(src.width):
                c = src.get(src.width - 1 - x if flip_x else x, y)
                if transparent and c[3] == 0:
                    continue
                self.set(dx + x, dy + y, c)

    def crop(self, x, y, w, h):
        out = Image(w, h)
        for yy in range(h):
            for xx in range(w):
                out.px[yy * w + xx] = self.get(x + xx, y + yy)
        return out

    def scaled(self, k):
        out = Image(self.width * k, self.height * k)
        for y in range(out.height):
            for x in range(out.width):
                out.px[y * out.width + x] = self.get(x // k, y // k)
        return out


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(img):
    """PNG bytes of an Image: indexed colour when it has at most 256 colours, else RGBA."""
    colours = {}
    for c in img.px:
        if c not in colours:
            if len(colours) > 256:
                break
            colours[c] = len(colours)
    w, h = img.width, img.height
    raw = bytearray()
    if len(colours) <= 256:
        # Most frequent colours first keeps the palette stable and the tRNS chunk short.
        order = sorted(colours, key=lambda c: (c[3] == 255, colours[c]))
        index = {c: i for i, c in enumerate(order)}
        for y in range(h):
            raw.append(0)
            raw.extend(index[c] for c in img.px[y * w:(y + 1) * w])
        ihdr = struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)
        plte = b"".join(bytes(c[:3]) for c in order)
        alphas = [c[3] for c in order if c[3] != 255]
        chunks = [_chunk(b"IHDR", ihdr), _chunk(b"PLTE", plte)]
        if alphas:
            chunks.append(_chunk(b"tRNS", bytes(alphas)))
    else:
        for y in range(h):
            raw.append(0)
            for c in img.px[y * w:(y + 1) * w]:
                raw.extend(c)
        chunks = [_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))]
    chunks.append(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
    chunks.append(_chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def decode(data):
    """Reads back a PNG written by encode (8-bit indexed or RGBA, no interlace)."""
    pos = 8
    plte, trns, idat = b"", b"", bytearray()
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            plte = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.extend(body)
    raw = zlib.decompress(bytes(idat))
    bpp = 1 if ctype == 3 else 4
    stride = w * bpp
    img = Image(w, h)
    prev = bytearray(stride)
    p = 0
    for y in range(h):
        f = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        for x in range(w):
            if ctype == 3:
                k = line[x]
                alpha = trns[k] if k < len(trns) else 255
                img.px[y * w + x] = (plte[3 * k], plte[3 * k + 1], plte[3 * k + 2], alpha)
            else:
                img.px[y * w + x] = tuple(line[4 * x:4 * x + 4])
        prev = line
    return img


def write(path, img):
    with open(path, "wb") as f:
        f.write(encode(img))
