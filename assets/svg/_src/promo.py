from art import *
from ui2 import panel

# The cross-promotion screen: its panel, and the panel's top and bottom bands cut out of the
# same drawing, drawn again over the scrolling list so entries running past its window hide.
PW, PH, HEAD = 600, 960, 130
HEAD_BAND, FOOT_BAND = 210, 180
TEAL_HEAD = (TEAL, TEAL_D, TEAL_L)


def make():
    out = []
    out.append(panel("panel_ourgames", PW, PH, head=HEAD, headcol=TEAL_HEAD).save("promo/panel_ourgames.svg"))
    for stem, y0, h in (("panel_ourgames_head", 0, HEAD_BAND), ("panel_ourgames_foot", PH - FOOT_BAND, FOOT_BAND)):
        s = panel(stem, PW, PH, head=HEAD, headcol=TEAL_HEAD)
        s.w, s.h, s.vb = PW, h, (0, y0, PW, h)
        out.append(s.save(f"promo/{stem}.svg"))

    # The picture of an entry whose game sent none: a friendly stack of rounded tiles under a
    # sparkle, in the list card's picture well (132 x 132).
    s = Svg(132, 132, (0, 0, 132, 132), "game_template")
    bg = s.lin("bg", 0, 0, 0, 132, [(0, SKY_L), (1, SKY)])
    s.add(rect(3, 3, 126, 126, rx=24, fill=bg, stroke=OUT, sw=5),
          gloss(16, 10, 100, 10, op=0.5),
          rect(22, 62, 42, 42, rx=10, fill=ORA, stroke=OUT, sw=4),
          rect(68, 62, 42, 42, rx=10, fill=PINK, stroke=OUT, sw=4),
          rect(45, 20, 42, 42, rx=10, fill=YEL, stroke=OUT, sw=4),
          circle(36, 83, 6, fill=WHITE, op=0.8), circle(89, 83, 6, fill=WHITE, op=0.8),
          circle(66, 41, 6, fill=WHITE, op=0.8),
          path(sparkle_path(108, 26, 10), fill=WHITE, stroke=OUT, sw=2.5))
    out.append(s.save("promo/game_template.svg"))

    # The privacy button: a blue pill with a shield on the left, the caption set by the game.
    s = Svg(260, 90, (0, 0, 260, 98), "btn_privacy_pill")
    s.add(rect(4, 12, 252, 80, rx=40, fill=SKY_D, stroke=OUT, sw=5),
          rect(4, 4, 252, 80, rx=40, fill=s.lin("f", 0, 4, 0, 84, [(0, SKY_L), (1, SKY)]), stroke=OUT, sw=5),
          rect(40, 12, 150, 9, rx=4.5, fill=WHITE, op=0.5),
          path("M44,22 L62,29 Q62,56 44,68 Q26,56 26,29 Z", fill=WHITE, stroke=OUT, sw=4),
          circle(44, 42, 5, fill=OUT), path("M41,45 L39,56 H49 L47,45 Z", fill=OUT))
    out.append(s.save("promo/btn_privacy_pill.svg"))
    return out


if __name__ == "__main__":
    for f in make():
        print(f)
