#!/usr/bin/env python3
"""Draws the shipped pictures (emoticons, gender, operator and chat icons, the
quick image buttons) and writes them into assets/Conf/.

    python3 assets/sources/make_pictures.py

Every picture is drawn here as SVG and rasterised by headless Chromium; the
results are committed, so this only needs running after a change to a drawing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rasterlib  # noqa: E402

CONF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Conf")
EMOTICONS = os.path.join(CONF, "Emoticons")
QUICK = os.path.join(CONF, "Quick Images")

INK = "#3b2300"
MOUTH = "#5a1a00"


def svg(body, w=64, h=64, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{body}</svg>")


def ball(light, mid, dark, ring):
    """A shaded round badge: the base of every icon."""
    defs = (f'<radialGradient id="g" cx="38%" cy="30%" r="75%">'
            f'<stop offset="0" stop-color="{light}"/><stop offset=".55" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient>')
    body = (f'<circle cx="32" cy="32" r="28.5" fill="url(#g)" stroke="{ring}" stroke-width="3"/>'
            '<ellipse cx="25" cy="15" rx="11" ry="5" fill="#fff" opacity=".35"/>')
    return defs, body


def face(features, light="#fff6b0", mid="#ffcf26", dark="#f29d00", ring="#a86400"):
    defs, body = ball(light, mid, dark, ring)
    return svg(body + features, defs=defs)


EYES = (f'<ellipse cx="23" cy="25" rx="3.6" ry="5.2" fill="{INK}"/>'
        f'<ellipse cx="41" cy="25" rx="3.6" ry="5.2" fill="{INK}"/>')
SMILE = f'<path d="M18 38 Q32 52 46 38" fill="none" stroke="{INK}" stroke-width="3.6" stroke-linecap="round"/>'


def stroke(d, width=3.4, colour=INK):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>'


EMOTICON_DRAWINGS = {
    "happy.png": face(EYES + SMILE),
    "veryhappy.png": face(
        stroke("M16 27 Q23 18 30 27") + stroke("M34 27 Q41 18 48 27")
        + f'<path d="M15 35 H49 Q48 55 32 55 Q16 55 15 35Z" fill="{MOUTH}"/>'
        + '<path d="M17.5 36.5 H46.5 Q46.3 40 45.6 41.5 H18.4 Q17.7 40 17.5 36.5Z" fill="#fff"/>'
        + '<path d="M22 50 Q32 43 42 50 Q38 54 32 54 Q26 54 22 50Z" fill="#ff6b81"/>'),
    "surprised.png": face(
        stroke("M16 15 Q22 10 28 14", 3) + stroke("M36 14 Q42 10 48 15", 3)
        + f'<circle cx="23" cy="25" r="5" fill="{INK}"/><circle cx="41" cy="25" r="5" fill="{INK}"/>'
        + '<circle cx="24.5" cy="23.5" r="1.6" fill="#fff"/><circle cx="42.5" cy="23.5" r="1.6" fill="#fff"/>'
        + f'<ellipse cx="32" cy="44" rx="6.5" ry="8" fill="{MOUTH}"/>'),
    "tongue.png": face(
        EYES + '<path d="M25 40 Q25 56 32.5 56 Q40 56 40 40Z" fill="#ff6b81" stroke="#c43e5a" stroke-width="2"/>'
        + stroke("M32.5 42 V50", 2, "#c43e5a") + stroke("M17 37 Q32 47 47 37")),
    "wink.png": face(
        f'<ellipse cx="23" cy="25" rx="3.6" ry="5.2" fill="{INK}"/>' + stroke("M35 27 Q41 20 47 27") + SMILE),
    "sad.png": face(
        EYES + stroke("M15 19 L27 14", 3) + stroke("M37 14 L49 19", 3) + stroke("M20 47 Q32 36 44 47")),
    "angry.png": face(
        stroke("M14 15 L29 22", 4) + stroke("M50 15 L35 22", 4)
        + f'<ellipse cx="23" cy="28" rx="3.4" ry="3.8" fill="{INK}"/><ellipse cx="41" cy="28" rx="3.4" ry="3.8" fill="{INK}"/>'
        + stroke("M21 47 Q32 39 43 47", 3.8),
        light="#ffc1a8", mid="#ff6a3d", dark="#d33a14", ring="#7d1a02"),
    "crying.png": face(
        stroke("M15 20 L27 15", 3) + stroke("M37 15 L49 20", 3)
        + stroke("M17 26 Q23 30 29 26") + stroke("M35 26 Q41 30 47 26")
        + f'<path d="M22 48 Q32 38 42 48 Q32 44 22 48Z" fill="{MOUTH}" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>'
        + '<path d="M20 30 Q14 40 17 45 Q20 49 24 45 Q26 40 20 30Z" fill="#5cc8ff" stroke="#1479c9" stroke-width="1.6"/>'
        + '<path d="M45 30 Q40 38 42 42 Q44.5 45 47.5 42 Q49.5 38 45 30Z" fill="#5cc8ff" stroke="#1479c9" stroke-width="1.4"/>'),
    "confused.png": face(
        stroke("M15 17 Q21 12 28 16", 3) + stroke("M37 19 L48 19", 3)
        + f'<ellipse cx="22" cy="26" rx="3.8" ry="5.4" fill="{INK}"/><ellipse cx="42" cy="27" rx="3" ry="3.6" fill="{INK}"/>'
        + stroke("M19 44 Q25 38 31 44 Q37 50 45 42")),
    "embarrassed.png": face(
        '<ellipse cx="16" cy="37" rx="6" ry="4" fill="#ff6f9c" opacity=".65"/>'
        '<ellipse cx="48" cy="37" rx="6" ry="4" fill="#ff6f9c" opacity=".65"/>'
        + f'<ellipse cx="20" cy="26" rx="3.2" ry="4.6" fill="{INK}"/><ellipse cx="38" cy="26" rx="3.2" ry="4.6" fill="{INK}"/>'
        + stroke("M24 44 Q28 41 32 44 Q36 47 40 44", 3)
        + '<path d="M50 8 Q46 15 48 18 Q50.5 21 53 18 Q54.5 15 50 8Z" fill="#9fe3ff" stroke="#2a8ccf" stroke-width="1.4"/>'),
    "kiss.png": face(
        stroke("M16 24 Q22 30 28 24") + stroke("M36 24 Q42 30 48 24")
        + '<path d="M32 40 C31 36 25 36 25 41 C25 45 29 47 32 51 C35 47 39 45 39 41 C39 36 33 36 32 40Z" fill="#e8174f" stroke="#8e0a2c" stroke-width="1.6"/>'
        + '<path d="M52 5 C51.5 3 48 3 48 6 C48 8.5 50.5 9.5 52 12 C53.5 9.5 56 8.5 56 6 C56 3 52.5 3 52 5Z" fill="#ff3d6e"/>'),
    "shades.png": face(
        '<rect x="11" y="20" width="42" height="3.6" rx="1.5" fill="#141414"/>'
        '<path d="M13 21 H30 V27 Q30 35 21.5 35 Q13 35 13 27Z" fill="#141414"/>'
        '<path d="M34 21 H51 V27 Q51 35 42.5 35 Q34 35 34 27Z" fill="#141414"/>'
        '<path d="M16 24 L21 24" stroke="#fff" stroke-width="1.6" opacity=".6" stroke-linecap="round"/>'
        '<path d="M37 24 L42 24" stroke="#fff" stroke-width="1.6" opacity=".6" stroke-linecap="round"/>'
        + stroke("M20 43 Q32 51 45 40")),
}


def badge(symbol, light, mid, dark, ring):
    defs, body = ball(light, mid, dark, ring)
    return svg(body + symbol, defs=defs)


WHITE = 'fill="none" stroke="#fff" stroke-linecap="round" stroke-linejoin="round"'

ICON_DRAWINGS = {
    "male.png": badge(
        f'<circle cx="27" cy="37" r="10" {WHITE} stroke-width="5"/>'
        f'<path d="M34.5 29.5 L45 19 M36 18 H46 V28" {WHITE} stroke-width="5"/>',
        "#8cc8ff", "#2f86e8", "#1152a8", "#0b3570"),
    "female.png": badge(
        f'<circle cx="32" cy="25" r="10" {WHITE} stroke-width="5"/>'
        f'<path d="M32 35 V52 M24.5 45 H39.5" {WHITE} stroke-width="5"/>',
        "#ffb3da", "#ee4c9d", "#b8166b", "#6e0a3e"),
    "dj.png": badge(
        f'<path d="M15 38 Q15 15 32 15 Q49 15 49 38" {WHITE} stroke-width="5"/>'
        '<rect x="11" y="33" width="11" height="17" rx="4" fill="#fff"/>'
        '<rect x="42" y="33" width="11" height="17" rx="4" fill="#fff"/>',
        "#d0b8ff", "#7e57c2", "#4a2590", "#2c1160"),
    "operator.png": badge(
        '<rect x="26" y="11" width="12" height="23" rx="6" fill="#fff"/>'
        f'<path d="M20 29 Q20 42 32 42 Q44 42 44 29 M32 42 V50 M24 51 H40" {WHITE} stroke-width="4"/>',
        "#9eeef7", "#1fb6c9", "#00788a", "#004651"),
    "smiley.png": svg(
        '<circle cx="32" cy="32" r="28" fill="#ffd84d" stroke="#f2a900" stroke-width="4"/>'
        '<circle cx="23" cy="25" r="4.2" fill="#4a2c12"/><circle cx="41" cy="25" r="4.2" fill="#4a2c12"/>'
        '<path d="M16 36 Q32 56 48 36" fill="none" stroke="#4a2c12" stroke-width="4.5" stroke-linecap="round"/>'),
    "info.png": badge(
        '<circle cx="32" cy="18.5" r="4.6" fill="#fff"/><rect x="27.5" y="27" width="9" height="24" rx="3.5" fill="#fff"/>',
        "#a9d7ff", "#2f8fe6", "#1259b0", "#0a3570"),
}

BUBBLE = "M12 12 H52 Q58 12 58 18 V39 Q58 45 52 45 H29 L16 56 L19.5 45 H12 Q6 45 6 39 V18 Q6 12 12 12Z"


def chat(inner, top, bottom, ring):
    defs = (f'<linearGradient id="b" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return svg(f'<path d="{BUBBLE}" fill="url(#b)" stroke="{ring}" stroke-width="3" stroke-linejoin="round"/>'
               '<path d="M13 16 H40" stroke="#fff" stroke-width="3" opacity=".35" stroke-linecap="round"/>'
               + inner, defs=defs)


def dots(lit=None):
    out = ""
    for i, x in enumerate((20, 32, 44)):
        opacity = "1" if lit is None or lit == i else ".45"
        out += f'<circle cx="{x}" cy="29" r="4" fill="#fff" opacity="{opacity}"/>'
    return out


CHAT_DRAWINGS = {
    "chat1.png": chat(dots(), "#7df3b4", "#14b85a", "#06652e"),
    "chat2.png": svg(
        '<path d="M30 8 H54 Q59 8 59 13 V28 Q59 33 54 33 H50 L52 41 L42 33 H30 Q25 33 25 28 V13 Q25 8 30 8Z" fill="#ffb74d" stroke="#b05f00" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M10 22 H36 Q41 22 41 27 V44 Q41 49 36 49 H22 L11 57 L13 49 H10 Q5 49 5 44 V27 Q5 22 10 22Z" fill="#4fa8ff" stroke="#0d4f9e" stroke-width="3" stroke-linejoin="round"/>'
        '<circle cx="15" cy="36" r="3" fill="#fff"/><circle cx="23" cy="36" r="3" fill="#fff"/><circle cx="31" cy="36" r="3" fill="#fff"/>'),
    "chat3.png": chat(
        '<path d="M32 25 C31 20 23 20 23 26 C23 31 28 34 32 39 C36 34 41 31 41 26 C41 20 33 20 32 25Z" fill="#fff"/>',
        "#ff9ccc", "#e5338a", "#7c0f47"),
    "chat4.png": chat(
        '<path d="M32 16.5 L35.5 24.5 L44 25.2 L37.6 30.8 L39.6 39.2 L32 34.8 L24.4 39.2 L26.4 30.8 L20 25.2 L28.5 24.5Z" fill="#fff"/>',
        "#8fd0ff", "#2586e0", "#0b3f80"),
    "chat5.png": chat(
        '<ellipse cx="26" cy="36" rx="6" ry="4.5" fill="#fff" transform="rotate(-20 26 36)"/>'
        f'<path d="M31 35 V17 Q37 19 41 24" {WHITE} stroke-width="3.5"/>',
        "#c9a4ff", "#8a4ddb", "#461a85"),
}

CHAT_GIF_FRAMES = [chat(dots(i), "#7df3b4", "#14b85a", "#06652e") for i in range(3)]


def button(scene, sky_top, sky_bottom):
    """A quick image button picture, 120x90."""
    defs = (f'<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky_top}"/>'
            f'<stop offset="1" stop-color="{sky_bottom}"/></linearGradient>')
    return svg(f'<rect x="1" y="1" width="118" height="88" rx="12" fill="url(#s)" stroke="#9fd4ff" stroke-width="2"/>'
               + scene, 120, 90, defs)


BUTTON_DRAWINGS = {
    "cheers.png": button(
        '<g transform="rotate(-14 44 50)"><path d="M30 22 H56 L53 70 Q52 76 46 76 H40 Q34 76 33 70Z" fill="#ffd25a" stroke="#fff" stroke-width="3"/>'
        '<path d="M30 22 H56 L55 33 H31Z" fill="#fffbea"/></g>'
        '<g transform="rotate(14 76 50)"><path d="M64 22 H90 L87 70 Q86 76 80 76 H74 Q68 76 67 70Z" fill="#ffd25a" stroke="#fff" stroke-width="3"/>'
        '<path d="M64 22 H90 L89 33 H65Z" fill="#fffbea"/></g>'
        '<path d="M60 6 V14 M50 9 L54 15 M70 9 L66 15" stroke="#fff" stroke-width="3" stroke-linecap="round"/>',
        "#1d5fbf", "#0a2458"),
    "lastorders.png": button(
        '<path d="M60 14 Q38 16 37 44 Q36 58 28 64 H92 Q84 58 83 44 Q82 16 60 14Z" fill="#ffc93c" stroke="#fff" stroke-width="3" stroke-linejoin="round"/>'
        '<circle cx="60" cy="11" r="5" fill="#ffc93c" stroke="#fff" stroke-width="3"/>'
        '<circle cx="60" cy="71" r="7" fill="#fff"/>'
        '<path d="M22 30 Q17 40 22 50 M98 30 Q103 40 98 50" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round"/>',
        "#3a2a8f", "#120b3d"),
    "dancefloor.png": button(
        '<path d="M60 4 V18" stroke="#dfe9ff" stroke-width="2"/>'
        '<circle cx="60" cy="44" r="26" fill="#b9c9e8" stroke="#fff" stroke-width="2.5"/>'
        '<path d="M34 44 H86 M38 31 H82 M38 57 H82 M60 18 V70 M47 21 Q40 44 47 67 M73 21 Q80 44 73 67" stroke="#6f86b3" stroke-width="1.6" fill="none"/>'
        '<path d="M47 30 L53 30 L53 36 L47 36Z M66 47 L72 47 L72 53 L66 53Z" fill="#fff"/>'
        '<path d="M14 20 L18 24 M14 24 L18 20 M100 64 L104 68 M100 68 L104 64 M98 16 L101 19 M98 19 L101 16" stroke="#fff" stroke-width="2" stroke-linecap="round"/>',
        "#7b1fa2", "#1a0638"),
}


SPLASH_PAGE = """<!DOCTYPE html><html><body style="margin:0;width:1024px;height:768px;overflow:hidden;
background:radial-gradient(ellipse at 50% 45%,#17479a 0%,#0a2259 50%,#020a22 100%);font-family:'DejaVu Sans',sans-serif;
color:#eaf5ff;display:flex;align-items:center;justify-content:center;position:relative">
<img src="{circles}" style="position:absolute;inset:0;width:100%;height:100%;object-fit:cover;opacity:.8">
<div style="position:relative;text-align:center">
<div style="font-size:150px;font-weight:bold;letter-spacing:20px;padding-left:20px;text-shadow:0 0 40px #4fb3ff,0 5px 8px #000">ZEB</div>
<div style="font-size:52px;letter-spacing:26px;padding-left:26px;color:#9fd0ff;font-weight:bold">VARIRO</div>
</div></body></html>"""


def make_splash():
    """The output window's start picture: a 1024x768 JPEG, Chromium's own encoding."""
    import shutil, subprocess, tempfile
    circles = os.path.abspath(os.path.join(CONF, "Templates", "800x600", "Blue Circles", "circles.svg"))
    target = os.path.join(CONF, "Splash Background", "splashscreen.jpg")
    browser = shutil.which("chromium") or shutil.which("google-chrome")
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "splash.html")
        with open(page, "w") as f:
            f.write(SPLASH_PAGE.replace("{circles}", "file://" + circles))
        subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--force-device-scale-factor=1", "--window-size=1024,768", f"--screenshot={target}",
                        "file://" + page], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    print(f"Conf/Splash Background/splashscreen.jpg: {os.path.getsize(target)} bytes")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.relpath(path, os.path.join(CONF, '..'))}: {len(data)} bytes")


def main():
    items = []
    for name, text in {**EMOTICON_DRAWINGS, **ICON_DRAWINGS, **CHAT_DRAWINGS}.items():
        items.append((name, text, 64, 64))
    for i, text in enumerate(CHAT_GIF_FRAMES):
        items.append((f"chat1.gif#{i}", text, 64, 64))
    for name, text in BUTTON_DRAWINGS.items():
        items.append((name, text, 120, 90))
    drawn = rasterlib.render_svgs(items)

    for name in {**EMOTICON_DRAWINGS, **ICON_DRAWINGS, **CHAT_DRAWINGS}:
        write(os.path.join(EMOTICONS, name), rasterlib.png_encode(64, 64, drawn[name]))
    for name in BUTTON_DRAWINGS:
        write(os.path.join(QUICK, name), rasterlib.png_encode(120, 90, drawn[name]))
    frames = [drawn[f"chat1.gif#{i}"] for i in range(3)]
    write(os.path.join(EMOTICONS, "chat1.gif"), rasterlib.gif_encode(64, 64, frames, delay_cs=40))
    # The "no gender" picture: the same size as the gender icons, all see-through.
    clear = [bytearray(64 * 4) for _ in range(64)]
    write(os.path.join(EMOTICONS, "blankgender.gif"), rasterlib.gif_encode(64, 64, [clear]))
    make_splash()


if __name__ == "__main__":
    main()
