from art import *

# ---------- icon glyphs, drawn in a 100 x 100 box ----------

def wline(d, w=9):
    """A white stroke with a plum outline (draw the outline wider first)."""
    return "\n".join([path(d, stroke=OUT, sw=w + 7), path(d, stroke=WHITE, sw=w)])


def icon_menu(s):
    return "\n".join(rect(20, y, 60, 14, rx=7, fill=WHITE, stroke=OUT, sw=5) for y in (22, 43, 64))


def icon_shop(s):
    return "\n".join([
        wline("M37,40 V33 A13,13 0 0 1 63,33 V40", 6),
        path("M22,40 H78 L74,80 Q73,86 67,86 H33 Q27,86 26,80 Z", fill=WHITE, stroke=OUT, sw=5),
        path("M50,74 C36,64 38,54 45,54 C48,54 50,57 50,57 C50,57 52,54 55,54 C62,54 64,64 50,74 Z", fill=COR, stroke=OUT, sw=3),
    ])


def speaker():
    return path("M18,40 H32 L50,24 Q54,22 54,27 V73 Q54,78 50,76 L32,60 H18 Q14,60 14,56 V44 Q14,40 18,40 Z",
                fill=WHITE, stroke=OUT, sw=5)


def icon_sound_on(s):
    return "\n".join([speaker(), wline("M64,38 Q71,50 64,62", 6), wline("M74,28 Q88,50 74,72", 6)])


def icon_sound_off(s):
    return "\n".join([speaker(),
                      path("M64,38 L84,62 M84,38 L64,62", stroke=OUT, sw=14),
                      path("M64,38 L84,62 M84,38 L64,62", stroke=COR, sw=7)])


def note():
    return "\n".join([
        path("M40,70 V26 L76,18 V62", stroke=OUT, sw=13),
        path("M40,70 V26 L76,18 V62", stroke=WHITE, sw=6),
        path("M40,30 L76,22", stroke=OUT, sw=3),
        ellipse(31, 71, 12, 9, fill=WHITE, stroke=OUT, sw=5, extra='transform="rotate(-20 31 71)"'),
        ellipse(67, 63, 12, 9, fill=WHITE, stroke=OUT, sw=5, extra='transform="rotate(-20 67 63)"'),
    ])


def icon_music_on(s):
    return note()


def icon_music_off(s):
    return "\n".join([note(), path("M20,84 L82,16", stroke=OUT, sw=15), path("M20,84 L82,16", stroke=COR, sw=7)])


def motion_ball():
    return circle(64, 50, 18, fill=WHITE, stroke=OUT, sw=5)


def icon_motion_on(s):
    # a ball on the move: speed lines trail behind it
    return "\n".join([wline("M14,36 H36", 6), wline("M10,50 H34", 6), wline("M14,64 H36", 6), motion_ball()])


def icon_motion_off(s):
    # the same ball at rest, its speed lines struck out
    return "\n".join([wline("M14,50 H34", 6), motion_ball(),
                      path("M18,84 L80,16", stroke=OUT, sw=15), path("M18,84 L80,16", stroke=COR, sw=7)])


def icon_close(s):
    return "\n".join([path("M28,28 L72,72 M72,28 L28,72", stroke=OUT, sw=22),
                      path("M28,28 L72,72 M72,28 L28,72", stroke=WHITE, sw=12)])


def icon_undo(s):
    return "\n".join([
        wline("M40,34 H58 A20,20 0 0 1 58,74 H36", 10),
        path("M44,16 L20,34 L44,52 Z", fill=WHITE, stroke=OUT, sw=5),
    ])


def icon_restart(s):
    return "\n".join([
        wline("M74,44 A25,25 0 1 0 70,68", 10),
        path("M62,34 L84,30 L80,54 Z", fill=WHITE, stroke=OUT, sw=5),
    ])


def icon_hammer(s, head="#E6F0FF", handle=BRN_L):
    return g([
        rect(44, 34, 13, 56, rx=6, fill=handle, stroke=OUT, sw=5),
        rect(22, 14, 58, 28, rx=9, fill=head, stroke=OUT, sw=5),
        rect(18, 18, 10, 20, rx=4, fill=head, stroke=OUT, sw=4),
        rect(30, 19, 30, 6, rx=3, fill=WHITE, op=0.6),
    ], tf="rotate(-35 50 50) translate(0 4)")


