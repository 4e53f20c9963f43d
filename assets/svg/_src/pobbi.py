"""Pobbi, the round mascot: parts, four costumes and their clips."""
from art import *
from rig import Rig, K, clip

# costume colours: base, light, dark
COST = {
    1: ("#FFA94D", "#FFDDA8", "#E07E2A"),   # sunny tangerine, leaf sprout
    2: ("#6CC7FF", "#CDEFFF", "#3A95E0"),   # sky blue, builder's hard hat
    3: ("#B79CFF", "#E6DCFF", "#8466E6"),   # lavender, star wizard hat
    4: ("#FF8FB8", "#FFD3E3", "#E0608F"),   # pink, crown and cape
}

BOX = (-20, -70, 260, 320)         # design coordinates of the whole figure
ORIGIN = (110, 240)               # ground point between the feet


def body_fn(n):
    base, light, dark = COST[n]

    def fn(s):
        grad = s.rad("b", 84, 110, 150, [(0, light), (0.55, base), (1, dark)])
        eg = s.rad("e", 62, 80, 22, [(0, light), (1, base)])
        return "\n".join([
            circle(62, 86, 20, fill=eg, stroke=OUT, sw=6), circle(62, 86, 9, fill=BLUSH, op=0.7),
            circle(158, 86, 20, fill=eg, stroke=OUT, sw=6), circle(158, 86, 9, fill=BLUSH, op=0.7),
            path(blob(110, 152, 88, 84, 1.0, 0.94), fill=grad, stroke=OUT, sw=6),
            ellipse(110, 196, 54, 30, fill=WHITE, op=0.4),
            ellipse(78, 104, 22, 11, fill=WHITE, op=0.45, extra='transform="rotate(-30 78 104)"'),
            ellipse(68, 168, 13, 8, fill=BLUSH, op=0.65), ellipse(152, 168, 13, 8, fill=BLUSH, op=0.65),
        ])
    return fn


def arm_fn(n):
    base, light, dark = COST[n]

    def fn(s):
        return "\n".join([rect(18, 138, 24, 68, rx=12, fill=base, stroke=OUT, sw=5),
                          ellipse(30, 196, 8, 6, fill=light, op=0.8)])
    return fn


def arm_r_fn(n):
    base, light, dark = COST[n]

    def fn(s):
        return "\n".join([rect(178, 138, 24, 68, rx=12, fill=base, stroke=OUT, sw=5),
                          ellipse(190, 196, 8, 6, fill=light, op=0.8)])
    return fn


def foot_fn(n, cx):
    base, light, dark = COST[n]

    def fn(s):
        return "\n".join([ellipse(cx, 230, 24, 13, fill=dark, stroke=OUT, sw=5),
                          ellipse(cx - 6, 226, 9, 4, fill=WHITE, op=0.35)])
    return fn


def eyes_open(s):
    out = []
    for x in (84, 136):
        out += [ellipse(x, 142, 12, 15, fill=OUT), circle(x - 4, 136, 4.5, fill=WHITE), circle(x + 4, 148, 2, fill=WHITE)]
    return "\n".join(out)


def eyes_closed(s):
    return "\n".join(path(f"M{x - 12},{140} Q{x},{150} {x + 12},{140}", stroke=OUT, sw=5) for x in (84, 136))


def eyes_happy(s):
    return "\n".join(path(f"M{x - 12},{148} Q{x},{128} {x + 12},{148}", stroke=OUT, sw=6) for x in (84, 136))


def eyes_sad(s):
    out = []
    for x, d in ((84, -1), (136, 1)):
        out += [ellipse(x, 145, 10, 11, fill=OUT), circle(x - 3, 141, 3.5, fill=WHITE),
                path(f"M{x - 13 * d},{122} L{x + 11 * d},{128}", stroke=OUT, sw=5)]
    out.append(path("M72,152 Q66,164 72,168 Q78,164 72,152 Z", fill="#7FD3FF", stroke=OUT, sw=2.5))
    return "\n".join(out)


