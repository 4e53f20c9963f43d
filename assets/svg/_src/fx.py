"""Small animated pieces: skill button, shop button, land coin, balloon, checks, skill effects."""
from art import *
from rig import Rig, K, clip
from ui import (icon_hammer, icon_undo, icon_double, icon_shop, round_base, icon_check, icon_close)

S = "smooth"


def glow(cx, cy, r, col=YEL_L):
    def fn(s):
        return circle(cx, cy, r, fill=s.rad("g", cx, cy, r, [(0, WHITE, 0.95), (0.45, col, 0.7), (1, col, 0)]))
    return fn


def twinkle(cx, cy, r, col=WHITE):
    def fn(s):
        return path(sparkle_path(cx, cy, r), fill=col, stroke=YEL_D, sw=2)
    return fn


# ---------------- skill button ----------------
SKILLS = [("01_hammer_", "hammer", (ORA, ORA_D, YEL_L), icon_hammer),
          ("02_undo_", "undo", (TEAL, TEAL_D, TEAL_L), icon_undo),
          ("03_double_", "double", (PINK, PINK_D, PINK_L), icon_double)]


def skill_btn():
    r = Rig("skill_btn", "skill_btn", (85, 85), (0, 0, 170, 170))
    r.sprite("glow", (0, 0, 170, 170), glow(85, 85, 85))
    for _, nm, cols, icon in SKILLS:
        r.sprite(f"base_{nm}", (20, 20, 130, 136), lambda s, c=cols: round_base(s, 85, 83, 60, *c))
        r.sprite(f"icon_{nm}", (37, 35, 96, 96),
                 lambda s, f=icon: g(f(s), tf="translate(41 39) scale(0.88)"))
    r.sprite("sparkle", (112, 14, 44, 44), twinkle(134, 36, 20))
    r.part("glow", "glow", (85, 85), alpha=0.6)
    r.part("base", "base_hammer", (85, 90))
    r.part("icon", "icon_hammer", (85, 83), parent="base")
    r.part("sparkle", "sparkle", (134, 36), parent="base", alpha=0)
    clips = {}
    for pre, nm, _, _ in SKILLS:
        dress = {"base": {"sprite": [[0, f"skill_btn/base_{nm}.svg"]]}, "icon": {"sprite": [[0, f"skill_btn/icon_{nm}.svg"]]}}

        def d(extra):
            t = {k: dict(v) for k, v in dress.items()}
            for k, v in extra.items():
                t.setdefault(k, {}).update(v)
            return t
        icon_idle = {"hammer": {"rotation": K((0, 0), (0.3, 16, S), (0.45, -10, S), (0.6, 0, S), (1.2, 0))},
                     "undo": {"rotation": K((0, 0), (0.4, 18, S), (0.8, -6, S), (1.2, 0, S))},
                     "double": {"scale": K((0, 1, 1), (0.3, 1.16, 1.16, S), (0.6, 0.96, 0.96, S), (0.8, 1, 1, S), (1.2, 1, 1))}}[nm]
        clips[pre + "apear"] = clip(0.6, d({
            "base": {"scale": K((0, 0, 0), (0.25, 1.25, 1.25, S), (0.42, 0.92, 0.92, S), (0.6, 1, 1, S)),
                     "rotation": K((0, -40), (0.3, 8, S), (0.6, 0, S))},
            "glow": {"alpha": K((0, 0), (0.25, 1.6, S), (0.6, 1, S)), "scale": K((0, 0.4, 0.4), (0.3, 1.3, 1.3, S), (0.6, 1, 1, S))},
            "sparkle": {"alpha": K((0, 0), (0.3, 0), (0.4, 1, S), (0.6, 0, S)), "scale": K((0, 0.5, 0.5), (0.45, 1.3, 1.3, S), (0.6, 0.6, 0.6))}}))
        clips[pre + "idle"] = clip(1.2, d({
            "base": {"scale": K((0, 1, 1), (0.6, 1.07, 1.07, S), (1.2, 1, 1, S))},
            "glow": {"alpha": K((0, 0.8), (0.6, 1.6, S), (1.2, 0.8, S)), "scale": K((0, 0.92, 0.92), (0.6, 1.1, 1.1, S), (1.2, 0.92, 0.92, S))},
            "icon": icon_idle,
            "sparkle": {"alpha": K((0, 0), (0.7, 0), (0.85, 1, S), (1.05, 0, S), (1.2, 0)),
                        "rotation": K((0, 0), (0.7, 0), (1.05, 90, S), (1.2, 0, "step"))}}))
        clips[pre + "touch"] = clip(0.35, d({
            "base": {"scale": K((0, 1, 1), (0.08, 0.82, 0.82, S), (0.2, 1.12, 1.12, S), (0.35, 1, 1, S))},
            "icon": {"rotation": K((0, 0), (0.1, -14, S), (0.22, 10, S), (0.35, 0, S))},
            "glow": {"alpha": K((0, 1), (0.12, 1.6, S), (0.35, 0.6, S))}}))
    return r, clips