def icon_remove(s):
    return "\n".join([icon_hammer(s),
                      path(sparkle_path(80, 74, 12), fill=YEL, stroke=OUT, sw=3),
                      path(sparkle_path(18, 76, 8), fill=YEL, stroke=OUT, sw=3)])


TWO = "M50,40 Q50,24 66,24 Q82,24 82,39 Q82,49 70,59 L56,72 H84"
TIMES = "M17,45 L39,67 M39,45 L17,67"


def icon_double(s):
    return "\n".join([path(TIMES, stroke=OUT, sw=17), path(TIMES, stroke=WHITE, sw=8),
                      path(TWO, stroke=OUT, sw=19), path(TWO, stroke=WHITE, sw=10)])


def icon_share(s):
    return "\n".join([
        path("M32,50 L68,28 M32,50 L68,72", stroke=OUT, sw=14), path("M32,50 L68,28 M32,50 L68,72", stroke=WHITE, sw=6),
        circle(30, 50, 13, fill=WHITE, stroke=OUT, sw=5), circle(70, 27, 13, fill=WHITE, stroke=OUT, sw=5),
        circle(70, 73, 13, fill=WHITE, stroke=OUT, sw=5)])


def icon_leaderboard(s):
    return "\n".join([
        rect(14, 52, 24, 34, rx=5, fill=WHITE, stroke=OUT, sw=5),
        rect(62, 60, 24, 26, rx=5, fill=WHITE, stroke=OUT, sw=5),
        rect(38, 38, 24, 48, rx=5, fill=WHITE, stroke=OUT, sw=5),
        path(rstar(50, 22, 14, 6.5, round_=0.15), fill=YEL, stroke=OUT, sw=4),
    ])


def icon_video(s):
    return "\n".join([
        rect(12, 24, 76, 56, rx=14, fill=WHITE, stroke=OUT, sw=5),
        path("M42,38 L64,52 L42,66 Z", fill=COR, stroke=OUT, sw=5),
        line(34, 90, 66, 90, stroke=OUT, sw=6),
    ])


def icon_privacy(s):
    return "\n".join([
        path("M50,12 L80,24 Q80,66 50,88 Q20,66 20,24 Z", fill=WHITE, stroke=OUT, sw=5),
        circle(50, 44, 9, fill=OUT),
        path("M45,48 L42,66 H58 L55,48 Z", fill=OUT),
    ])


def icon_home(s):
    return "\n".join([
        path("M22,48 V82 Q22,86 26,86 H74 Q78,86 78,82 V48", fill=WHITE, stroke=OUT, sw=5),
        path("M12,52 L50,18 L88,52", stroke=OUT, sw=15), path("M12,52 L50,18 L88,52", stroke=COR, sw=7),
        rect(42, 60, 16, 26, rx=5, fill=SKY, stroke=OUT, sw=4),
    ])


def icon_games(s):
    return "\n".join(rect(x, y, 30, 30, rx=9, fill=c, stroke=OUT, sw=5)
                     for (x, y, c) in ((16, 16, WHITE), (54, 16, YEL_L), (16, 54, YEL_L), (54, 54, WHITE)))


def icon_play(s):
    return path("M34,20 Q30,18 30,24 V76 Q30,82 35,79 L78,54 Q83,50 78,46 Z", fill=WHITE, stroke=OUT, sw=6)


def icon_coin(s):
    return coin_art(s, 50, 48, 36, "ic")


def icon_lock(s):
    return "\n".join([
        wline("M34,46 V34 A16,16 0 0 1 66,34 V46", 7),
        rect(22, 44, 56, 44, rx=11, fill=YEL, stroke=OUT, sw=5),
        circle(50, 62, 6, fill=OUT), rect(47, 62, 6, 14, rx=3, fill=OUT),
        rect(28, 49, 30, 6, rx=3, fill=WHITE, op=0.6),
    ])


def icon_check(s):
    return "\n".join([path("M22,52 L42,72 L80,28", stroke=OUT, sw=22), path("M22,52 L42,72 L80,28", stroke=WHITE, sw=11)])