def mouth_smile(s):
    return path("M98,163 Q104,171 110,165 Q116,171 122,163", stroke=OUT, sw=5)


def mouth_open(s):
    return "\n".join([path("M96,160 Q110,163 124,160 Q123,182 110,182 Q97,182 96,160 Z", fill=OUT, stroke=OUT, sw=3),
                      ellipse(110, 176, 8, 5, fill="#FF7E93")])


def mouth_sad(s):
    return path("M99,173 Q110,161 121,173", stroke=OUT, sw=5)


def mouth_o(s):
    return ellipse(110, 169, 7, 8.5, fill=OUT)


def shadow(s):
    return ellipse(110, 240, 70, 10, fill=OUT, op=0.18)


def hat1(s):   # leaf sprout
    lg = s.lin("leaf", 0, 20, 0, 70, [(0, "#A8EC7A"), (1, GRN_D)])
    return "\n".join([
        path("M110,72 Q106,56 112,42", stroke=OUT, sw=11), path("M110,72 Q106,56 112,42", stroke=GRN_D, sw=5),
        path("M112,44 Q92,18 70,30 Q84,54 112,44 Z", fill=lg, stroke=OUT, sw=5),
        path("M112,44 Q132,12 156,24 Q142,52 112,44 Z", fill=lg, stroke=OUT, sw=5),
        path("M110,42 Q90,32 80,32", stroke=WHITE, sw=2.5, op=0.6), path("M114,42 Q134,28 146,26", stroke=WHITE, sw=2.5, op=0.6),
    ])


def hat2(s):   # builder's hard hat
    hg = s.lin("hat", 0, 30, 0, 90, [(0, "#FFF09A"), (0.5, YEL), (1, YEL_D)])
    return "\n".join([
        path("M64,82 Q62,36 110,34 Q158,36 156,82 Z", fill=hg, stroke=OUT, sw=5),
        path("M104,36 Q100,56 102,82 M116,36 Q120,56 118,82", stroke=YEL_D, sw=4),
        rect(48, 76, 124, 16, rx=8, fill=YEL, stroke=OUT, sw=5),
        ellipse(86, 52, 10, 6, fill=WHITE, op=0.55, extra='transform="rotate(-30 86 52)"'),
        circle(110, 62, 9, fill=ORA, stroke=OUT, sw=3),
    ])


def hat3(s):   # star wizard hat
    cg = s.lin("cone", 60, 0, 160, 80, [(0, "#7E6BFF"), (1, "#4B3CC9")])
    return "\n".join([
        path("M66,80 Q86,40 104,0 Q116,-26 142,-30 Q132,-14 130,4 Q134,44 154,80 Z", fill=cg, stroke=OUT, sw=5),
        path(rstar(142, -30, 11, 5, round_=0.15), fill=YEL, stroke=OUT, sw=3),
        ellipse(110, 82, 66, 13, fill="#5B4BD8", stroke=OUT, sw=5),
        path(rstar(104, 44, 9, 4, round_=0.15), fill=YEL),
        path(rstar(126, 18, 6, 3, round_=0.15), fill=YEL_L),
        path("M86,62 A9,9 0 1 0 96,50 A7,7 0 1 1 86,62 Z", fill=YEL_L),
        circle(132, 56, 3, fill=WHITE, op=0.8),
    ])