# ---------------- shop button ----------------
def shop_btn():
    r = Rig("shop_btn", "shop_btn", (75, 75), (0, 0, 150, 150))
    r.sprite("base", (15, 15, 120, 126), lambda s: round_base(s, 75, 73, 52, COR, COR_D, COR_L))
    r.sprite("bag", (35, 33, 80, 80), lambda s: g(icon_shop(s), tf="translate(37 35) scale(0.76)"))

    def badge(s):
        return "\n".join([circle(118, 32, 18, fill=YEL, stroke=OUT, sw=4),
                          rect(114.5, 20, 7, 15, rx=3.5, fill=OUT), circle(118, 42, 3.6, fill=OUT)])
    r.sprite("badge", (96, 10, 44, 44), badge)
    r.sprite("glow", (0, 0, 150, 150), glow(75, 75, 75, YEL))
    r.part("glow", "glow", (75, 75), alpha=0)
    r.part("base", "base", (75, 120))
    r.part("bag", "bag", (75, 73), parent="base")
    r.part("badge", "badge", (118, 32), parent="base", alpha=0)
    clips = {
        "on": clip(1.0, {
            "base": {"scale": K((0, 1, 1), (0.12, 1.1, 0.9, S), (0.3, 0.95, 1.08, S), (0.45, 1.03, 0.97, S), (0.6, 1, 1, S), (1.0, 1, 1))},
            "bag": {"rotation": K((0, 0), (0.2, 8, S), (0.4, -8, S), (0.6, 0, S), (1.0, 0))},
            "badge": {"alpha": K((0, 1)), "scale": K((0, 1, 1), (0.25, 1.3, 1.3, S), (0.5, 1, 1, S), (1.0, 1, 1))},
            "glow": {"alpha": K((0, 0.3), (0.3, 0.9, S), (1.0, 0.3, S))}}),
        "off": clip(0.2, {
            "badge": {"alpha": K((0, 1), (0.2, 0, S)), "scale": K((0, 1, 1), (0.2, 0.4, 0.4, S))},
            "glow": {"alpha": K((0, 0))}}),
    }
    return r, clips


