"""The statistics screen: its panel, the cards of the figures, the chart wells, the best
score's star, and the menu's round button with its chart icon."""
from art import *
from ui import round_base
from ui2 import panel


def icon_stats(s):
    return "\n".join([
        rect(12, 14, 76, 72, rx=12, fill=WHITE, stroke=OUT, sw=5),
        rect(22, 56, 12, 22, rx=3, fill=TEAL_L, stroke=OUT, sw=4),
        rect(44, 44, 12, 34, rx=3, fill=TEAL_L, stroke=OUT, sw=4),
        rect(66, 30, 12, 48, rx=3, fill=TEAL_L, stroke=OUT, sw=4),
        path("M22,44 L46,30 L60,36 L80,20", stroke=OUT, sw=9),
        path("M22,44 L46,30 L60,36 L80,20", stroke=COR, sw=4),
    ])


def card(name, w, h, col=WHITE, edge="#E9D8BE"):
    s = Svg(w, h, (0, 0, w, h), name)
    s.add(rect(3, 7, w - 6, h - 10, rx=22, fill=edge, stroke=OUT, sw=4),
          rect(3, 3, w - 6, h - 10, rx=22, fill=col, stroke=OUT, sw=4),
          rect(20, 10, w - 40, 6, rx=3, fill=WHITE, op=0.8))
    return s


def chart(name, w, h):
    s = Svg(w, h, (0, 0, w, h), name)
    s.add(rect(3, 3, w - 6, h - 6, rx=24, fill="#FFFDF6", stroke="#E9D8BE", sw=4))
    # faint rules at the quarters of the bars' height, which the game lays out from 40 to h - 40
    for i in range(1, 4):
        y = 40 + (h - 80) * i / 4
        s.add(line(24, y, w - 24, y, stroke="#E9D8BE", sw=2, op=0.8))
    s.add(line(20, h - 40, w - 20, h - 40, stroke=OUT, sw=4, op=0.5))
    return s


def make():
    out = []
    out.append(panel("st_panel", 600, 1080, head=120, headcol=(TEAL, TEAL_D, TEAL_L), inner=False)
               .save("stats/panel.svg"))
    out.append(card("st_card", 176, 80).save("stats/card.svg"))
    out.append(chart("st_chart", 540, 220).save("stats/chart.svg"))
    s = Svg(40, 40, (0, 0, 40, 40), "st_star")
    s.add(path(rstar(20, 21, 17, 7.5, round_=0.15), fill=GOLD, stroke=OUT, sw=3.5),
          path(rstar(20, 21, 8, 3.5, round_=0.15), fill=GOLD_L))
    out.append(s.save("stats/star.svg"))

    s = Svg(80, 80, (0, 0, 100, 100), "icon_stats")
    s.add(icon_stats(s))
    out.append(s.save("ui/icon_stats.svg"))
    s = Svg(120, 120, (0, 0, 120, 126), "btn_stats")
    s.add(round_base(s, 60, 58, 52, TEAL, TEAL_D, TEAL_L))
    s.add(g(icon_stats(s), tf="translate(22 20) scale(0.76)"))
    out.append(s.save("ui/btn_stats.svg"))
    return out


if __name__ == "__main__":
    for f in make():
        print(f)