def hat4(s):   # crown
    cg = s.lin("crown", 0, 30, 0, 80, [(0, GOLD_L), (0.5, GOLD), (1, GOLD_D)])
    return "\n".join([
        path("M72,80 L66,40 L88,58 L110,30 L132,58 L154,40 L148,80 Z", fill=cg, stroke=OUT, sw=5),
        circle(66, 40, 6, fill=GOLD_L, stroke=OUT, sw=3), circle(110, 28, 7, fill=GOLD_L, stroke=OUT, sw=3),
        circle(154, 40, 6, fill=GOLD_L, stroke=OUT, sw=3),
        rect(70, 70, 80, 12, rx=5, fill=GOLD_D, stroke=OUT, sw=4),
        circle(110, 60, 7, fill=COR, stroke=OUT, sw=3), circle(88, 66, 5, fill=SKY, stroke=OUT, sw=2.5),
        circle(132, 66, 5, fill=GRN, stroke=OUT, sw=2.5), circle(108, 58, 2, fill=WHITE),
    ])


def chest_fn(n):
    def fn(s):
        if n == 2:   # builder's bandana
            return "\n".join([path("M74,178 Q110,190 146,178 L112,214 Q110,217 108,214 Z", fill=ORA, stroke=OUT, sw=5),
                              circle(104, 190, 3, fill=WHITE, op=0.8), circle(118, 194, 3, fill=WHITE, op=0.8),
                              circle(110, 204, 2.5, fill=WHITE, op=0.8)])
        if n == 3:   # star clasp of a little cloak
            return "\n".join([path("M76,180 Q92,190 110,192 Q128,190 144,180", stroke=OUT, sw=9),
                              path("M76,180 Q92,190 110,192 Q128,190 144,180", stroke="#5B4BD8", sw=4),
                              path(rstar(110, 194, 14, 6.5, round_=0.15), fill=YEL, stroke=OUT, sw=4)])
        if n == 4:   # royal bow tie
            return "\n".join([path("M110,194 L80,180 Q74,194 80,208 Z", fill=COR, stroke=OUT, sw=5),
                              path("M110,194 L140,180 Q146,194 140,208 Z", fill=COR, stroke=OUT, sw=5),
                              circle(110, 194, 9, fill=GOLD, stroke=OUT, sw=4), circle(107, 191, 2.5, fill=WHITE)])
        return ""   # the classic look wears nothing here
    return fn


HATS = {1: hat1, 2: hat2, 3: hat3, 4: hat4}


def build():
    r = Rig("pobbi", "pobbi", ORIGIN, BOX)
    for n in (1, 2, 3, 4):
        r.sprite(f"body_s0{n}", (14, 56, 192, 186), body_fn(n))
        r.sprite(f"arm_l_s0{n}", (13, 133, 34, 78), arm_fn(n))
        r.sprite(f"arm_r_s0{n}", (173, 133, 34, 78), arm_r_fn(n))
        r.sprite(f"foot_l_s0{n}", (50, 213, 56, 34), foot_fn(n, 78))
        r.sprite(f"foot_r_s0{n}", (114, 213, 56, 34), foot_fn(n, 142))
        r.sprite(f"hat_s0{n}", (30, -40, 160, 130), HATS[n])
        if n > 1:
            r.sprite(f"chest_s0{n}", (66, 170, 88, 52), chest_fn(n))
    r.sprite("shadow", (36, 226, 148, 28), shadow)
    for nm, fn in (("eyes_open", eyes_open), ("eyes_closed", eyes_closed), ("eyes_happy", eyes_happy),
                   ("eyes_sad", eyes_sad)):
        r.sprite(nm, (62, 118, 96, 52), fn)
    for nm, fn in (("mouth_smile", mouth_smile), ("mouth_open", mouth_open), ("mouth_sad", mouth_sad), ("mouth_o", mouth_o)):
        r.sprite(nm, (90, 154, 40, 32), fn)

    r.part("shadow", "shadow", (110, 240))
    r.part("foot_l", "foot_l_s01", (78, 240))
    r.part("foot_r", "foot_r_s01", (142, 240))
    r.part("body", "body_s01", (110, 234))
    r.part("arm_l", "arm_l_s01", (30, 150), parent="body", rot=-18)
    r.part("arm_r", "arm_r_s01", (190, 150), parent="body", rot=18)
    # arms are drawn behind the body: reorder so cape and arms come before the body
    order = ["shadow", "arm_l", "arm_r", "foot_l", "foot_r", "body"]
    r.parts.sort(key=lambda p: order.index(p.name))
    r.part("chest", "chest_s02", (110, 194), parent="body")
    r.part("eyes", "eyes_open", (110, 142), parent="body")
    r.part("mouth", "mouth_smile", (110, 168), parent="body")
    r.part("hat", "hat_s01", (110, 84), parent="body")
    return r