# ---------------- land coin ----------------
def land_coin():
    r = Rig("land_coin", "land_coin", (60, 130), (0, 0, 120, 140))
    r.sprite("glow", (0, 10, 120, 120), glow(60, 70, 60, YEL))
    r.sprite("coin", (20, 28, 80, 86), lambda s: coin_art(s, 60, 68, 36, "lc"))
    r.sprite("sparkle", (84, 14, 34, 34), twinkle(101, 31, 15))
    r.part("glow", "glow", (60, 70), alpha=0.7)
    r.part("coin", "coin", (60, 68))
    r.part("sparkle", "sparkle", (101, 31), parent="coin", alpha=0)
    clips = {
        "00_gold_apear": clip(0.5, {
            "coin": {"position": K((0, 0, -30), (0.25, 0, 14, S), (0.5, 0, 0, S)),
                     "scale": K((0, 0, 0), (0.25, 1.2, 1.2, S), (0.4, 0.92, 0.92, S), (0.5, 1, 1, S))},
            "glow": {"alpha": K((0, 0), (0.3, 1.4, S), (0.5, 1, S))},
            "sparkle": {"alpha": K((0, 0), (0.3, 1, S), (0.5, 0, S))}}),
        "00_gold_idle": clip(1.2, {
            "coin": {"position": K((0, 0, 0), (0.6, 0, 8, S), (1.2, 0, 0, S)),
                     "scale": K((0, 1, 1), (0.3, 0.72, 1, S), (0.6, 1, 1, S), (1.2, 1, 1))},
            "glow": {"alpha": K((0, 0.7), (0.6, 1.3, S), (1.2, 0.7, S)), "scale": K((0, 0.95, 0.95), (0.6, 1.08, 1.08, S), (1.2, 0.95, 0.95, S))},
            "sparkle": {"alpha": K((0, 0), (0.6, 0), (0.8, 1, S), (1.0, 0, S), (1.2, 0)),
                        "scale": K((0, 0.5, 0.5), (0.6, 0.5, 0.5), (0.8, 1.2, 1.2, S), (1.0, 0.6, 0.6, S), (1.2, 0.5, 0.5))}}),
        "00_gold_touch": clip(0.4, {
            "coin": {"position": K((0, 0, 0), (0.4, 0, 40, S)), "scale": K((0, 1, 1), (0.1, 0.85, 0.85, S), (0.4, 1.4, 1.4, S)),
                     "alpha": K((0, 1), (0.15, 1), (0.4, 0, S))},
            "glow": {"alpha": K((0, 1.2), (0.4, 0, S)), "scale": K((0, 1, 1), (0.4, 1.6, 1.6, S))},
            "sparkle": {"alpha": K((0, 1), (0.4, 0, S)), "scale": K((0, 1, 1), (0.4, 2, 2, S))}}),
    }
    return r, clips


# ---------------- coin balloon ----------------
def balloon_art(s):
    body = s.rad("b", 78, 60, 130, [(0, "#FFF3B0"), (0.5, GOLD), (1, GOLD_D)])
    return "\n".join([
        path("M100,172 Q30,150 22,88 Q18,20 100,14 Q182,20 178,88 Q170,150 100,172 Z", fill=body, stroke=OUT, sw=6),
        path("M100,172 Q62,140 60,88 Q60,30 100,14 Q140,30 140,88 Q138,140 100,172", fill=COR, op=0.85),
        path("M100,172 Q82,140 82,88 Q82,30 100,14 Q118,30 118,88 Q118,140 100,172", fill=GOLD, op=1),
        path("M100,172 Q62,140 60,88 Q60,30 100,14 Q140,30 140,88 Q138,140 100,172", stroke=OUT, sw=3, op=0.5),
        path("M100,172 Q30,150 22,88 Q18,20 100,14 Q182,20 178,88 Q170,150 100,172 Z", stroke=OUT, sw=6),
        ellipse(56, 58, 16, 28, fill=WHITE, op=0.55, extra='transform="rotate(20 56 58)"'),
        path("M92,170 L108,170 L104,180 L96,180 Z", fill=GOLD_D, stroke=OUT, sw=4),
    ])


def rope_art(s):
    return "\n".join([path("M100,178 Q92,192 100,204 Q108,214 100,224", stroke=OUT, sw=7),
                      path("M100,178 Q92,192 100,204 Q108,214 100,224", stroke=BRN_L, sw=3)])


def bag_art(s):
    sack = s.lin("sack", 0, 222, 0, 292, [(0, BRN_L), (1, BRN)])
    return "\n".join([
        path("M84,230 Q60,250 64,274 Q68,294 100,294 Q132,294 136,274 Q140,250 116,230 Z", fill=sack, stroke=OUT, sw=5),
        path("M82,226 Q100,236 118,226 L114,236 Q100,242 86,236 Z", fill=BRN_D, stroke=OUT, sw=4),
        coin_art(s, 100, 266, 17, "bc"),
    ])


