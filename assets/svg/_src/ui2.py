from art import *
from ui import icon_hammer, icon_double, icon_close, icon_check, round_base, icon_video


def panel(name, w, h, head=0, col=CREAM, headcol=(SKY, SKY_D, SKY_L), inner=True):
    s = Svg(w, h, (0, 0, w, h), name)
    r = 40 if w < 560 else 48
    body = s.lin("body", 0, 0, 0, h, [(0, "#FFFDF6"), (1, col)])
    s.add(rect(6, 14, w - 12, h - 20, rx=r, fill="#E9D8BE", stroke=OUT, sw=6),
          rect(6, 6, w - 12, h - 20, rx=r, fill=body, stroke=OUT, sw=6))
    if head:
        c, d, l = headcol
        hg = s.lin("head", 0, 6, 0, head, [(0, l), (0.6, c), (1, c)])
        s.add(path(f"M6,{6 + r} A{r},{r} 0 0 1 {6 + r},6 H{w - 6 - r} A{r},{r} 0 0 1 {w - 6},{6 + r} V{head} H6 Z",
                   fill=hg, stroke=OUT, sw=6),
              rect(30, 18, w - 60, 12, rx=6, fill=WHITE, op=0.45),
              path(f"M6,{head} H{w - 6}", stroke=OUT, sw=6))
        # scalloped trim under the header
        n = int((w - 60) / 44)
        step = (w - 60) / n
        for i in range(n):
            cx = 30 + step * (i + 0.5)
            s.add(circle(cx, head + 4, 8, fill=l, stroke=OUT, sw=3))
    if inner:
        top = head + 26 if head else 28
        s.add(rect(26, top, w - 52, h - top - 40, rx=r - 14, fill="#FFFFFF", op=0.55, stroke="#E9D8BE", sw=3))
    # tiny corner dots for a friendly finish
    if not head:
        s.add(rect(40, 16, w - 80, 10, rx=5, fill=WHITE, op=0.9))
    return s


def make_panels():
    out = []
    out.append(panel("panel_dialog", 520, 320).save("ui/panel_dialog.svg"))
    out.append(panel("panel_popup", 580, 880, head=130).save("ui/panel_popup.svg"))
    out.append(panel("panel_popup_pink", 580, 880, head=130, headcol=(PINK, PINK_D, PINK_L)).save("ui/panel_popup_pink.svg"))
    out.append(panel("panel_popup_green", 580, 880, head=130, headcol=(GRN, GRN_D, GRN_L)).save("ui/panel_popup_green.svg"))
    out.append(panel("panel_menu", 540, 860, head=120, headcol=(PUR, PUR_D, PUR_L)).save("ui/panel_menu.svg"))
    out.append(panel("panel_mid", 560, 560, head=110, headcol=(ORA, ORA_D, YEL_L)).save("ui/panel_mid.svg"))
    # a row of the menu: a soft plate with a round well for the icon at the left
    s = Svg(460, 84, (0, 0, 460, 88), "menu_row")
    s.add(rect(4, 10, 452, 74, rx=37, fill="#E9D8BE", stroke=OUT, sw=4),
          rect(4, 4, 452, 74, rx=37, fill=s.lin("f", 0, 4, 0, 78, [(0, "#FFFFFF"), (1, CREAM)]), stroke=OUT, sw=4),
          rect(110, 11, 190, 8, rx=4, fill=WHITE, op=0.9),
          circle(50, 41, 30, fill=PUR_L, stroke=OUT, sw=3.5))
    out.append(s.save("ui/menu_row.svg"))
    return out