def costume(n):
    """Sprite keys that dress the figure in costume n; every clip starts with them."""
    return {
        "body": {"sprite": [[0, f"pobbi/body_s0{n}.svg"]]},
        "arm_l": {"sprite": [[0, f"pobbi/arm_l_s0{n}.svg"]]},
        "arm_r": {"sprite": [[0, f"pobbi/arm_r_s0{n}.svg"]]},
        "foot_l": {"sprite": [[0, f"pobbi/foot_l_s0{n}.svg"]]},
        "foot_r": {"sprite": [[0, f"pobbi/foot_r_s0{n}.svg"]]},
        "hat": {"sprite": [[0, f"pobbi/hat_s0{n}.svg"]]},
        "chest": {"sprite": [[0, f"pobbi/chest_s0{max(n, 2)}.svg"]], "alpha": [[0, 0 if n == 1 else 1]]},
    }


def merge(base, extra):
    for part, ch in extra.items():
        base.setdefault(part, {}).update(ch)
    return base


E = lambda nm: f"pobbi/eyes_{nm}.svg"
M = lambda nm: f"pobbi/mouth_{nm}.svg"
S = "smooth"


def idle(n):
    L = 2.0
    return clip(L, merge(costume(n), {
        "body": {"position": K((0, 0, 0), (0.5, 0, -2, S), (1.0, 0, 0, S), (1.5, 0, -2, S), (2.0, 0, 0, S)),
                 "scale": K((0, 1, 1), (0.5, 1.035, 0.965, S), (1.0, 1, 1, S), (1.5, 1.035, 0.965, S), (2.0, 1, 1, S))},
        "shadow": {"scale": K((0, 1, 1), (0.5, 1.05, 1, S), (1.0, 1, 1, S), (1.5, 1.05, 1, S), (2.0, 1, 1, S))},
        "arm_l": {"rotation": K((0, 0), (1.0, 6, S), (2.0, 0, S))},
        "arm_r": {"rotation": K((0, 0), (1.0, -6, S), (2.0, 0, S))},
        "hat": {"rotation": K((0, 0), (0.5, 2, S), (1.0, 0, S), (1.5, -2, S), (2.0, 0, S))},
        "eyes": {"sprite": [[0, E("open")], [1.35, E("closed")], [1.47, E("open")]]},
        "mouth": {"sprite": [[0, M("smile")]]},
    }))


def wave(n):
    # a cheerful wave with the right arm
    return clip(1.8, merge(costume(n), {
        "arm_r": {"rotation": K((0, 0), (0.3, 132, S), (0.5, 108, S), (0.7, 138, S), (0.9, 108, S), (1.1, 138, S),
                                (1.3, 120, S), (1.65, 0, S), (1.8, 0))},
        "arm_l": {"rotation": K((0, 0), (0.3, 8, S), (1.5, 8), (1.8, 0, S))},
        "body": {"rotation": K((0, 0), (0.3, -5, S), (0.9, -3, S), (1.3, -5, S), (1.8, 0, S)),
                 "scale": K((0, 1, 1), (0.15, 1.06, 0.94, S), (0.35, 0.98, 1.03, S), (0.55, 1, 1, S), (1.8, 1, 1))},
        "hat": {"rotation": K((0, 0), (0.4, -6, S), (0.8, 3, S), (1.2, -4, S), (1.8, 0, S))},
        "eyes": {"sprite": [[0, E("open")], [0.25, E("happy")], [1.5, E("open")]]},
        "mouth": {"sprite": [[0, M("smile")], [0.25, M("open")], [1.5, M("smile")]]},
    }))


