"""The leaderboard screen: its panel, the trophy, the top-score plate, score rows and the
medals of the first three places."""
from art import *
from ui2 import panel


def trophy(s, cx=80, cy=80):
    cup = s.lin("cup", cx - 50, 0, cx + 50, 0, [(0, GOLD_D), (0.35, GOLD_L), (0.6, GOLD), (1, GOLD_D)])
    base = s.lin("base", 0, cy + 40, 0, cy + 70, [(0, BRN), (1, BRN_D)])
    return "\n".join([
        ellipse(cx, cy + 72, 54, 8, fill="#3E2850", op=0.25),
        # handles behind the cup
        path(f"M{cx-40},{cy-42} C{cx-78},{cy-46} {cx-76},{cy+8} {cx-32},{cy+6}", stroke=OUT, sw=16),
        path(f"M{cx-40},{cy-42} C{cx-78},{cy-46} {cx-76},{cy+8} {cx-32},{cy+6}", stroke=GOLD, sw=7),
        path(f"M{cx+40},{cy-42} C{cx+78},{cy-46} {cx+76},{cy+8} {cx+32},{cy+6}", stroke=OUT, sw=16),
        path(f"M{cx+40},{cy-42} C{cx+78},{cy-46} {cx+76},{cy+8} {cx+32},{cy+6}", stroke=GOLD, sw=7),
        rect(cx - 12, cy + 14, 24, 30, fill=GOLD_D, stroke=OUT, sw=5),
        path(f"M{cx-48},{cy-58} H{cx+48} V{cy-30} C{cx+48},{cy+6} {cx+24},{cy+26} {cx},{cy+26} "
             f"C{cx-24},{cy+26} {cx-48},{cy+6} {cx-48},{cy-30} Z", fill=cup, stroke=OUT, sw=6),
        rect(cx - 52, cy - 66, 104, 14, rx=7, fill=GOLD_L, stroke=OUT, sw=5),
        path(rstar(cx, cy - 20, 19, 8.5, round_=0.15), fill="#FFF6B8", stroke=GOLD_D, sw=3),
        path(f"M{cx-34},{cy-46} C{cx-36},{cy-26} {cx-28},{cy-8} {cx-16},{cy+4}", stroke=WHITE, sw=6, op=0.7),
        rect(cx - 36, cy + 40, 72, 28, rx=8, fill=base, stroke=OUT, sw=5),
        rect(cx - 22, cy + 48, 44, 10, rx=5, fill=GOLD, stroke=OUT, sw=3),
        path(sparkle_path(cx + 58, cy - 62, 12), fill=WHITE, stroke=OUT, sw=3),
        path(sparkle_path(cx - 62, cy - 20, 8), fill=YEL_L, stroke=OUT, sw=2.5),
    ])


def medal(s, name, col, dark, light):
    face = s.rad("face", 34, 40, 40, [(0, light), (0.6, col), (1, dark)])
    return "\n".join([
        path("M16,4 L32,30 L22,36 L6,10 Z", fill=COR, stroke=OUT, sw=4),
        path("M52,4 L36,30 L46,36 L62,10 Z", fill=SKY, stroke=OUT, sw=4),
        circle(34, 48, 26, fill=dark, stroke=OUT, sw=5),
        circle(34, 45, 26, fill=face, stroke=OUT, sw=5),
        circle(34, 45, 18, fill=None, stroke=dark, sw=3, op=0.7),
        path("M20,38 A16,16 0 0 1 32,28", stroke=WHITE, sw=4, op=0.8),
    ])


def make():
    out = []
    out.append(panel("lb_panel", 580, 880, head=130, headcol=(GOLD, GOLD_D, GOLD_L)).save("leaderboard/panel.svg"))

    s = Svg(160, 160, (0, 0, 160, 160), "lb_trophy")
    s.add(trophy(s))
    out.append(s.save("leaderboard/trophy.svg"))

    # the top score: a plum plate with a gold rim, the number drawn by the game
    s = Svg(480, 150, (0, 0, 480, 156), "lb_top")
    fill = s.lin("f", 0, 6, 0, 146, [(0, OUT2), (1, OUT)])
    s.add(rect(4, 12, 472, 140, rx=40, fill="#3E2850", op=0.35),
          rect(4, 4, 472, 140, rx=40, fill=fill, stroke="#2E1C3B", sw=5),
          rect(14, 14, 452, 120, rx=32, fill=None, stroke=GOLD, sw=4, op=0.9),
          rect(40, 22, 200, 9, rx=4.5, fill=WHITE, op=0.2))
    for x in (30, 450):
        s.add(path(rstar(x, 74, 9, 4, round_=0.2), fill=GOLD, stroke="#2E1C3B", sw=2))
    out.append(s.save("leaderboard/top_plate.svg"))

    # one of the player's best scores: the place sits in the round well on the left
    s = Svg(500, 92, (0, 0, 500, 96), "lb_row")
    s.add(rect(4, 10, 492, 82, rx=30, fill="#E9D8BE", stroke=OUT, sw=4),
          rect(4, 4, 492, 82, rx=30, fill=WHITE, stroke=OUT, sw=4),
          circle(50, 45, 30, fill=CREAM, stroke="#E9D8BE", sw=3),
          rect(100, 14, 160, 7, rx=3.5, fill=YEL_L, op=0.9))
    out.append(s.save("leaderboard/row.svg"))

    # the place of the fourth score and below, the number drawn by the game
    s = Svg(68, 76, (0, 0, 68, 76), "lb_badge")
    s.add(circle(34, 48, 26, fill="#E9D8BE", stroke=OUT, sw=5),
          circle(34, 45, 26, fill=SKY_L, stroke=OUT, sw=5),
          path("M20,38 A16,16 0 0 1 32,28", stroke=WHITE, sw=4, op=0.8))
    out.append(s.save("leaderboard/badge.svg"))

    for n, cols in ((1, (GOLD, GOLD_D, GOLD_L)), (2, (GREY, GREY_D, GREY_L)), (3, (BRN, BRN_D, BRN_L))):
        s = Svg(68, 76, (0, 0, 68, 76), f"lb_medal_{n}")
        s.add(medal(s, f"m{n}", *cols))
        out.append(s.save(f"leaderboard/medal_{n}.svg"))
    return out


if __name__ == "__main__":
    for f in make():
        print(f)