def make_hud():
    out = []
    # score box: big number area with a star badge at the top left
    s = Svg(260, 110, (0, 0, 260, 110), "score_box")
    s.add(rect(4, 12, 252, 92, rx=30, fill="#E9D8BE", stroke=OUT, sw=5),
          rect(4, 6, 252, 92, rx=30, fill=s.lin("f", 0, 6, 0, 98, [(0, "#FFFFFF"), (1, CREAM)]), stroke=OUT, sw=5),
          rect(24, 14, 150, 10, rx=5, fill=WHITE, op=0.8),
          path(sparkle_path(232, 30, 10), fill=YEL, stroke=OUT, sw=2.5),
          path(sparkle_path(30, 78, 7), fill=YEL, stroke=OUT, sw=2))
    out.append(s.save("ui/score_box.svg"))
    # best pill
    s = Svg(220, 56, (0, 0, 220, 60), "best_pill")
    s.add(rect(3, 7, 214, 48, rx=24, fill=PUR_D, stroke=OUT, sw=4),
          rect(3, 3, 214, 48, rx=24, fill=s.lin("f", 0, 3, 0, 51, [(0, PUR_L), (1, PUR)]), stroke=OUT, sw=4),
          rect(30, 9, 120, 7, rx=3.5, fill=WHITE, op=0.45),
          g(path("M-14,6 L-16,-8 L-7,-1 L0,-12 L7,-1 L16,-8 L14,6 Z", fill=YEL, stroke=OUT, sw=3), tf="translate(28 28)"))
    out.append(s.save("ui/best_pill.svg"))
    # coin counter: coin at the left
    s = Svg(230, 64, (0, 0, 230, 68), "coin_box")
    s.add(rect(20, 10, 206, 52, rx=26, fill="#3E2850", op=0.35),
          rect(20, 6, 206, 52, rx=26, fill=s.lin("f", 0, 6, 0, 58, [(0, "#FFFFFF"), (1, CREAM)]), stroke=OUT, sw=4),
          coin_art(s, 32, 32, 28, "c"))
    out.append(s.save("ui/coin_box.svg"))
    # count panel: seven soft stripes for the two columns of counters
    s = Svg(440, 420, (0, 0, 440, 420), "count_panel")
    s.add(rect(4, 10, 432, 404, rx=30, fill="#3E2850", op=0.3),
          rect(4, 4, 432, 404, rx=30, fill=CREAM, stroke=OUT, sw=5))
    for i in range(7):
        y = 24 + i * 54
        s.add(rect(20, y, 400, 44, rx=14, fill=[SKY_L, GRN_L, YEL_L, PINK_L, PUR_L, TEAL_L, ORA_L][i], op=0.8))
    s.add(line(220, 28, 220, 390, stroke="#E9D8BE", sw=4))
    out.append(s.save("ui/count_panel.svg"))

    # skill selection banners: a ribbon with the skill's icon on the left, text area to the right
    for name, (c, d, l), icon in (("remove", (ORA, ORA_D, YEL_L), icon_hammer), ("double", (PINK, PINK_D, PINK_L), icon_double)):
        s = Svg(600, 140, (0, 0, 600, 140), "banner_" + name)
        grad = s.lin("f", 0, 20, 0, 120, [(0, l), (0.55, c), (1, c)])
        s.add(path("M6,40 L60,40 L60,118 L6,118 L28,79 Z", fill=d, stroke=OUT, sw=5),
              path("M594,40 L540,40 L540,118 L594,118 L572,79 Z", fill=d, stroke=OUT, sw=5),
              rect(40, 18, 520, 104, rx=30, fill=grad, stroke=OUT, sw=6),
              rect(70, 28, 300, 12, rx=6, fill=WHITE, op=0.5),
              circle(100, 70, 44, fill=WHITE, stroke=OUT, sw=5),
              g(icon(s), tf="translate(66 36) scale(0.68)"))
        for x in (420, 470, 520):
            s.add(path(sparkle_path(x, 100 if x == 470 else 44, 8), fill=WHITE, op=0.8))
        out.append(s.save(f"ui/skill_banner_{name}.svg"))

    # select ring for tiles: bright rounded frame with corner brackets
    s = Svg(140, 140, (0, 0, 140, 140), "select_ring")
    s.add(rect(6, 6, 128, 128, rx=24, stroke=WHITE, sw=9, op=0.9),
          rect(6, 6, 128, 128, rx=24, stroke=YEL, sw=5))
    for (x, y, sx, sy) in ((6, 6, 1, 1), (134, 6, -1, 1), (6, 134, 1, -1), (134, 134, -1, -1)):
        d = f"M{x},{y + 34 * sy} V{y + 18 * sy} Q{x},{y} {x + 18 * sx},{y} H{x + 34 * sx}"
        s.add(path(d, stroke=OUT, sw=13), path(d, stroke=YEL, sw=7))
    s.add(path(sparkle_path(118, 22, 12), fill=WHITE, stroke=OUT, sw=2.5))
    out.append(s.save("ui/select_ring.svg"))

    # loading spinner: eight dots fading round
    s = Svg(120, 120, (0, 0, 120, 120), "spinner")
    cols = [COR, ORA, YEL, GRN, TEAL, SKY, PUR, PINK]
    for i in range(8):
        a = math.radians(-90 + i * 45)
        s.add(circle(60 + 42 * math.cos(a), 60 + 42 * math.sin(a), 8 + i * 0.9, fill=cols[i], stroke=OUT, sw=3,
                     op=0.35 + i * 0.09))
    out.append(s.save("ui/spinner.svg"))
    # dim layer behind popups (stretch to the screen)
    s = Svg(64, 64, (0, 0, 64, 64), "dim")
    s.add(rect(0, 0, 64, 64, fill="#2B1838", op=0.55))
    out.append(s.save("ui/dim.svg"))
    # red notice dot (new games)
    s = Svg(40, 40, (0, 0, 40, 40), "badge_dot")
    s.add(circle(20, 21, 16, fill=COR, stroke=OUT, sw=4), circle(15, 15, 5, fill=WHITE, op=0.7))
    out.append(s.save("ui/badge_dot.svg"))
    return out