def pop_art(s):
    return "\n".join([
        path(rstar(100, 92, 92, 46, n=9, round_=0.12), fill=YEL_L, stroke=OUT, sw=5, op=0.95),
        path(rstar(100, 92, 54, 30, n=9, round_=0.12), fill=WHITE),
    ])


def balloon():
    r = Rig("balloon", "balloon", (100, 300), (0, 0, 200, 300))
    r.sprite("balloon", (10, 6, 180, 180), balloon_art)
    r.sprite("rope", (86, 170, 28, 60), rope_art)
    r.sprite("bag", (56, 220, 88, 80), bag_art)
    r.sprite("pop", (4, 0, 192, 184), pop_art)
    r.sprite("sparkle", (150, 150, 40, 40), twinkle(170, 170, 18))
    r.part("rope", "rope", (100, 176))
    r.part("bag", "bag", (100, 226), parent="rope")
    r.part("balloon", "balloon", (100, 174), parent="rope")
    r.part("pop", "pop", (100, 92), parent="rope", alpha=0)
    r.part("sparkle", "sparkle", (170, 170), parent="rope", alpha=0)
    clips = {
        "01idle": clip(2.0, {
            "rope": {"position": K((0, 0, 0), (1.0, 0, 10, S), (2.0, 0, 0, S)),
                     "rotation": K((0, 3), (1.0, -3, S), (2.0, 3, S))},
            "balloon": {"rotation": K((0, -5), (1.0, 5, S), (2.0, -5, S)),
                        "scale": K((0, 1, 1), (0.5, 1.03, 0.98, S), (1.0, 1, 1, S), (1.5, 1.03, 0.98, S), (2.0, 1, 1, S))},
            "bag": {"rotation": K((0, -4), (1.0, 4, S), (2.0, -4, S))},
            "sparkle": {"alpha": K((0, 0), (0.4, 1, S), (0.8, 0, S), (2.0, 0)),
                        "position": K((0, 0, 0), (0.8, -16, 30, S), (2.0, 0, 0, "step"))}}),
        "02active": clip(0.8, {
            "balloon": {"scale": K((0, 1, 1), (0.15, 1.12, 0.9, S), (0.28, 1.22, 1.22, S), (0.32, 1.3, 1.3)),
                        "alpha": K((0, 1), (0.28, 1), (0.32, 0))},
            "pop": {"alpha": K((0, 0), (0.28, 0), (0.3, 1), (0.6, 0, S)), "scale": K((0, 0.4, 0.4), (0.28, 0.5, 0.5), (0.6, 1.5, 1.5, S)),
                    "rotation": K((0, 0), (0.6, 20))},
            "rope": {"position": K((0, 0, 0), (0.3, 0, 6, S), (0.8, 0, -70, S)), "alpha": K((0, 1), (0.5, 1), (0.8, 0, S)),
                     "rotation": K((0, 0), (0.8, 12, S))},
            "bag": {"alpha": K((0, 1), (0.5, 1), (0.8, 0, S))},
            "sparkle": {"alpha": K((0, 0), (0.3, 1), (0.7, 0, S)), "scale": K((0, 1, 1), (0.7, 2, 2, S)),
                        "position": K((0, 0, 0), (0.3, -70, -60), (0.7, -70, -40, S))}}),
    }
    return r, clips