def icon_bubble(s):
    return "\n".join([
        path("M18,20 H82 Q90,20 90,28 V62 Q90,70 82,70 H44 L26,86 L30,70 H18 Q10,70 10,62 V28 Q10,20 18,20 Z",
             fill=WHITE, stroke=OUT, sw=5),
        circle(32, 45, 6, fill=OUT), circle(50, 45, 6, fill=OUT), circle(68, 45, 6, fill=OUT)])


ICONS = {
    "menu": icon_menu, "shop": icon_shop, "sound_on": icon_sound_on, "sound_off": icon_sound_off,
    "music_on": icon_music_on, "music_off": icon_music_off, "motion_on": icon_motion_on,
    "motion_off": icon_motion_off, "close": icon_close, "undo": icon_undo,
    "remove": icon_remove, "double": icon_double, "share": icon_share, "leaderboard": icon_leaderboard,
    "video": icon_video, "privacy": icon_privacy, "home": icon_home, "games": icon_games, "play": icon_play,
    "restart": icon_restart, "coin": icon_coin, "lock": icon_lock, "check": icon_check, "bubble": icon_bubble,
}

# which base colour each round button gets
BTN_COLOURS = {
    "menu": (SKY, SKY_D, SKY_L), "shop": (COR, COR_D, COR_L), "sound_on": (TEAL, TEAL_D, TEAL_L),
    "sound_off": (GREY, GREY_D, GREY_L), "music_on": (PUR, PUR_D, PUR_L), "music_off": (GREY, GREY_D, GREY_L),
    "close": (COR, COR_D, COR_L), "undo": (TEAL, TEAL_D, TEAL_L), "remove": (ORA, ORA_D, ORA_L),
    "double": (PINK, PINK_D, PINK_L), "share": (SKY, SKY_D, SKY_L), "leaderboard": (YEL, YEL_D, YEL_L),
    "video": (GRN, GRN_D, GRN_L), "privacy": (PUR, PUR_D, PUR_L), "home": (ORA, ORA_D, ORA_L),
    "games": (PINK, PINK_D, PINK_L), "play": (GRN, GRN_D, GRN_L), "restart": (ORA, ORA_D, ORA_L),
}


def round_base(s, cx, cy, r, col, dark, light, name="b"):
    grad = s.lin(name, cx, cy - r, cx, cy + r, [(0, light), (0.45, col), (1, col)])
    return "\n".join([
        circle(cx, cy + r * 0.12, r, fill=dark, stroke=OUT, sw=5),
        circle(cx, cy, r, fill=grad, stroke=OUT, sw=5),
        circle(cx, cy, r - 8, stroke=WHITE, sw=3, op=0.3),
        ellipse(cx - r * 0.32, cy - r * 0.5, r * 0.38, r * 0.16, fill=WHITE, op=0.55,
                extra=f'transform="rotate(-28 {F(cx - r * 0.32)} {F(cy - r * 0.5)})"'),
    ])


def make_icons():
    out = []
    for name, fn in ICONS.items():
        s = Svg(80, 80, (0, 0, 100, 100), "icon_" + name)
        s.add(fn(s))
        out.append(s.save(f"ui/icon_{name}.svg"))
    for name, cols in BTN_COLOURS.items():
        s = Svg(120, 120, (0, 0, 120, 126), "btn_" + name)
        s.add(round_base(s, 60, 58, 52, *cols))
        s.add(g(ICONS[name](s), tf="translate(22 20) scale(0.76)"))
        out.append(s.save(f"ui/btn_{name}.svg"))
    # plain round bases for buttons whose face the engine fills
    for cname, cols in (("yellow", (YEL, YEL_D, YEL_L)), ("blue", (SKY, SKY_D, SKY_L)), ("green", (GRN, GRN_D, GRN_L)),
                        ("pink", (PINK, PINK_D, PINK_L))):
        s = Svg(120, 120, (0, 0, 120, 126), "round_" + cname)
        s.add(round_base(s, 60, 58, 52, *cols))
        out.append(s.save(f"ui/btn_round_{cname}.svg"))
    return out


