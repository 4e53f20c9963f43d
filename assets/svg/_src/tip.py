from art import *


def make_tip():
    """The tip popup's arrow between the tiles that merge and the tile they make."""
    s = Svg(80, 64, (0, 0, 80, 68), "tip_arrow")
    body = "M6,22 H42 V8 Q42,2 47,5 L75,29 Q79,33 75,37 L47,61 Q42,64 42,58 V44 H6 Q2,44 2,40 V26 Q2,22 6,22 Z"
    s.add(g(path(body, fill=ORA_D, stroke=OUT, sw=5), tf="translate(0 4)"),
          path(body, fill=s.lin("f", 0, 4, 0, 62, [(0, YEL_L), (0.5, ORA), (1, ORA)]), stroke=OUT, sw=5),
          rect(10, 26, 28, 6, rx=3, fill=WHITE, op=0.6))
    return [s.save("ui/tip_arrow.svg")]


if __name__ == "__main__":
    for f in make_tip():
        print(f)