def hop(n):
    # a happy hop with both arms thrown up
    jump = K((0, 0, 0), (0.2, 0, -6, S), (0.5, 0, 48, S), (0.62, 0, 52, S), (0.9, 0, 0), (1.05, 0, -5, S), (1.3, 0, 0, S),
             (1.6, 0, 0))
    feet = K((0, 0, 0), (0.2, 0, 0), (0.5, 0, 48, S), (0.62, 0, 52, S), (0.9, 0, 0), (1.6, 0, 0))
    return clip(1.6, merge(costume(n), {
        "body": {"position": jump,
                 "scale": K((0, 1, 1), (0.2, 1.14, 0.84, S), (0.45, 0.9, 1.12, S), (0.7, 1, 1, S), (0.9, 1.0, 1.0),
                            (1.02, 1.14, 0.86, S), (1.3, 1, 1, S), (1.6, 1, 1))},
        "foot_l": {"position": feet}, "foot_r": {"position": feet},
        "shadow": {"scale": K((0, 1, 1), (0.5, 0.6, 0.6, S), (0.62, 0.58, 0.58), (0.9, 1, 1, S), (1.6, 1, 1)),
                   "alpha": K((0, 1), (0.55, 0.5, S), (0.9, 1, S))},
        "arm_l": {"rotation": K((0, 0), (0.2, 10, S), (0.45, -110, S), (0.8, -100, S), (1.1, 0, S), (1.6, 0))},
        "arm_r": {"rotation": K((0, 0), (0.2, -10, S), (0.45, 110, S), (0.8, 100, S), (1.1, 0, S), (1.6, 0))},
        "hat": {"position": K((0, 0, 0), (0.45, 0, -4, S), (0.62, 0, 6, S), (0.9, 0, -4, S), (1.2, 0, 0, S))},
        "eyes": {"sprite": [[0, E("open")], [0.12, E("closed")], [0.4, E("happy")], [1.2, E("open")]]},
        "mouth": {"sprite": [[0, M("smile")], [0.12, M("o")], [0.4, M("open")], [1.2, M("smile")]]},
    }))


def sad(n):
    return clip(1.2, merge(costume(n), {
        "body": {"position": K((0, 0, 0), (0.5, 0, -6, S), (1.2, 0, -6)),
                 "scale": K((0, 1, 1), (0.25, 1.04, 0.96, S), (0.6, 1.08, 0.9, S), (1.2, 1.08, 0.9)),
                 "rotation": K((0, 0), (0.6, 4, S), (1.2, 4))},
        "arm_l": {"rotation": K((0, 0), (0.6, 14, S), (1.2, 14))},
        "arm_r": {"rotation": K((0, 0), (0.6, -14, S), (1.2, -14))},
        "hat": {"rotation": K((0, 0), (0.7, 12, S), (0.9, 9, S), (1.2, 10, S)), "position": K((0, 0, 0), (0.7, -8, -10, S), (1.2, -8, -10))},
        "shadow": {"scale": K((0, 1, 1), (0.6, 1.08, 1, S), (1.2, 1.08, 1))},
        "eyes": {"sprite": [[0, E("open")], [0.15, E("closed")], [0.3, E("sad")]], "position": K((0, 0, 0), (0.6, 0, -3, S), (1.2, 0, -3))},
        "mouth": {"sprite": [[0, M("o")], [0.3, M("sad")]]},
    }))


