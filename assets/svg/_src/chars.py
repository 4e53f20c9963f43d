"""The six land characters: each its own skeleton with idle, move, sad and fever."""
from art import *
from rig import Rig, K, clip

S = "smooth"
BOX = (0, 0, 120, 120)
ORIGIN = (60, 112)


def eyes_fn(kind, pts, r=6):
    def fn(s):
        out = []
        for (x, y) in pts:
            if kind == "open":
                out += [ellipse(x, y, r, r * 1.2, fill=OUT), circle(x - r * 0.35, y - r * 0.45, r * 0.38, fill=WHITE)]
            elif kind == "closed":
                out.append(path(f"M{F(x - r)},{F(y - 1)} Q{F(x)},{F(y + r * 0.9)} {F(x + r)},{F(y - 1)}", stroke=OUT, sw=3.5))
            elif kind == "happy":
                out.append(path(f"M{F(x - r)},{F(y + r * 0.5)} Q{F(x)},{F(y - r * 1.2)} {F(x + r)},{F(y + r * 0.5)}", stroke=OUT, sw=4))
            else:
                out += [ellipse(x, y + 1, r * 0.85, r, fill=OUT), circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill=WHITE)]
        if kind == "sad":
            (x1, y1), (x2, y2) = pts[0], pts[-1]
            out += [path(f"M{F(x1 - r)},{F(y1 - r * 1.6)} L{F(x1 + r)},{F(y1 - r * 2.2)}", stroke=OUT, sw=3),
                    path(f"M{F(x2 + r)},{F(y2 - r * 1.6)} L{F(x2 - r)},{F(y2 - r * 2.2)}", stroke=OUT, sw=3)]
        return "\n".join(out)
    return fn


def shadow(s):
    return ellipse(60, 112, 34, 6, fill=OUT, op=0.18)


def add_eyes(r, name, pts, rad=6, pivot=None):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    rect_ = (min(xs) - rad - 6, min(ys) - rad * 2.6, max(xs) - min(xs) + rad * 2 + 12, rad * 4)
    for k in ("open", "closed", "happy", "sad"):
        r.sprite(f"{name}_eyes_{k}", rect_, eyes_fn(k, pts, rad))
    return pivot or (sum(xs) / len(xs), sum(ys) / len(ys))


# ---------- c01: woolly sheep ----------
def c01():
    r = Rig("c01", "lands/chars", ORIGIN, BOX)
    r.sprite("c01_shadow", (20, 102, 80, 18), shadow)
    for nm, x in (("c01_leg_l", 46), ("c01_leg_r", 74)):
        r.sprite(nm, (x - 8, 86, 16, 28), lambda s, x=x: rect(x - 6, 88, 12, 22, rx=6, fill="#6E5A7E", stroke=OUT, sw=3.5))

    def body(s):
        bumps = [(36, 62, 16), (50, 46, 17), (70, 46, 17), (84, 62, 16), (78, 80, 16), (60, 86, 17), (42, 80, 16), (60, 64, 26)]
        wool = "\n".join(circle(x, y, rr, fill=WHITE, stroke=OUT, sw=4) for x, y, rr in bumps[:-1])
        return "\n".join([wool, circle(60, 64, 27, fill=WHITE),
                          ellipse(60, 70, 20, 18, fill="#B9A7CC", stroke=OUT, sw=3.5),
                          ellipse(54, 62, 6, 3, fill=WHITE, op=0.5),
                          ellipse(48, 76, 4, 2.5, fill=BLUSH, op=0.7), ellipse(72, 76, 4, 2.5, fill=BLUSH, op=0.7),
                          path("M56,80 Q60,84 64,80", stroke=OUT, sw=2.5)])
    r.sprite("c01_body", (14, 24, 92, 82), body)
    r.sprite("c01_ear_l", (20, 56, 24, 18), lambda s: ellipse(32, 64, 10, 6, fill="#B9A7CC", stroke=OUT, sw=3.5))
    r.sprite("c01_ear_r", (76, 56, 24, 18), lambda s: ellipse(88, 64, 10, 6, fill="#B9A7CC", stroke=OUT, sw=3.5))
    pv = add_eyes(r, "c01", [(52, 68), (68, 68)], 4)
    r.part("shadow", "c01_shadow", (60, 112))
    r.part("leg_l", "c01_leg_l", (46, 90))
    r.part("leg_r", "c01_leg_r", (74, 90))
    r.part("ear_l", "c01_ear_l", (40, 64))
    r.part("ear_r", "c01_ear_r", (80, 64))
    r.part("body", "c01_body", (60, 100))
    r.parts.sort(key=lambda p: ["shadow", "leg_l", "leg_r", "body", "ear_l", "ear_r"].index(p.name))
    r.byname("ear_l").parent = "body"
    r.byname("ear_r").parent = "body"
    r.part("eyes", "c01_eyes_open", pv, parent="body")
    return r, "walker"


