#!/usr/bin/env python3
"""Draws the sample content server's pictures as SVG (standard library only).

Three games of ours, each with a motif drawn in a 160 x 160 box: the list entry picture
(160 x 160), the bottom banner (600 x 160) and the title popup (520 x 640). The look follows
the game's art: bright flat colours, a soft highlight, rounded shapes, a dark plum outline.
Colours are flat and see-through parts use fill-opacity, which every SVG renderer draws the
same; texts use the Comfortaa font (fonts-comfortaa), which render.sh's rsvg-convert finds
through fontconfig.

Run ./render.sh after changing this script; commit the SVG files and the PNG files with it.
"""

import os

OUT = os.path.dirname(os.path.abspath(__file__))
INK = "#4A2F5E"
FONT = "Comfortaa"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def rrect(x, y, w, h, r, fill, stroke=INK, sw=6, opacity=None):
    extra = f' fill-opacity="{opacity}" stroke-opacity="{opacity}"' if opacity is not None else ""
    line = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ' stroke="none"'
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}"{line}{extra}/>\n'


def circle(cx, cy, r, fill, stroke=INK, sw=5, opacity=None):
    extra = f' fill-opacity="{opacity}" stroke-opacity="{opacity}"' if opacity is not None else ""
    line = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ' stroke="none"'
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{line}{extra}/>\n'


def path(d, fill, stroke=INK, sw=5, opacity=None):
    extra = f' fill-opacity="{opacity}" stroke-opacity="{opacity}"' if opacity is not None else ""
    line = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
            if stroke else "")
    return f'<path d="{d}" fill="{fill}"{line}{extra}/>\n'


def sparkle(cx, cy, s, fill="#FFFFFF"):
    d = (f"M{cx},{cy - s} Q{cx + s * 0.12},{cy - s * 0.12} {cx + s},{cy} "
         f"Q{cx + s * 0.12},{cy + s * 0.12} {cx},{cy + s} Q{cx - s * 0.12},{cy + s * 0.12} {cx - s},{cy} "
         f"Q{cx - s * 0.12},{cy - s * 0.12} {cx},{cy - s} Z")
    return path(d, fill, stroke=None)


def text(x, y, size, words, fill="#FFFFFF", anchor="middle", shadow=True):
    """A title with the game's outlined look: a plum copy offset below, the text on top."""
    common = f'font-family="{FONT}" font-weight="bold" font-size="{size}" text-anchor="{anchor}"'
    out = ""
    if shadow:
        out += f'<text x="{x}" y="{y + size * 0.09:.1f}" {common} fill="{INK}">{words}</text>\n'
    out += f'<text x="{x}" y="{y}" {common} fill="{fill}">{words}</text>\n'
    return out


def place(group, x, y, scale):
    return f'<g transform="translate({x} {y}) scale({scale})">\n{group}</g>\n'


# ---- The three motifs, each in a 160 x 160 box ----

def bubble_orchard():
    g = rrect(6, 6, 148, 148, 34, "#8EE06A")
    g += rrect(14, 14, 132, 56, 26, "#B6EE8E", stroke=None)
    # Grass hills.
    g += path("M9,118 Q50,92 92,114 Q124,98 151,110 L151,124 Q151,151 124,151 L36,151 Q9,151 9,124 Z",
              "#5FC24A", stroke=None)
    # The big bubble with a cherry pair inside.
    g += circle(80, 76, 46, "#FFB7D5", sw=5)
    g += circle(80, 76, 38, "#FFD3E6", stroke=None)
    g += path("M70,54 Q80,44 96,48", "none", sw=4)
    g += path("M80,52 Q74,66 66,82 M80,52 Q88,68 96,84", "none", sw=4)
    g += path("M80,52 Q92,40 104,46 Q94,54 80,52 Z", "#6CCB4F", sw=3)
    g += circle(64, 90, 14, "#FF4F6D", sw=4)
    g += circle(96, 92, 14, "#FF4F6D", sw=4)
    g += circle(59, 85, 4, "#FFFFFF", stroke=None, opacity=0.8)
    g += circle(91, 87, 4, "#FFFFFF", stroke=None, opacity=0.8)
    g += path("M52,52 Q58,40 72,36", "none", stroke="#FFFFFF", sw=5, opacity=0.9)
    # Small bubbles drifting up.
    g += circle(130, 40, 11, "#FFFFFF", sw=3, opacity=0.85)
    g += circle(136, 70, 6, "#FFFFFF", sw=3, opacity=0.85)
    g += circle(28, 44, 8, "#FFFFFF", sw=3, opacity=0.85)
    g += rrect(6, 6, 148, 148, 34, "none")
    return g


def paper_comet():
    g = rrect(6, 6, 148, 148, 34, "#5B4BE0")
    g += rrect(16, 14, 128, 40, 20, "#7E6BFF", stroke=None)
    # Stars and a moon.
    g += sparkle(30, 34, 9, "#FFF0A6")
    g += sparkle(128, 128, 7, "#FFF0A6")
    g += sparkle(52, 62, 5)
    g += circle(124, 38, 15, "#FFF3B0", sw=4)
    g += circle(131, 33, 12, "#5B4BE0", stroke=None)
    # The comet tail behind the plane.
    g += path("M18,140 Q40,112 70,100 L80,116 Q50,126 30,146 Z", "#FFC933", sw=4)
    g += path("M28,138 Q46,120 70,110", "none", stroke="#FFF3B0", sw=5)
    # The folded paper plane.
    g += path("M56,98 L136,58 L96,132 L84,108 Z", "#FFFFFF", sw=5)
    g += path("M84,108 L136,58 L76,112 Z", "#D9D3FF", sw=4)
    g += path("M84,108 L90,124", "none", sw=4)
    g += rrect(6, 6, 148, 148, 34, "none")
    return g