# ---------------- check mark (shop rows) ----------------
def check():
    r = Rig("check", "shop", (40, 40), (0, 0, 80, 80))

    def box(s):
        return "\n".join([circle(40, 43, 32, fill=GREY_D, op=0.5), circle(40, 40, 32, fill=WHITE, stroke=OUT, sw=5),
                          circle(40, 40, 24, stroke=GREY_L, sw=4)])

    def tick(s):
        return "\n".join([circle(40, 40, 30, fill=GRN, stroke=OUT, sw=5), circle(40, 40, 30, stroke=WHITE, sw=3, op=0.0),
                          path("M25,41 L36,52 L56,28", stroke=WHITE, sw=9),
                          ellipse(30, 26, 9, 5, fill=WHITE, op=0.5, extra='transform="rotate(-30 30 26)"')])
    r.sprite("check_box", (4, 4, 72, 76), box)
    r.sprite("check_tick", (6, 6, 68, 68), tick)
    r.part("box", "check_box", (40, 40))
    r.part("tick", "check_tick", (40, 40), parent="box", alpha=0)
    clips = {
        "check_on": clip(0.35, {
            "tick": {"alpha": K((0, 0), (0.1, 1, S)), "scale": K((0, 0.2, 0.2), (0.2, 1.3, 1.3, S), (0.35, 1, 1, S)),
                     "rotation": K((0, -30), (0.2, 6, S), (0.35, 0, S))},
            "box": {"scale": K((0, 1, 1), (0.1, 0.9, 0.9, S), (0.25, 1.06, 1.06, S), (0.35, 1, 1, S))}}),
        "check_off": clip(0.25, {
            "tick": {"alpha": K((0, 1), (0.25, 0, S)), "scale": K((0, 1, 1), (0.25, 0.3, 0.3, S))},
            "box": {"scale": K((0, 1, 1), (0.1, 0.94, 0.94, S), (0.25, 1, 1, S))}}),
    }
    return r, clips


# ---------------- undo panel animation ----------------
def undo_fx():
    r = Rig("undo_fx", "skill_fx", (150, 120), (0, 0, 300, 240))

    def board(s):
        out = [rect(80, 50, 140, 140, rx=22, fill="#F3CF9C", stroke=OUT, sw=5)]
        cols = [(YEL, ORA_L, None), (None, SKY_L, PINK_L), (GRN_L, None, ORA)]
        for j, row in enumerate(cols):
            for i, c in enumerate(row):
                x, y = 90 + i * 42, 60 + j * 42
                out.append(rect(x, y, 36, 36, rx=9, fill=c if c else "#E7BC85", stroke=OUT if c else None, sw=3))
        return "\n".join(out)

    def arrow(s):
        d = "M150,22 A98,98 0 1 0 248,120"
        return "\n".join([path(d, stroke=OUT, sw=20), path(d, stroke=TEAL, sw=11),
                          path("M224,126 L272,126 L248,96 Z", fill=TEAL, stroke=OUT, sw=5),
                          path("M150,22 A98,98 0 0 0 70,64", stroke=WHITE, sw=4, op=0.6)])
    r.sprite("undo_board", (76, 46, 148, 148), board)
    r.sprite("undo_arrow", (30, 8, 250, 226), arrow)
    r.sprite("sparkle", (214, 14, 48, 48), twinkle(238, 38, 22))
    r.sprite("flash", (30, 0, 240, 240), glow(150, 120, 120, TEAL_L))
    r.part("flash", "flash", (150, 120), alpha=0)
    r.part("board", "undo_board", (150, 120))
    r.part("arrow", "undo_arrow", (150, 120))
    r.part("sparkle", "sparkle", (238, 38), alpha=0)
    clips = {
        "undo": clip(2.0, {
            "arrow": {"rotation": K((0, 0), (2.0, 360, S))},
            "board": {"scale": K((0, 1, 1), (0.5, 1.05, 0.95, S), (1.0, 1, 1, S), (1.5, 1.05, 0.95, S), (2.0, 1, 1, S))},
            "sparkle": {"alpha": K((0, 0), (0.8, 1, S), (1.4, 0, S)), "rotation": K((0, 0), (1.4, 90, S))}}),
        "item_go": clip(0.9, {
            "arrow": {"rotation": K((0, 0), (0.8, 720, S)), "scale": K((0, 1, 1), (0.4, 1.15, 1.15, S), (0.8, 0.9, 0.9, S))},
            "board": {"scale": K((0, 1, 1), (0.3, 0.9, 0.9, S), (0.6, 1.1, 1.1, S), (0.9, 1, 1, S))},
            "flash": {"alpha": K((0, 0), (0.6, 0), (0.75, 1.2, S), (0.9, 0, S)), "scale": K((0, 0.5, 0.5), (0.75, 1.3, 1.3, S))},
            "sparkle": {"alpha": K((0, 0), (0.5, 1, S), (0.9, 0, S))}}, events=[[0.75, "go"]]),
    }
    return r, clips