# ---------- c02: round frog ----------
def c02():
    r = Rig("c02", "lands/chars", ORIGIN, BOX)
    r.sprite("c02_shadow", (20, 102, 80, 18), shadow)
    for nm, x in (("c02_foot_l", 40), ("c02_foot_r", 80)):
        r.sprite(nm, (x - 16, 96, 32, 20), lambda s, x=x: ellipse(x, 106, 14, 7, fill=GRN_D, stroke=OUT, sw=3.5))

    def body(s):
        gr = s.rad("b", 48, 50, 60, [(0, "#C6F59E"), (0.6, GRN), (1, GRN_D)])
        return "\n".join([
            circle(42, 46, 14, fill=gr, stroke=OUT, sw=4), circle(78, 46, 14, fill=gr, stroke=OUT, sw=4),
            path(blob(60, 76, 40, 30, 1.0, 0.9), fill=gr, stroke=OUT, sw=4),
            ellipse(60, 86, 24, 14, fill="#E9FFD0", op=0.8),
            path("M44,72 Q60,84 76,72", stroke=OUT, sw=3),
            ellipse(36, 70, 5, 3, fill=BLUSH, op=0.7), ellipse(84, 70, 5, 3, fill=BLUSH, op=0.7)])
    r.sprite("c02_body", (14, 26, 92, 82), body)
    r.sprite("c02_hand_l", (22, 78, 18, 22), lambda s: ellipse(31, 89, 7, 9, fill=GRN, stroke=OUT, sw=3.5))
    r.sprite("c02_hand_r", (80, 78, 18, 22), lambda s: ellipse(89, 89, 7, 9, fill=GRN, stroke=OUT, sw=3.5))
    pv = add_eyes(r, "c02", [(42, 46), (78, 46)], 6)
    r.part("shadow", "c02_shadow", (60, 112))
    r.part("foot_l", "c02_foot_l", (40, 106))
    r.part("foot_r", "c02_foot_r", (80, 106))
    r.part("body", "c02_body", (60, 104))
    r.part("hand_l", "c02_hand_l", (32, 80), parent="body")
    r.part("hand_r", "c02_hand_r", (88, 80), parent="body")
    r.part("eyes", "c02_eyes_open", pv, parent="body")
    return r, "walker"


def wing_sprite(r, nm, cx, cy, rx, ry, col, rot):
    r.sprite(nm, (cx - rx - 4, cy - rx - 4, rx * 2 + 8, rx * 2 + 8),
             lambda s: ellipse(cx, cy, rx, ry, fill=col, stroke=OUT, sw=3.5, op=0.95,
                               extra=f'transform="rotate({rot} {cx} {cy})"'))