def pill_button(name, w, h, col, dark, light, icon=None):
    s = Svg(w, h, (0, 0, w, h + 8), name)
    r = (h - 10) / 2
    grad = s.lin("face", 0, 4, 0, h - 6, [(0, light), (0.5, col), (1, col)])
    s.add(rect(5, 12, w - 10, h - 10, rx=r, fill=dark, stroke=OUT, sw=6),
          rect(5, 4, w - 10, h - 10, rx=r, fill=grad, stroke=OUT, sw=6),
          rect(5 + r * 0.6, 12, w - 10 - r * 1.2, (h - 10) * 0.22, rx=(h - 10) * 0.11, fill=WHITE, op=0.5),
          rect(14, 13, w - 28, h - 28, rx=r - 9, stroke=WHITE, sw=2.5, op=0.25))
    if icon:
        s.add(icon(s))
    return s


def make_pills():
    out = []
    pills = [("btn_big_orange", 360, 120, ORA, ORA_D, YEL_L), ("btn_big_green", 360, 120, GRN, GRN_D, GRN_L),
            ("btn_big_blue", 360, 120, SKY, SKY_D, SKY_L), ("btn_mid_green", 240, 96, GRN, GRN_D, GRN_L),
            ("btn_mid_pink", 240, 96, PINK, PINK_D, PINK_L), ("btn_mid_blue", 240, 96, SKY, SKY_D, SKY_L),
            ("btn_mid_grey", 240, 96, GREY, GREY_D, GREY_L), ("btn_mid_orange", 240, 96, ORA, ORA_D, YEL_L)]
    for n, w, h, c, d, l in pills:
        out.append(pill_button(n, w, h, c, d, l).save(f"ui/{n}.svg"))

    # rewarded-video buttons: video icon left, text by the engine on the right
    def vid(s, x=18, y=20, sc=0.8):
        return g(icon_video(s), tf=f"translate({x} {y}) scale({sc})")

    def pobbi_coin(s):
        return "\n".join([vid(s), g(coin_art(s, 0, 0, 20, "c1"), tf="translate(318 60)")])

    looks = [("btn_ad_bonus", (GRN, GRN_D, GRN_L), False, False),
             ("btn_ad_best_bonus", (PINK, PINK_D, PINK_L), True, False),
             ("btn_ad_disable", (GREY, GREY_D, GREY_L), False, True),
             ("btn_ad_best_disable", (GREY, GREY_D, GREY_L), True, True)]
    for n, cols, best, off in looks:
        s = pill_button(n, 360, 120, *cols)
        s.add(g(icon_video(s), tf="translate(22 18) scale(0.8)", op=0.6 if off else None))
        s.add(g(coin_art(s, 0, 0, 22, "c1"), tf="translate(312 58)", op=0.6 if off else None))
        if best:
            s.add(g(path(rstar(0, 0, 20, 9, round_=0.15), fill=YEL, stroke=OUT, sw=4),
                    tf="translate(336 26) rotate(12)", op=0.6 if off else None))
        if off:
            s.add(g(icon_check(s), tf="translate(150 24) scale(0.6)", op=0.9))
        out.append(s.save(f"ui/{n}.svg"))
    return out


def make_switches():
    out = []
    for state in ("on", "off"):
        s = Svg(150, 72, (0, 0, 150, 76), "switch_" + state)
        col, dark = (GRN, GRN_D) if state == "on" else (GREY, GREY_D)
        s.add(rect(4, 8, 142, 62, rx=31, fill=dark, stroke=OUT, sw=5),
              rect(4, 4, 142, 62, rx=31, fill=col, stroke=OUT, sw=5),
              rect(20, 10, 90, 10, rx=5, fill=WHITE, op=0.35))
        kx = 111 if state == "on" else 39
        s.add(circle(kx, 38, 25, fill=GREY_D, op=0.5), circle(kx, 35, 25, fill=WHITE, stroke=OUT, sw=5),
              circle(kx - 7, 27, 7, fill=WHITE))
        if state == "on":
            s.add(path("M30,35 L38,43 L52,27", stroke=WHITE, sw=7))
        else:
            s.add(path("M102,27 L118,43 M118,27 L102,43", stroke=WHITE, sw=7))
        out.append(s.save(f"ui/switch_{state}.svg"))
    return out


if __name__ == "__main__":
    for f in make_icons() + make_pills() + make_switches():
        print(f)