# ---------------- REMOVE and DOUBLE effects on the chosen tile ----------------
def remove_fx():
    r = Rig("remove_fx", "skill_fx", (120, 120), (0, 0, 240, 240))

    def hammer(s):
        return "\n".join([rect(142, 40, 18, 96, rx=9, fill=BRN_L, stroke=OUT, sw=5, extra='transform="rotate(40 151 88)"'),
                          g([rect(100, 0, 96, 48, rx=14, fill="#E6F0FF", stroke=OUT, sw=6),
                             rect(94, 8, 14, 32, rx=6, fill="#C9D6EE", stroke=OUT, sw=5),
                             rect(112, 8, 60, 9, rx=4.5, fill=WHITE, op=0.8)], tf="rotate(40 151 88) translate(3 14)")])

    def impact(s):
        return "\n".join([path(rstar(120, 120, 100, 50, n=8, round_=0.1), fill=YEL, stroke=OUT, sw=6),
                          path(rstar(120, 120, 60, 32, n=8, round_=0.1), fill=WHITE)])
    r.sprite("hammer", (80, 10, 150, 150), hammer)
    r.sprite("impact", (14, 14, 212, 212), impact)
    r.sprite("puff_l", (8, 150, 64, 64), lambda s: g(path(
        "M16,44 Q4,44 6,32 Q8,20 20,22 Q24,8 38,12 Q52,12 52,26 Q62,30 58,42 Q54,50 44,48 Q34,56 24,50 Q18,50 16,44 Z",
        fill=WHITE, stroke=GREY_D, sw=3), tf="translate(8 150)"))
    r.sprite("puff_r", (168, 150, 64, 64), lambda s: g(path(
        "M16,44 Q4,44 6,32 Q8,20 20,22 Q24,8 38,12 Q52,12 52,26 Q62,30 58,42 Q54,50 44,48 Q34,56 24,50 Q18,50 16,44 Z",
        fill=WHITE, stroke=GREY_D, sw=3), tf="translate(168 150)"))
    r.part("impact", "impact", (120, 120), alpha=0)
    r.part("puff_l", "puff_l", (40, 182), alpha=0)
    r.part("puff_r", "puff_r", (200, 182), alpha=0)
    r.part("hammer", "hammer", (190, 130), alpha=0)
    clips = {"item_go": clip(0.75, {
        "hammer": {"alpha": K((0, 1), (0.5, 1), (0.7, 0, S)), "rotation": K((0, -35), (0.22, 12, S), (0.32, 0, S), (0.5, -8, S))},
        "impact": {"alpha": K((0, 0), (0.2, 0), (0.22, 1), (0.55, 0, S)), "scale": K((0, 0.3, 0.3), (0.22, 0.4, 0.4), (0.5, 1.3, 1.3, S)),
                   "rotation": K((0, 0), (0.55, 30))},
        "puff_l": {"alpha": K((0, 0), (0.22, 0), (0.28, 1), (0.7, 0, S)), "position": K((0, 0, 0), (0.22, 0, 0), (0.7, -40, 20, S)),
                   "scale": K((0, 0.6, 0.6), (0.7, 1.3, 1.3, S))},
        "puff_r": {"alpha": K((0, 0), (0.22, 0), (0.28, 1), (0.7, 0, S)), "position": K((0, 0, 0), (0.22, 0, 0), (0.7, 40, 20, S)),
                   "scale": K((0, 0.6, 0.6), (0.7, 1.3, 1.3, S))}}, events=[[0.22, "hit"]])}
    return r, clips