# ---------- b01: bumble bee ----------
def b01():
    r = Rig("b01", "lands/chars", ORIGIN, BOX)
    r.sprite("b01_shadow", (20, 102, 80, 18), shadow)

    def body(s):
        gr = s.lin("y", 0, 40, 0, 90, [(0, "#FFF09A"), (1, YEL)])
        return "\n".join([
            path("M60,38 Q54,24 48,20 M64,38 Q70,24 76,20", stroke=OUT, sw=3.5),
            circle(48, 20, 4.5, fill=OUT), circle(76, 20, 4.5, fill=OUT),
            ellipse(60, 62, 30, 26, fill=gr, stroke=OUT, sw=4),
            path("M34,70 Q60,80 86,70 L84,78 Q60,90 38,78 Z", fill=OUT),
            path("M40,44 Q60,36 80,44 L84,50 Q60,42 36,50 Z", fill=OUT),
            path("M38,54 Q60,44 82,54", stroke=OUT, sw=0.1),
            path("M86,66 L96,70 L86,74 Z", fill=OUT),
            ellipse(46, 66, 4, 2.5, fill=BLUSH), ellipse(74, 66, 4, 2.5, fill=BLUSH),
            path("M55,70 Q60,74 65,70", stroke=OUT, sw=2.5)])
    r.sprite("b01_body", (26, 14, 74, 80), body)
    wing_sprite(r, "b01_wing_l", 36, 32, 17, 11, "#E8F7FF", -35)
    wing_sprite(r, "b01_wing_r", 84, 32, 17, 11, "#E8F7FF", 35)
    pv = add_eyes(r, "b01", [(50, 58), (70, 58)], 5)
    r.part("shadow", "b01_shadow", (60, 112))
    r.part("wing_l", "b01_wing_l", (48, 42))
    r.part("wing_r", "b01_wing_r", (72, 42))
    r.part("body", "b01_body", (60, 88))
    for w in ("wing_l", "wing_r"):
        r.byname(w).parent = "body"
    r.parts.sort(key=lambda p: ["shadow", "wing_l", "wing_r", "body"].index(p.name))
    r.part("eyes", "b01_eyes_open", pv, parent="body")
    return r, "flyer"


# ---------- b02: butterfly ----------
def b02():
    r = Rig("b02", "lands/chars", ORIGIN, BOX)
    r.sprite("b02_shadow", (20, 102, 80, 18), shadow)

    def wing(x0, sgn):
        def fn(s):
            d = (f"M60,56 Q{60 + sgn * 12},18 {60 + sgn * 40},22 Q{60 + sgn * 50},40 {60 + sgn * 30},58 "
                 f"Q{60 + sgn * 46},74 {60 + sgn * 32},86 Q{60 + sgn * 14},86 60,62 Z")
            return "\n".join([path(d, fill=PINK, stroke=OUT, sw=3.5),
                              circle(60 + sgn * 30, 38, 8, fill=PUR_L, stroke=OUT, sw=2.5),
                              circle(60 + sgn * 30, 72, 5, fill=YEL_L, stroke=OUT, sw=2)])
        return fn
    r.sprite("b02_wing_l", (6, 14, 58, 78), wing(0, -1))
    r.sprite("b02_wing_r", (56, 14, 58, 78), wing(0, 1))

    def body(s):
        return "\n".join([path("M56,40 Q50,26 44,24 M64,40 Q70,26 76,24", stroke=OUT, sw=3),
                          circle(44, 24, 3.5, fill=OUT), circle(76, 24, 3.5, fill=OUT),
                          ellipse(60, 72, 8, 20, fill=PUR, stroke=OUT, sw=3.5),
                          circle(60, 48, 13, fill=PUR_L, stroke=OUT, sw=3.5),
                          ellipse(53, 53, 3, 2, fill=BLUSH), ellipse(67, 53, 3, 2, fill=BLUSH)])
    r.sprite("b02_body", (36, 18, 48, 78), body)
    pv = add_eyes(r, "b02", [(55, 47), (65, 47)], 3.2)
    r.part("shadow", "b02_shadow", (60, 112))
    r.part("body", "b02_body", (60, 90))
    r.part("wing_l", "b02_wing_l", (60, 58), parent="body")
    r.part("wing_r", "b02_wing_r", (60, 58), parent="body")
    r.parts.sort(key=lambda p: ["shadow", "wing_l", "wing_r", "body"].index(p.name))
    r.part("eyes", "b02_eyes_open", pv, parent="body")
    return r, "butterfly"


