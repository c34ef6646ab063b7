#!/usr/bin/env python3
"""Draws the console's page icon and writes web/public/favicon.ico (16, 32 and
48 pixels, each a PNG inside the icon file).

    python3 assets/sources/make_favicon.py

The result is committed; this only needs running after a change to the drawing.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rasterlib  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "public", "favicon.ico")

# A speech bubble on the console's blue, with a "Z".
SVG = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<rect x="1" y="1" width="46" height="46" rx="10" fill="#1f5fbf"/>
<path d="M10 12h28a4 4 0 0 1 4 4v14a4 4 0 0 1-4 4H22l-8 7v-7h-4a4 4 0 0 1-4-4V16a4 4 0 0 1 4-4z" fill="#fff"/>
<path d="M17 17h14v3l-9 8h9v3H17v-3l9-8h-9z" fill="#1f5fbf"/>
</svg>"""

SIZES = (16, 32, 48)


def main():
    pictures = rasterlib.render_svgs([(str(size), SVG, size, size) for size in SIZES])
    images = [rasterlib.png_encode(size, size, pictures[str(size)]) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(header + entries + data)


if __name__ == "__main__":
    main()