def lantern_bay():
    g = rrect(6, 6, 148, 148, 34, "#FFB35C")
    g += rrect(16, 14, 128, 40, 20, "#FFD08A", stroke=None)
    # The sea in two bands.
    g += path("M9,96 Q30,88 50,96 Q70,104 90,96 Q110,88 130,96 Q142,100 151,96 L151,124 Q151,151 124,151 "
              "L36,151 Q9,151 9,124 Z", "#3FC1C9", stroke=None)
    g += path("M9,120 Q30,112 50,120 Q70,128 90,120 Q110,112 130,120 Q142,124 151,120 L151,124 Q151,151 124,151 "
              "L36,151 Q9,151 9,124 Z", "#2A9DB5", stroke=None)
    # The little boat with its mast, the arm, and the lantern hanging from it.
    g += path("M34,100 L114,100 Q108,122 88,124 L60,124 Q40,122 34,100 Z", "#E8558F", sw=5)
    g += path("M46,109 L102,109", "none", stroke="#FFFFFF", sw=4, opacity=0.7)
    g += path("M64,100 L64,36 L108,36", "none", sw=5)
    g += circle(108, 70, 24, "#FFF3B0", stroke=None, opacity=0.55)
    g += path("M108,36 L108,52", "none", sw=4)
    g += path("M98,56 L118,56 L114,84 L102,84 Z", "#FFC933", sw=4)
    g += rrect(96, 50, 24, 8, 4, "#E8558F", sw=4)
    g += rrect(99, 82, 18, 7, 3.5, "#E8558F", sw=4)
    g += circle(108, 70, 5, "#FFFFFF", stroke=None)
    # Waves and a far star.
    g += path("M22,138 Q30,132 38,138 M110,140 Q118,134 126,140", "none", stroke="#FFFFFF", sw=4, opacity=0.8)
    g += sparkle(34, 40, 8)
    g += rrect(6, 6, 148, 148, 34, "none")
    return g


GAMES = [
    # file stem, title, tagline, motif, card colour, highlight
    ("bubble_orchard", "Bubble Orchard", "Pop, grow, bloom!", bubble_orchard, "#6CCB4F", "#B6EE8E"),
    ("paper_comet", "Paper Comet", "Race the night sky!", paper_comet, "#5B4BE0", "#9C8CFF"),
    ("lantern_bay", "Lantern Bay", "Light the way home!", lantern_bay, "#FF9A3C", "#FFD08A"),
]


def button(cx, cy, w, h, words, size):
    g = rrect(cx - w / 2, cy - h / 2 + 6, w, h, h / 2, INK, stroke=None, opacity=0.3)
    g += rrect(cx - w / 2, cy - h / 2, w, h, h / 2, "#FFD447", sw=5)
    g += rrect(cx - w / 2 + 12, cy - h / 2 + 7, w - 24, h * 0.3, h * 0.15, "#FFFFFF", stroke=None, opacity=0.55)
    g += text(cx, cy + size * 0.36, size, words, fill=INK, shadow=False)
    return g


def banner(title, tagline, motif, colour, light):
    """The bottom banner of the cross-promotion screen: 600 x 160."""
    g = rrect(6, 10, 588, 144, 40, INK, stroke=None, opacity=0.3)
    g += rrect(6, 4, 588, 144, 40, colour)
    g += rrect(18, 12, 564, 44, 22, light, stroke=None, opacity=0.5)
    g += sparkle(560, 30, 10)
    g += sparkle(200, 126, 6)
    g += place(motif(), 14, 10, 0.82)
    g += text(160, 64, 38, title, anchor="start")
    g += text(162, 112, 21, tagline, anchor="start", shadow=False)
    g += button(512, 108, 124, 50, "PLAY", 22)
    return svg(600, 160, g)


def popup(title, tagline, motif, colour, light):
    """The title screen's banner popup: 520 x 640."""
    g = rrect(10, 18, 500, 612, 56, INK, stroke=None, opacity=0.3)
    g += rrect(10, 8, 500, 612, 56, colour)
    g += rrect(28, 22, 464, 100, 40, light, stroke=None, opacity=0.5)
    for x, y, s in ((62, 170, 14), (462, 160, 10), (440, 470, 8), (70, 430, 9)):
        g += sparkle(x, y, s)
    g += text(260, 92, 46, title)
    g += place(motif(), 110, 130, 1.9)
    g += text(260, 486, 30, tagline)
    g += button(260, 560, 220, 70, "PLAY NOW", 30)
    return svg(520, 640, g)


def write(name, content):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(content)


def main():
    for stem, title, tagline, motif, colour, light in GAMES:
        write(f"{stem}.svg", svg(160, 160, motif()))
        write(f"{stem}_banner.svg", banner(title, tagline, motif, colour, light))
        write(f"{stem}_popup.svg", popup(title, tagline, motif, colour, light))


if __name__ == "__main__":
    main()