# ---------- b03: bluebird ----------
def b03():
    r = Rig("b03", "lands/chars", ORIGIN, BOX)
    r.sprite("b03_shadow", (20, 102, 80, 18), shadow)
    for nm, x in (("b03_leg_l", 52), ("b03_leg_r", 68)):
        r.sprite(nm, (x - 8, 92, 16, 20), lambda s, x=x: path(f"M{x},94 V106 M{x - 5},108 L{x},106 L{x + 5},108", stroke=ORA_D, sw=3.5))

    def body(s):
        gr = s.rad("b", 50, 50, 50, [(0, SKY_L), (0.6, SKY), (1, SKY_D)])
        return "\n".join([
            path("M88,66 L106,56 L102,72 Z", fill=SKY_D, stroke=OUT, sw=3.5),
            path("M56,30 Q60,18 68,22 Q62,26 62,32", fill=SKY_D, stroke=OUT, sw=3),
            circle(60, 64, 32, fill=gr, stroke=OUT, sw=4),
            ellipse(58, 78, 20, 14, fill="#FFF1DA"),
            path("M54,62 L66,62 L60,72 Z", fill=YEL, stroke=OUT, sw=3),
            ellipse(44, 66, 4.5, 3, fill=BLUSH, op=0.8), ellipse(76, 66, 4.5, 3, fill=BLUSH, op=0.8)])
    r.sprite("b03_body", (24, 16, 86, 84), body)
    r.sprite("b03_wing_l", (16, 56, 26, 34), lambda s: ellipse(29, 73, 10, 15, fill=SKY_D, stroke=OUT, sw=3.5,
                                                                  extra='transform="rotate(15 29 73)"'))
    r.sprite("b03_wing_r", (78, 56, 26, 34), lambda s: ellipse(91, 73, 10, 15, fill=SKY_D, stroke=OUT, sw=3.5,
                                                                  extra='transform="rotate(-15 91 73)"'))
    pv = add_eyes(r, "b03", [(50, 56), (70, 56)], 5)
    r.part("shadow", "b03_shadow", (60, 112))
    r.part("leg_l", "b03_leg_l", (52, 96))
    r.part("leg_r", "b03_leg_r", (68, 96))
    r.part("body", "b03_body", (60, 96))
    r.part("wing_l", "b03_wing_l", (34, 62), parent="body")
    r.part("wing_r", "b03_wing_r", (86, 62), parent="body")
    r.part("eyes", "b03_eyes_open", pv, parent="body")
    return r, "bird"


# ---------- b04: ladybug ----------
def b04():
    r = Rig("b04", "lands/chars", ORIGIN, BOX)
    r.sprite("b04_shadow", (20, 102, 80, 18), shadow)
    for nm, x in (("b04_leg_l", 42), ("b04_leg_r", 78)):
        r.sprite(nm, (x - 8, 90, 16, 22), lambda s, x=x: rect(x - 4, 92, 8, 16, rx=4, fill=OUT))

    def body(s):
        gr = s.rad("r", 50, 52, 50, [(0, "#FF9A9A"), (0.6, COR), (1, COR_D)])
        return "\n".join([
            path("M50,30 Q44,18 38,16 M70,30 Q76,18 82,16", stroke=OUT, sw=3),
            circle(38, 16, 4, fill=OUT), circle(82, 16, 4, fill=OUT),
            circle(60, 42, 18, fill="#B8A2CC", stroke=OUT, sw=4),
            ellipse(49, 48, 3.5, 2.2, fill=BLUSH), ellipse(71, 48, 3.5, 2.2, fill=BLUSH),
            path(blob(60, 78, 36, 26, 1.0, 0.7), fill=gr, stroke=OUT, sw=4),
            line(60, 54, 60, 96, stroke=OUT, sw=3.5),
            circle(44, 74, 6, fill=OUT), circle(76, 74, 6, fill=OUT), circle(50, 88, 4.5, fill=OUT), circle(70, 88, 4.5, fill=OUT),
            ellipse(46, 64, 7, 3.5, fill=WHITE, op=0.5, extra='transform="rotate(-25 46 64)"')])
    r.sprite("b04_body", (20, 8, 80, 96), body)
    pv = add_eyes(r, "b04", [(53, 40), (67, 40)], 4.2)
    r.part("shadow", "b04_shadow", (60, 112))
    r.part("leg_l", "b04_leg_l", (42, 94))
    r.part("leg_r", "b04_leg_r", (78, 94))
    r.part("body", "b04_body", (60, 98))
    r.part("eyes", "b04_eyes_open", pv, parent="body")
    return r, "walker"