def double_fx():
    r = Rig("double_fx", "skill_fx", (120, 120), (0, 0, 240, 240))

    def ring(s):
        return "\n".join([circle(120, 120, 104, stroke=OUT, sw=14), circle(120, 120, 104, stroke=PINK_L, sw=8)])

    def badge(s):
        return "\n".join([circle(120, 120, 56, fill=PINK, stroke=OUT, sw=6), circle(120, 120, 46, stroke=WHITE, sw=3, op=0.4),
                          g(icon_double(s), tf="translate(78 80) scale(0.84)")])
    r.sprite("ring", (8, 8, 224, 224), ring)
    r.sprite("x2", (58, 58, 124, 124), badge)
    for i, (x, y) in enumerate(((40, 50), (200, 70), (190, 200))):
        r.sprite(f"spark{i}", (x - 20, y - 20, 40, 40), twinkle(x, y, 18))
    r.part("ring", "ring", (120, 120), alpha=0)
    r.part("x2", "x2", (120, 120), alpha=0)
    for i, (x, y) in enumerate(((40, 50), (200, 70), (190, 200))):
        r.part(f"spark{i}", f"spark{i}", (x, y), alpha=0)
    tr = {
        "ring": {"alpha": K((0, 1), (0.5, 0, S)), "scale": K((0, 0.3, 0.3), (0.5, 1.4, 1.4, S))},
        "x2": {"alpha": K((0, 1), (0.55, 1), (0.8, 0, S)), "scale": K((0, 0, 0), (0.2, 1.3, 1.3, S), (0.35, 1, 1, S)),
               "position": K((0, 0, 0), (0.35, 0, 0), (0.8, 0, 60, S))}}
    for i in range(3):
        d = 0.1 + i * 0.08
        tr[f"spark{i}"] = {"alpha": K((0, 0), (d, 1, S), (d + 0.35, 0, S)),
                           "scale": K((0, 0.3, 0.3), (d + 0.15, 1.2, 1.2, S), (d + 0.35, 0.4, 0.4, S)),
                           "rotation": K((0, 0), (d + 0.35, 90))}
    return r, {"item_go": clip(0.8, tr)}


def fever():
    r = Rig("fever", "play", (300, 300), (0, 0, 600, 600))
    r.sprites["fever_burst"] = ((0, 0, 600, 600), None)
    r.part("burst", "fever_burst", (300, 300), alpha=0)
    return r, {
        "burst": clip(1.4, {"burst": {"alpha": K((0, 0), (0.2, 1, S), (1.0, 1), (1.4, 0, S)),
                                      "scale": K((0, 0.3, 0.3), (0.3, 1.15, 1.15, S), (0.45, 1, 1, S), (1.4, 1.1, 1.1)),
                                      "rotation": K((0, 0), (1.4, 40))}}),
        "loop": clip(6.0, {"burst": {"alpha": K((0, 0.7), (1.0, 1, S), (2.0, 0.7, S), (3.0, 1, S), (4.0, 0.7, S), (5.0, 1, S), (6.0, 0.7, S)),
                                     "rotation": K((0, 0), (6.0, 360)),
                                     "scale": K((0, 1, 1), (1.5, 1.06, 1.06, S), (3.0, 1, 1, S), (4.5, 1.06, 1.06, S), (6.0, 1, 1, S))}}),
    }


def spinner():
    r = Rig("spinner", "ui", (60, 60), (0, 0, 120, 120))
    r.sprites["spinner"] = ((0, 0, 120, 120), None)
    r.part("dots", "spinner", (60, 60))
    return r, {"spin": clip(0.8, {"dots": {"rotation": K((0, 0), (0.8, -360))}})}


if __name__ == "__main__":
    for fn in (skill_btn, shop_btn, land_coin, balloon, check, undo_fx, remove_fx, double_fx, fever, spinner):
        r, c = fn()
        if all(v[1] for v in r.sprites.values()):
            r.save_sprites()
        print(r.save_json(c))
    r, _ = balloon()
    r.compose("balloon_full").save("balloon/balloon_full.svg")
    s = Svg(56, 56, (0, 0, 56, 56), "coin_fly")
    s.add(circle(28, 28, 27, fill=s.rad("gl", 28, 28, 27, [(0, WHITE, 0.8), (1, YEL, 0)])), coin_art(s, 28, 27, 19, "cf"))
    s.save("balloon/coin_fly.svg")
