"""Shop pieces: costume cards, land rows, tabs, gauges, state buttons."""
from art import *
from ui import pill_button, icon_lock, icon_check, icon_hammer, icon_undo, icon_double
import pobbi as P
from lands import island
from ui2 import panel

SKILL_ICON = {2: (icon_hammer, ORA), 3: (icon_undo, TEAL), 4: (icon_double, PINK)}
CARD_TINT = {1: "#D2F7AF", 2: "#F7FAB8", 3: "#D3F8F6", 4: "#CCFAD7"}


def card(n):
    s = Svg(540, 190, (0, 0, 540, 196), f"card_s0{n}")
    s.add(rect(4, 12, 532, 180, rx=34, fill="#E9D8BE", stroke=OUT, sw=5),
          rect(4, 4, 532, 180, rx=34, fill=WHITE, stroke=OUT, sw=5),
          rect(18, 16, 164, 156, rx=28, fill=CARD_TINT[n], stroke=OUT, sw=4),
          ellipse(100, 150, 56, 14, fill=WHITE, op=0.5))
    r = P.build()
    fig = r.compose(f"fig{n}", P.dress(n))
    # place the figure (design box -20,-70,260,320) into the portrait window
    body = "\n".join(fig.body)
    s.defs += fig.defs
    s.add(g(body, tf="translate(40 20) scale(0.45) translate(20 70)"))
    if n in SKILL_ICON:
        fn, col = SKILL_ICON[n]
        s.add(circle(162, 150, 24, fill=col, stroke=OUT, sw=4), g(fn(s), tf="translate(142 130) scale(0.4)"))
    s.add(rect(200, 22, 180, 8, rx=4, fill=CARD_TINT[n]))
    return s