def fever(n):
    beat = 0.6
    tr = costume(n)
    pos, rot, sc, al, ar, hat, fl, fr = [(0, 0, 0)], [(0, 0)], [(0, 1, 1)], [(0, 0)], [(0, 0)], [(0, 0)], [(0, 0, 0)], [(0, 0, 0)]
    for b in range(4):
        t0 = b * beat
        side = 1 if b % 2 == 0 else -1
        pos += [(t0 + 0.12, 0, -4, S), (t0 + 0.3, -10 * side, 26, S), (t0 + 0.6, 0, 0, S)]
        sc += [(t0 + 0.12, 1.12, 0.88, S), (t0 + 0.3, 0.94, 1.08, S), (t0 + 0.55, 1, 1, S)]
        rot += [(t0 + 0.3, 10 * side, S), (t0 + 0.6, 0, S)]
        al += [(t0 + 0.3, -140 if side > 0 else -30, S), (t0 + 0.6, -40 if b < 3 else 0, S)]
        ar += [(t0 + 0.3, 30 if side > 0 else 140, S), (t0 + 0.6, 40 if b < 3 else 0, S)]
        hat += [(t0 + 0.3, -12 * side, S), (t0 + 0.6, 0, S)]
        lift = (fl if side > 0 else fr)
        lift += [(t0 + 0.3, 0, 26, S), (t0 + 0.6, 0, 0, S)]
        other = (fr if side > 0 else fl)
        other += [(t0 + 0.3, 0, 20, S), (t0 + 0.6, 0, 0, S)]
    tr = merge(tr, {
        "body": {"position": K(*pos), "scale": K(*sc), "rotation": K(*rot)},
        "arm_l": {"rotation": K(*al)}, "arm_r": {"rotation": K(*ar)}, "hat": {"rotation": K(*hat)},
        "foot_l": {"position": K(*fl)}, "foot_r": {"position": K(*fr)},
        "shadow": {"scale": K((0, 1, 1), (0.3, 0.8, 0.8, S), (0.6, 1, 1, S), (0.9, 0.8, 0.8, S), (1.2, 1, 1, S),
                              (1.5, 0.8, 0.8, S), (1.8, 1, 1, S), (2.1, 0.8, 0.8, S), (2.4, 1, 1, S))},
        "eyes": {"sprite": [[0, E("happy")], [2.3, E("open")]]},
        "mouth": {"sprite": [[0, M("open")], [2.3, M("smile")]]},
    })
    return clip(2.4, tr)


def clips():
    c = {}
    for n in (1, 2, 3, 4):
        c[f"s0{n}_01idle"] = idle(n)
        c[f"s0{n}_02active"] = wave(n)
        c[f"s0{n}_03active"] = hop(n)
        c[f"s0{n}_04sad"] = sad(n)
        c[f"s0{n}_05fever"] = fever(n)
    return c


def dress(n, happy=False):
    pose = {"body": {"sprite": f"body_s0{n}"}, "arm_l": {"sprite": f"arm_l_s0{n}"}, "arm_r": {"sprite": f"arm_r_s0{n}"},
            "foot_l": {"sprite": f"foot_l_s0{n}"}, "foot_r": {"sprite": f"foot_r_s0{n}"}, "hat": {"sprite": f"hat_s0{n}"},
            "chest": {"sprite": f"chest_s0{max(n, 2)}", "alpha": 0 if n == 1 else 1}}
    if happy:
        pose["eyes"] = {"sprite": "eyes_happy"}
        pose["mouth"] = {"sprite": "mouth_open"}
        pose["arm_l"]["rot"] = -120
        pose["arm_r"]["rot"] = 120
    return pose


if __name__ == "__main__":
    r = build()
    files = r.save_sprites()
    for n in (1, 2, 3, 4):
        files.append(r.compose(f"full_s0{n}", dress(n)).save(f"pobbi/full_s0{n}.svg"))
        files.append(r.compose(f"happy_s0{n}", dress(n, True)).save(f"pobbi/happy_s0{n}.svg"))
    print(r.save_json(clips()))
    for f in files:
        print(f)
