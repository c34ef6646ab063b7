"""Small raster helpers for the shipped pictures: SVG to pixels through headless
Chromium, and plain PNG / GIF writers, so no imaging library is needed.

Only the picture generator in this folder uses it; nothing here is seeded into
a data home.
"""

import base64
import os
import shutil
import struct
import subprocess
import tempfile
import zlib


# ---------------------------------------------------------------- PNG reading

def png_decode(data):
    """Returns (width, height, rows) for an 8-bit RGBA, non-interlaced PNG;
    rows is a list of bytearrays of width*4 bytes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height = 8, bytearray(), 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                raise ValueError("only 8-bit RGBA non-interlaced PNG is read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(bytes(idat))
    stride, bpp, rows, prev = width * 4, 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def crop(rows, x, y, w, h):
    return [bytearray(rows[y + j][x * 4:(x + w) * 4]) for j in range(h)]


def pixels(rows):
    """RGBA tuples, row by row."""
    out = []
    for line in rows:
        out.extend(tuple(line[i:i + 4]) for i in range(0, len(line), 4))
    return out


# ---------------------------------------------------------------- PNG writing

def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png_encode(width, height, rows):
    """Writes RGBA rows as the smaller of a palette PNG (when 256 colours or
    fewer) and a filtered RGBA PNG."""
    candidates = [_png_rgba(width, height, rows)]
    colours = sorted(set(pixels(rows)))
    if len(colours) <= 256:
        candidates.append(_png_palette(width, height, rows, colours))
    return min(candidates, key=len)


def _png_rgba(width, height, rows):
    bpp, raw, prev = 4, bytearray(), bytearray(width * 4)
    for line in rows:
        best = None
        for kind in range(5):
            out = bytearray(len(line))
            for i in range(len(line)):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if kind == 0:
                    pred = 0
                elif kind == 1:
                    pred = a
                elif kind == 2:
                    pred = b
                elif kind == 3:
                    pred = (a + b) >> 1
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                out[i] = (line[i] - pred) & 255
            score = sum(v if v < 128 else 256 - v for v in out)
            if best is None or score < best[0]:
                best = (score, kind, out)
        raw.append(best[1])
        raw += best[2]
        prev = line
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def _png_palette(width, height, rows, colours):
    # Opaque colours last, so the tRNS chunk only lists the see-through ones.
    colours = sorted(colours, key=lambda c: (c[3] == 255, c))
    index = {c: i for i, c in enumerate(colours)}
    raw = bytearray()
    for line in rows:
        raw.append(0)
        raw += bytes(index[tuple(line[i:i + 4])] for i in range(0, len(line), 4))
    palette = b"".join(bytes(c[:3]) for c in colours)
    alphas = bytes(c[3] for c in colours if c[3] != 255)
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"PLTE", palette)
    if alphas:
        out += _chunk(b"tRNS", alphas)
    return out + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")


# ---------------------------------------------------------------- GIF writing

def _lzw(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    code_size, next_code, table = min_code_size + 1, end + 1, {}

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    emit(clear)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            # The decoder widens its codes one entry later than we add them.
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            code_size, next_code, table = min_code_size + 1, end + 1, {}
        prefix = k
    emit(prefix)
    emit(end)
    if nbits:
        out.append(bits & 255)
    return bytes(out)


def _flatten(rgba, matte):
    """A GIF pixel is opaque or see-through: half-transparent edges are blended
    onto the matte colour the picture is meant to sit on."""
    r, g, b, a = rgba
    if a < 96:
        return None
    t = a / 255.0
    return tuple(int(round(c * t + m * (1 - t))) for c, m in zip((r, g, b), matte))


def gif_encode(width, height, frames, delay_cs=0, matte=(10, 30, 70)):
    """frames: lists of RGBA rows of the same size. One shared palette, index 0
    see-through; a delay makes it an endlessly looping animation."""
    flat = [[_flatten(p, matte) for p in pixels(rows)] for rows in frames]
    counts = {}
    for frame in flat:
        for p in frame:
            if p is not None:
                counts[p] = counts.get(p, 0) + 1
    palette = sorted(counts, key=lambda c: -counts[c])[:255]
    lookup = {}

    def nearest(c):
        if c not in lookup:
            lookup[c] = 1 + min(range(len(palette)),
                                key=lambda i: sum((x - y) ** 2 for x, y in zip(c, palette[i])))
        return lookup[c]

    size_bits = max(1, (len(palette)).bit_length())  # colours + see-through slot
    table_len = 1 << size_bits
    colour_table = bytes(3) + b"".join(bytes(c) for c in palette)
    colour_table += bytes(3 * table_len - len(colour_table))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (size_bits - 1), 0, 0)
    out += colour_table
    if len(frames) > 1:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    min_code = max(2, size_bits)
    for frame in flat:
        out += b"\x21\xf9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)  # restore to background, index 0 clear
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data = _lzw([0 if p is None else nearest(p) for p in frame], min_code)
        out.append(min_code)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out.append(len(block))
            out += block
        out.append(0)
    out.append(0x3B)
    return bytes(out)


# ---------------------------------------------------------------- SVG to pixels

def render_svgs(items):
    """items: list of (name, svg_text, width, height). Lays them out on one page,
    takes one transparent screenshot with headless Chromium and returns
    {name: rgba_rows}."""
    browser = shutil.which("chromium") or shutil.which("chromium-browser") or shutil.which("google-chrome")
    if not browser:
        raise SystemExit("headless Chromium is needed to draw the pictures")
    gap, row_limit = 4, 1600
    x = y = row_h = page_w = 0
    placed = []
    for name, svg, w, h in items:
        if x and x + w > row_limit:
            x, y, row_h = 0, y + row_h + gap, 0
        placed.append((name, svg, w, h, x, y))
        x += w + gap
        row_h = max(row_h, h)
        page_w = max(page_w, x)
    page_h = y + row_h
    body = "".join(
        f'<img style="position:absolute;left:{px}px;top:{py}px;width:{w}px;height:{h}px" '
        f'src="data:image/svg+xml;base64,{base64.b64encode(svg.encode()).decode()}">'
        for _, svg, w, h, px, py in placed)
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "sheet.html")
        shot = os.path.join(tmp, "sheet.png")
        with open(page, "w") as f:
            f.write(f"<!DOCTYPE html><html><body style='margin:0;background:transparent'>{body}</body></html>")
        subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--force-device-scale-factor=1", "--default-background-color=00000000",
                        f"--window-size={page_w},{page_h}", f"--screenshot={shot}", "file://" + page],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        with open(shot, "rb") as f:
            _, _, rows = png_decode(f.read())
    return {name: crop(rows, px, py, w, h) for name, _, w, h, px, py in placed}