def make():
    out = []
    for n in (1, 2, 3, 4):
        out.append(card(n).save(f"shop/card_s0{n}.svg"))
    s = Svg(560, 175, (0, 0, 560, 180), "land_row")
    s.add(rect(4, 12, 552, 164, rx=32, fill="#E9D8BE", stroke=OUT, sw=5),
          rect(4, 4, 552, 164, rx=32, fill=WHITE, stroke=OUT, sw=5),
          rect(16, 14, 170, 144, rx=26, fill=s.lin("sky", 0, 14, 0, 158, [(0, SKY_L), (1, "#EFFFF0")]), stroke=OUT, sw=4),
          path("M40,40 Q52,28 66,36 Q78,28 88,40 Z", fill=WHITE, op=0.8))
    out.append(s.save("shop/land_row.svg"))
    s = Svg(64, 64, (0, 0, 100, 100), "lock")
    s.add(icon_lock(s))
    out.append(s.save("shop/lock.svg"))

    def coin_left(s):
        return coin_art(s, 42, 40, 22, "c")
    s = pill_button("btn_buy", 190, 80, GRN, GRN_D, GRN_L)
    s.add(coin_left(s))
    out.append(s.save("shop/btn_buy.svg"))
    s = pill_button("btn_select", 190, 80, SKY, SKY_D, SKY_L)
    out.append(s.save("shop/btn_select.svg"))
    s = pill_button("btn_land_lock", 200, 80, GREY, GREY_D, GREY_L)
    s.add(g(icon_lock(s), tf="translate(16 12) scale(0.5)"))
    out.append(s.save("shop/btn_land_lock.svg"))
    s = pill_button("btn_land_accept", 200, 80, ORA, ORA_D, YEL_L)
    s.add(path(sparkle_path(34, 38, 14), fill=WHITE, stroke=OUT, sw=2.5), path(sparkle_path(170, 30, 8), fill=WHITE))
    out.append(s.save("shop/btn_land_accept.svg"))
    s = pill_button("btn_land_complete", 200, 80, GOLD, GOLD_D, GOLD_L)
    s.add(g(icon_check(s), tf="translate(14 14) scale(0.48)"))
    out.append(s.save("shop/btn_land_complete.svg"))
    # built mark: a rosette with a tick
    s = Svg(96, 96, (0, 0, 96, 100), "built_mark")
    s.add(path("M30,60 L20,96 L34,88 L42,100 L48,66 Z", fill=COR, stroke=OUT, sw=4),
          path("M66,60 L76,96 L62,88 L54,100 L48,66 Z", fill=COR, stroke=OUT, sw=4),
          path(rstar(48, 44, 42, 34, n=14, round_=0.3), fill=GOLD, stroke=OUT, sw=4),
          circle(48, 44, 28, fill=GOLD_L, stroke=OUT, sw=3),
          path("M34,44 L44,54 L62,34", stroke=OUT, sw=11), path("M34,44 L44,54 L62,34", stroke=GRN, sw=6))
    out.append(s.save("shop/built_mark.svg"))
    # progress gauge
    s = Svg(300, 36, (0, 0, 300, 36), "gauge_bg")
    s.add(rect(3, 3, 294, 30, rx=15, fill="#E9DDF0", stroke=OUT, sw=4), rect(12, 8, 200, 5, rx=2.5, fill=WHITE, op=0.6))
    out.append(s.save("shop/gauge_bg.svg"))
    s = Svg(300, 36, (0, 0, 300, 36), "gauge_fill")
    s.add(rect(3, 3, 294, 30, rx=15, fill=s.lin("f", 0, 3, 0, 33, [(0, "#B4F08E"), (1, GRN_D)]), stroke=OUT, sw=4),
          rect(14, 8, 272, 6, rx=3, fill=WHITE, op=0.55))
    for x in range(30, 290, 40):
        s.add(path(f"M{x},30 L{x + 16},6", stroke=WHITE, sw=6, op=0.2))
    out.append(s.save("shop/gauge_fill.svg"))
    # tabs
    for state, (c, d, l) in (("on", (YEL, YEL_D, YEL_L)), ("off", (GREY_L, GREY, WHITE))):
        s = Svg(270, 90, (0, 0, 270, 94), "tab_" + state)
        s.add(path("M4,90 V34 Q4,6 32,6 H238 Q266,6 266,34 V90 Z", fill=d, stroke=OUT, sw=5),
              path("M4,84 V30 Q4,2 32,2 H238 Q266,2 266,30 V84 Z", fill=s.lin("f", 0, 2, 0, 84, [(0, l), (1, c)]), stroke=OUT, sw=5),
              rect(30, 10, 150, 9, rx=4.5, fill=WHITE, op=0.55))
        out.append(s.save(f"shop/tab_{state}.svg"))
    s = Svg(64, 64, (0, 0, 220, 220), "tab_icon_pobbi")
    r = P.build()
    fig = r.compose("ti", P.dress(1))
    s.defs += fig.defs
    s.add(g("\n".join(fig.body), tf="translate(0 0) scale(0.78) translate(30 40)"))
    out.append(s.save("shop/tab_icon_pobbi.svg"))
    s = Svg(64, 64, (0, 20, 200, 180), "tab_icon_land")
    s.add(island(s, "#A8EC7A", GRN), path("M70,116 Q70,70 100,70 Q130,70 130,116 Z", fill=WHITE, stroke=OUT, sw=5),
          path("M60,84 L100,50 L140,84", stroke=OUT, sw=14), path("M60,84 L100,50 L140,84", stroke=COR, sw=7),
          rect(92, 94, 16, 24, rx=5, fill=SKY, stroke=OUT, sw=4))
    out.append(s.save("shop/tab_icon_land.svg"))
    # The shop's panel, and its top and bottom bands cut out of the same drawing: drawn again
    # over the scrolling land list, they hide the rows that run past the list's window.
    PW, PH, HEAD = 620, 1080, 130
    out.append(panel("panel_shop", PW, PH, head=HEAD, headcol=(ORA, ORA_D, YEL_L)).save("shop/panel_shop.svg"))
    for stem, y0, h in (("panel_shop_head", 0, 240), ("panel_shop_foot", PH - 190, 190)):
        s = panel(stem, PW, PH, head=HEAD, headcol=(ORA, ORA_D, YEL_L))
        s.w, s.h, s.vb = PW, h, (0, y0, PW, h)
        out.append(s.save(f"shop/{stem}.svg"))
    return out


if __name__ == "__main__":
    for f in make():
        print(f)