def clips_for(r, kind):
    n = r.name
    e = lambda k: f"lands/chars/{n}_eyes_{k}.svg"
    names = {p.name for p in r.parts}
    legs = [x for x in ("leg_l", "leg_r", "foot_l", "foot_r") if x in names]
    wings = [x for x in ("wing_l", "wing_r") if x in names]
    fly = kind in ("flyer", "butterfly")
    hover = 14 if fly else 0

    def flap(length, period, amp, tr, fast=True):
        for w in wings:
            sgn = -1 if w.endswith("l") else 1
            if kind == "butterfly":
                keys = [(0, 1, 1)]
                t = 0
                while t + period <= length + 1e-6:
                    keys += [(t + period / 2, 0.35, 1, S), (t + period, 1, 1, S)]
                    t += period
                tr[w] = {"scale": K(*keys)}
            else:
                keys = [(0, 0)]
                t = 0
                while t + period <= length + 1e-6:
                    keys += [(t + period / 2, amp * sgn, S), (t + period, 0, S)]
                    t += period
                tr[w] = {"rotation": K(*keys)}

    # idle: breathe or hover, blink
    L = 1.6
    tr = {"body": {"position": K((0, 0, hover), (0.8, 0, hover + (6 if fly else -1.5), S), (1.6, 0, hover, S)),
                   "scale": K((0, 1, 1), (0.8, 1.04, 0.96, S), (1.6, 1, 1, S))},
          "eyes": {"sprite": [[0, e("open")], [1.1, e("closed")], [1.22, e("open")]]},
          "shadow": {"scale": K((0, 1, 1), (0.8, 0.9 if fly else 1.04, 1, S), (1.6, 1, 1, S))}}
    if fly or kind == "bird":
        flap(L, 0.2 if kind == "flyer" else (0.4 if kind == "butterfly" else 0.8), 28 if kind == "flyer" else 18, tr)
    for nm in ("ear_l", "ear_r", "hand_l", "hand_r"):
        if nm in names:
            sg = -1 if nm.endswith("l") else 1
            tr[nm] = {"rotation": K((0, 0), (0.8, 8 * sg, S), (1.6, 0, S))}
    idle = clip(L, tr)

    # move: a little round trip (hops for walkers, a swoop for flyers)
    L = 1.4
    if fly:
        pos = K((0, 0, hover), (0.35, 24, hover + 16, S), (0.7, 40, hover, S), (1.05, 20, hover - 6, S), (1.4, 0, hover, S))
    else:
        pos = K((0, 0, 0), (0.17, 10, 14, S), (0.35, 20, 0, S), (0.52, 30, 14, S), (0.7, 40, 0, S), (0.87, 30, 14, S),
                (1.05, 20, 0, S), (1.22, 10, 14, S), (1.4, 0, 0, S))
    tr = {"body": {"position": pos, "rotation": K((0, 0), (0.35, -6, S), (0.7, 0, S), (1.05, 6, S), (1.4, 0, S))},
          "shadow": {"position": K((0, 0, 0), (0.7, 40, 0, S), (1.4, 0, 0, S))},
          "eyes": {"sprite": [[0, e("open")]]}}
    for lg in legs:
        tr[lg] = {"position": pos}
    if wings:
        flap(L, 0.2 if kind == "flyer" else 0.35, 30, tr)
    move = clip(L, tr)

    # sad: droop to the ground and hold
    L = 1.0
    tr = {"body": {"position": K((0, 0, hover), (0.6, 0, -3, S), (1.0, 0, -3)),
                   "scale": K((0, 1, 1), (0.6, 1.08, 0.9, S), (1.0, 1.08, 0.9)),
                   "rotation": K((0, 0), (0.6, 5, S), (1.0, 5))},
          "eyes": {"sprite": [[0, e("closed")], [0.25, e("sad")]]},
          "shadow": {"scale": K((0, 1, 1), (0.6, 1.1, 1, S), (1.0, 1.1, 1))}}
    for w in wings:
        sg = -1 if w.endswith("l") else 1
        tr[w] = {"rotation": K((0, 0), (0.6, -22 * sg, S), (1.0, -22 * sg))} if kind != "butterfly" else \
            {"scale": K((0, 1, 1), (0.6, 0.7, 0.9, S), (1.0, 0.7, 0.9))}
    for nm in ("ear_l", "ear_r", "hand_l", "hand_r"):
        if nm in names:
            sg = -1 if nm.endswith("l") else 1
            tr[nm] = {"rotation": K((0, 0), (0.6, 22 * sg, S), (1.0, 22 * sg))}
    sad = clip(L, tr)

    # fever: two jumps of joy, the second with a spin
    L = 1.6
    base = hover
    tr = {"body": {"position": K((0, 0, base), (0.1, 0, base - 3, S), (0.35, 0, base + 34, S), (0.6, 0, base, S),
                                 (0.7, 0, base - 3, S), (1.0, 0, base + 42, S), (1.3, 0, base, S), (1.6, 0, base, S)),
                   "scale": K((0, 1, 1), (0.1, 1.15, 0.85, S), (0.3, 0.9, 1.12, S), (0.6, 1, 1, S), (0.7, 1.15, 0.85, S),
                              (0.9, 0.9, 1.12, S), (1.3, 1, 1, S), (1.4, 1.1, 0.9, S), (1.6, 1, 1, S)),
                   "rotation": K((0, 0), (0.7, 0), (0.85, -14, S), (1.0, 14, S), (1.15, -10, S), (1.3, 0, S))},
          "eyes": {"sprite": [[0, e("happy")], [1.5, e("open")]]},
          "shadow": {"scale": K((0, 1, 1), (0.35, 0.6, 0.6, S), (0.6, 1, 1, S), (1.0, 0.55, 0.55, S), (1.3, 1, 1, S))}}
    for lg in legs:
        tr[lg] = {"position": K((0, 0, 0), (0.1, 0, 0), (0.35, 0, 34, S), (0.6, 0, 0, S), (0.7, 0, 0), (1.0, 0, 42, S), (1.3, 0, 0, S))}
    if wings:
        flap(L, 0.16 if kind == "flyer" else 0.3, 34, tr)
    for nm in ("ear_l", "ear_r", "hand_l", "hand_r"):
        if nm in names:
            sg = -1 if nm.endswith("l") else 1
            tr[nm] = {"rotation": K((0, 0), (0.35, -70 * sg, S), (0.6, 0, S), (1.0, -80 * sg, S), (1.4, 0, S))}
    fever = clip(L, tr)
    return {f"{n}_01idle": idle, f"{n}_02move": move, f"{n}_03sad": sad, f"{n}_04fever": fever}


if __name__ == "__main__":
    for fn in (c01, c02, b01, b02, b03, b04):
        r, kind = fn()
        r.save_sprites()
        print(r.save_json(clips_for(r, kind)))
        r.compose(r.name + "_full").save(f"lands/chars/{r.name}_full.svg")