def ribbon(name, w, h, col, dark, light, stars=0):
    s = Svg(w, h, (0, 0, w, h), name)
    grad = s.lin("f", 0, 10, 0, h - 20, [(0, light), (0.55, col), (1, col)])
    cy = h / 2 + 8
    s.add(path(f"M4,{cy - 28} H80 V{cy + 40} H4 L30,{cy + 6} Z", fill=dark, stroke=OUT, sw=5),
          path(f"M{w - 4},{cy - 28} H{w - 80} V{cy + 40} H{w - 4} L{w - 30},{cy + 6} Z", fill=dark, stroke=OUT, sw=5),
          path(f"M50,20 Q{w / 2},{2} {w - 50},20 V{h - 30} Q{w / 2},{h - 48} 50,{h - 30} Z", fill=grad, stroke=OUT, sw=6),
          path(f"M74,30 Q{w / 2},{16} {w - 74},30", stroke=WHITE, sw=6, op=0.5))
    for i in range(stars):
        x = w / 2 + (i - (stars - 1) / 2) * 70
        y = -4 + abs(i - (stars - 1) / 2) * 10
        s.add(g(path(rstar(0, 0, 22, 10, round_=0.15), fill=YEL, stroke=OUT, sw=4), tf=f"translate({F(x)} {F(y + 20)})"))
    return s


