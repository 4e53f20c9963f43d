"""The desktop icon: the title's house on its tile, squared up to fill an icon's frame.

The build rasterises it into the hicolor PNG sizes, so it has to read at 16 pixels too:
the sparkles stay out and the outlines are a little heavier than the title's.
"""
from art import *


def app_icon(s):
    face = s.lin("face", 0, 20, 0, 236, [(0, YEL_L), (1, YEL)])
    # The title's house, drawn in its 220-unit frame, scaled to sit in the tile's middle.
    house = [
        path("M66,168 V118 H154 V168 Q154,176 146,176 H74 Q66,176 66,168 Z", fill=WHITE, stroke=OUT, sw=6),
        path("M52,122 L110,70 L168,122", stroke=OUT, sw=20), path("M52,122 L110,70 L168,122", stroke=COR, sw=11),
        rect(134, 72, 14, 30, rx=4, fill=BRN_L, stroke=OUT, sw=5),
        path("M110,162 C92,150 94,134 103,134 C107,134 110,138 110,138 C110,138 113,134 117,134 C126,134 128,150 110,162 Z",
             fill=PINK, stroke=OUT, sw=5),
    ]
    return "\n".join([
        rect(14, 26, 228, 218, rx=52, fill=YEL_D, stroke=OUT, sw=8),
        rect(14, 12, 228, 218, rx=52, fill=face, stroke=OUT, sw=8),
        rect(46, 26, 110, 14, rx=7, fill=WHITE, op=0.6),
        g(house, tf="translate(128 126) scale(1.42) translate(-110 -123)"),
    ])


if __name__ == "__main__":
    s = Svg(256, 256, (0, 0, 256, 256), "app_icon")
    s.add(app_icon(s))
    s.save("logo/app_icon.svg")