def make_titles():
    out = []
    out.append(ribbon("title_gameover", 540, 150, SKY, SKY_D, SKY_L).save("ui/title_gameover.svg"))
    s = ribbon("title_newbest", 540, 170, PINK, PINK_D, PINK_L, stars=3)
    s.vb = (0, -20, 540, 170)
    out.append(s.save("ui/title_newbest.svg"))
    s = Svg(320, 70, (0, 0, 320, 74), "rank_plate")
    s.add(rect(4, 8, 312, 60, rx=30, fill="#3E2850", op=0.35),
          rect(4, 4, 312, 60, rx=30, fill=s.lin("f", 0, 4, 0, 64, [(0, "#6B4A80"), (1, OUT)]), stroke="#2E1C3B", sw=4),
          rect(30, 10, 160, 8, rx=4, fill=WHITE, op=0.2))
    out.append(s.save("ui/rank_plate.svg"))
    # big score plate on the game over screen
    s = Svg(460, 150, (0, 0, 460, 156), "result_plate")
    s.add(rect(4, 12, 452, 138, rx=40, fill="#E9D8BE", stroke=OUT, sw=5),
          rect(4, 4, 452, 138, rx=40, fill=s.lin("f", 0, 4, 0, 142, [(0, "#FFFFFF"), (1, YEL_L)]), stroke=OUT, sw=5),
          rect(40, 14, 260, 12, rx=6, fill=WHITE, op=0.9))
    for x, y in ((30, 40), (430, 110), (420, 36)):
        s.add(path(sparkle_path(x, y, 10), fill=YEL, stroke=OUT, sw=2))
    out.append(s.save("ui/result_plate.svg"))
    # share preview frame (picture sits inside, 360 x 360 window)
    s = Svg(400, 400, (0, 0, 400, 400), "preview_frame")
    s.add(rect(4, 10, 392, 386, rx=34, fill="#3E2850", op=0.3),
          rect(4, 4, 392, 386, rx=34, stroke=OUT, sw=6, fill=None),
          rect(10, 10, 380, 374, rx=30, stroke=WHITE, sw=10, fill=None),
          rect(18, 18, 364, 358, rx=24, stroke=OUT, sw=4, fill=None))
    for x, y in ((12, 12), (388, 12), (12, 382), (388, 382)):
        s.add(circle(x, y, 12, fill=YEL, stroke=OUT, sw=4))
    out.append(s.save("ui/preview_frame.svg"))
    # cross-promotion list row (picture left 140x140 at x 16, y 15)
    s = Svg(560, 170, (0, 0, 560, 176), "list_item")
    s.add(rect(4, 10, 552, 162, rx=30, fill="#E9D8BE", stroke=OUT, sw=5),
          rect(4, 4, 552, 162, rx=30, fill=WHITE, stroke=OUT, sw=5),
          rect(16, 15, 140, 140, rx=22, fill=SKY_L, stroke=OUT, sw=4),
          rect(176, 20, 200, 8, rx=4, fill=SKY_L, op=0.8),
          circle(520, 85, 22, fill=GRN, stroke=OUT, sw=4), path("M514,73 L528,85 L514,97", stroke=WHITE, sw=6))
    out.append(s.save("ui/list_item.svg"))
    # title banner popup frame (the downloaded banner fills the 560 x 360 window)
    s = Svg(600, 420, (0, 0, 600, 426), "banner_frame")
    s.add(rect(4, 12, 592, 410, rx=36, fill="#3E2850", op=0.35),
          rect(4, 4, 592, 410, rx=36, fill=None, stroke=OUT, sw=6),
          rect(10, 10, 580, 398, rx=32, fill=None, stroke=YEL, sw=10),
          rect(18, 18, 564, 382, rx=26, fill=None, stroke=OUT, sw=4))
    out.append(s.save("ui/banner_frame.svg"))
    # share target buttons: coloured bases, each with its own mark (a heart to like, a bird to
    # post, a speech bubble to chat); the engine writes the target's name under them
    from ui import icon_bubble

    def mark_heart(s):
        return path("M50,84 C22,64 10,50 10,35 C10,22 20,14 31,14 C40,14 46,20 50,28 "
                    "C54,20 60,14 69,14 C80,14 90,22 90,35 C90,50 78,64 50,84 Z", fill=WHITE, stroke=OUT, sw=5)

    def mark_bird(s):
        return "\n".join([
            path("M12,56 C12,36 30,24 50,28 C58,16 74,14 82,22 L94,20 L86,31 C88,54 70,76 44,77 "
                 "C28,78 16,70 12,56 Z", fill=WHITE, stroke=OUT, sw=5),
            path("M30,52 C40,42 54,42 62,52 C52,62 40,62 30,52 Z", fill=SKY_L, stroke=OUT, sw=4),
            circle(73, 31, 4.5, fill=OUT)])

    marks = {"a": (mark_heart, "translate(33 30) scale(0.84)"), "b": (mark_bird, "translate(22 25) scale(1.02)"),
             "c": (icon_bubble, "translate(33 30) scale(0.84)")}
    for nm, cols in (("a", (SKY_D, "#2B6FB0", SKY)), ("b", (SKY, SKY_D, SKY_L)), ("c", (GRN, GRN_D, GRN_L))):
        s = Svg(150, 150, (0, 0, 150, 156), "share_" + nm)
        mark, placed = marks[nm]
        s.add(round_base(s, 75, 72, 66, *cols), g(mark(s), tf=placed))
        out.append(s.save(f"ui/btn_share_{nm}.svg"))
    return out


if __name__ == "__main__":
    for f in make_panels() + make_hud() + make_titles():
        print(f)
