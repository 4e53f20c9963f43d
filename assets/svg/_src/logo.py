"""Studio logo emblem and its intro clip; title backdrop, plate and emblem."""
from art import *
from rig import Rig, K, clip
from play import cloud
import pobbi as P

S = "smooth"


def emblem(s, cx=160, cy=160):
    # a rounded faceted gem inside a ring: the maker's mark, no lettering
    ring = s.lin("ring", 0, cy - 140, 0, cy + 140, [(0, "#7E6BFF"), (1, "#4B3CC9")])
    gem_t = s.lin("gt", 0, cy - 90, 0, cy, [(0, "#FFF3B0"), (1, GOLD)])
    gem_b = s.lin("gb", 0, cy, 0, cy + 100, [(0, GOLD), (1, GOLD_D)])
    hexa = [(cx + 100 * math.cos(math.radians(a)), cy + 100 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    out = [circle(cx, cy + 8, 140, fill="#2E1C3B", op=0.35),
           circle(cx, cy, 140, fill=ring, stroke=OUT, sw=8),
           circle(cx, cy, 118, stroke=WHITE, sw=4, op=0.35),
           path(rstar(cx, cy, 132, 112, n=12, rot=-90, round_=0.3), stroke=YEL_L, sw=3, op=0.5),
           path("M" + " L".join(f"{F(x)},{F(y)}" for x, y in hexa) + " Z", fill=gem_b, stroke=OUT, sw=7),
           path(f"M{F(hexa[5][0])},{F(hexa[5][1])} L{F(hexa[0][0])},{F(hexa[0][1])} L{F(hexa[1][0])},{F(hexa[1][1])} "
                f"L{cx + 50},{cy} L{cx - 50},{cy} Z", fill=gem_t),
           path(f"M{cx - 50},{cy} L{cx},{cy + 100} L{cx + 50},{cy} Z", fill=GOLD_L, op=0.5),
           path(f"M{F(hexa[5][0])},{F(hexa[5][1])} L{cx - 50},{cy} L{cx},{cy - 100} L{cx + 50},{cy} L{F(hexa[1][0])},{F(hexa[1][1])} "
                f"M{cx - 50},{cy} L{cx},{cy + 100} L{cx + 50},{cy} M{F(hexa[4][0])},{F(hexa[4][1])} L{cx - 50},{cy} "
                f"M{F(hexa[2][0])},{F(hexa[2][1])} L{cx + 50},{cy}", stroke=OUT, sw=4),
           path(f"M" + " L".join(f"{F(x)},{F(y)}" for x, y in hexa) + " Z", stroke=OUT, sw=7),
           path(sparkle_path(cx - 34, cy - 44, 22), fill=WHITE),
           path(sparkle_path(cx + 108, cy - 104, 16), fill=YEL_L, stroke=OUT, sw=3)]
    return "\n".join(out)


def rays(s):
    out = []
    grad = s.rad("r", 300, 300, 300, [(0, WHITE, 0.9), (0.5, YEL_L, 0.45), (1, YEL_L, 0)])
    d = []
    for i in range(12):
        a, b = math.radians(i * 30), math.radians(i * 30 + 15)
        d.append(f"M300,300 L{F(300 + 300 * math.cos(a))},{F(300 + 300 * math.sin(a))} L{F(300 + 300 * math.cos(b))},{F(300 + 300 * math.sin(b))} Z")
    out.append(path(" ".join(d), fill=grad))
    return "\n".join(out)


def logo_rig():
    r = Rig("logo", "logo", (320, 400), (0, 0, 640, 800))
    r.sprite("rays", (20, 100, 600, 600), lambda s: g(rays(s), tf="translate(20 100)"))
    r.sprite("emblem", (160, 240, 320, 320), lambda s: g(emblem(s), tf="translate(160 240)"))
    for i, (x, y) in enumerate(((150, 230), (500, 300), (470, 560))):
        r.sprite(f"sparkle{i}", (x - 24, y - 24, 48, 48), lambda s, x=x, y=y: path(sparkle_path(x, y, 22), fill=WHITE, stroke=YEL_D, sw=2.5))
    pr = P.build()
    full = pr.compose("pobbi_logo", P.dress(1))
    # the mascot is used whole here: its sprite is pobbi/full_s01.svg, 260 x 320 at half size
    r.sprites["pobbi"] = ((230, 180, 180, 220), None)
    r.part("rays", "rays", (320, 400), alpha=0)
    r.part("pobbi_back", "pobbi", (320, 400), alpha=0)
    r.part("emblem", "emblem", (320, 400), alpha=0)
    r.part("pobbi_front", "pobbi", (320, 400), alpha=0)
    for i, (x, y) in enumerate(((150, 230), (500, 300), (470, 560))):
        r.part(f"sparkle{i}", f"sparkle{i}", (x, y), alpha=0)
    return r


def logo_clips():
    # emblem pops in, the mascot peeks from behind it, jumps and lands in front
    hop = K((0, 20, -100), (0.8, 20, -100), (1.15, 20, 70, S), (1.3, 20, 60, S), (1.55, 90, 220, S), (1.95, 130, -210, S),
            (2.1, 130, -216, S), (2.3, 130, -210, S), (2.5, 130, -170, S), (2.7, 130, -210, S), (3.2, 130, -210))
    sq = K((0, 1, 1), (1.95, 1, 1), (2.05, 1.2, 0.8, S), (2.25, 1, 1, S), (2.45, 0.94, 1.08, S), (2.7, 1, 1, S), (2.8, 1.1, 0.9, S),
           (3.0, 1, 1, S))
    tr = {
        "rays": {"alpha": K((0, 0), (0.5, 1, S)), "rotation": K((0, 0), (3.2, -30)), "scale": K((0, 0.6, 0.6), (0.6, 1.1, 1.1, S), (3.2, 1.2, 1.2))},
        "emblem": {"alpha": K((0, 0), (0.15, 1, S)), "scale": K((0, 0.2, 0.2), (0.4, 1.15, 1.15, S), (0.6, 0.95, 0.95, S), (0.75, 1, 1, S),
                                                               (1.95, 1, 1), (2.05, 1.04, 0.96, S), (2.25, 1, 1, S)),
                   "rotation": K((0, -90), (0.45, 8, S), (0.7, 0, S))},
        "pobbi_back": {"position": hop, "scale": sq, "alpha": K((0, 0), (0.8, 0), (0.85, 1), (1.55, 1), (1.56, 0, "step"))},
        "pobbi_front": {"position": hop, "scale": sq, "alpha": K((0, 0), (1.55, 0), (1.56, 1, "step"))},
    }
    for i in range(3):
        d = 2.0 + i * 0.25
        tr[f"sparkle{i}"] = {"alpha": K((0, 0), (d, 0), (d + 0.15, 1, S), (d + 0.45, 0, S)),
                             "scale": K((0, 0.3, 0.3), (d, 0.3, 0.3), (d + 0.2, 1.3, 1.3, S), (d + 0.45, 0.5, 0.5, S)),
                             "rotation": K((0, 0), (d, 0), (d + 0.45, 90, S))}
    return {"logo": clip(3.2, tr, events=[[1.55, "SetPobbiZ"], [3.2, "EndFrame"]])}


def title_bg():
    s = Svg(640, 1136, (0, 0, 640, 1136), "title_bg")
    s.add(rect(0, 0, 640, 1136, fill=s.lin("glow", 0, 0, 0, 1136, [(0, WHITE, 0.5), (0.5, WHITE, 0.1), (1, WHITE, 0.35)])))
    for i in range(10):
        a, b = math.radians(i * 36), math.radians(i * 36 + 18)
        s.add(path(f"M320,360 L{F(320 + 1400 * math.cos(a))},{F(360 + 1400 * math.sin(a))} L{F(320 + 1400 * math.cos(b))},{F(360 + 1400 * math.sin(b))} Z",
                   fill=WHITE, op=0.12))
    s.add(cloud(90, 150, 0.9, 0.8), cloud(560, 110, 0.7, 0.7), cloud(600, 760, 0.6, 0.5), cloud(40, 880, 0.7, 0.5))
    # floating rounded tiles as confetti of the board
    for x, y, w, rot, c in ((70, 420, 54, -14, YEL), (560, 470, 46, 12, PINK), (120, 660, 40, 8, SKY), (520, 640, 58, -10, GRN),
                            (300, 90, 36, 18, ORA), (470, 280, 30, -6, PUR_L), (190, 280, 28, 10, TEAL)):
        s.add(g([rect(-w / 2, -w / 2 + 5, w, w, rx=w * 0.24, fill=OUT, op=0.25),
                 rect(-w / 2, -w / 2, w, w, rx=w * 0.24, fill=c, stroke=OUT, sw=4),
                 rect(-w / 2 + 6, -w / 2 + 6, w * 0.5, w * 0.14, rx=w * 0.07, fill=WHITE, op=0.6)], tf=f"translate({x} {y}) rotate({rot})"))
    for x, y, r in ((230, 520, 12), (420, 580, 9), (600, 340, 10), (30, 560, 8), (350, 230, 8)):
        s.add(path(sparkle_path(x, y, r), fill=WHITE, op=0.9))
    from play import hills
    s.add(hills(s, 930))
    return s


def plate(s):
    body = s.lin("p", 0, 30, 0, 190, [(0, "#FFFFFF"), (1, CREAM)])
    out = [path("M30,168 L8,150 L30,132 Z M530,168 L552,150 L530,132 Z", fill=PINK_D, stroke=OUT, sw=5),
           rect(20, 120, 520, 70, rx=30, fill=PINK, stroke=OUT, sw=6),
           rect(50, 128, 460, 10, rx=5, fill=WHITE, op=0.4),
           rect(40, 26, 480, 124, rx=52, fill="#E9D8BE", stroke=OUT, sw=6),
           rect(40, 18, 480, 124, rx=52, fill=body, stroke=OUT, sw=6),
           rect(80, 28, 300, 12, rx=6, fill=WHITE, op=0.9)]
    for x, y, c, rot in ((44, 30, YEL, -12), (508, 34, SKY, 10), (60, 140, GRN, 8), (496, 134, ORA, -8)):
        out.append(g([rect(-20, -20, 40, 40, rx=10, fill=c, stroke=OUT, sw=4.5), rect(-14, -14, 18, 6, rx=3, fill=WHITE, op=0.6)],
                     tf=f"translate({x} {y}) rotate({rot})"))
    return "\n".join(out)


def title_emblem(s):
    # a cosy house sitting on a tile: the haven
    tg = s.lin("t", 0, 60, 0, 210, [(0, YEL_L), (1, YEL)])
    return "\n".join([
        rect(20, 76, 180, 136, rx=40, fill=YEL_D, stroke=OUT, sw=6),
        rect(20, 66, 180, 136, rx=40, fill=tg, stroke=OUT, sw=6),
        rect(44, 76, 90, 12, rx=6, fill=WHITE, op=0.6),
        path("M66,168 V118 H154 V168 Q154,176 146,176 H74 Q66,176 66,168 Z", fill=WHITE, stroke=OUT, sw=5),
        path("M52,122 L110,70 L168,122", stroke=OUT, sw=18), path("M52,122 L110,70 L168,122", stroke=COR, sw=10),
        rect(134, 72, 14, 30, rx=4, fill=BRN_L, stroke=OUT, sw=4),
        path("M110,162 C92,150 94,134 103,134 C107,134 110,138 110,138 C110,138 113,134 117,134 C126,134 128,150 110,162 Z",
             fill=PINK, stroke=OUT, sw=4),
        path(sparkle_path(186, 40, 16), fill=WHITE, stroke=YEL_D, sw=2.5),
        path(sparkle_path(34, 52, 10), fill=WHITE, stroke=YEL_D, sw=2)])


def title_rig():
    r = Rig("title", "logo", (280, 200), (0, 0, 560, 400))
    r.sprite("title_emblem", (170, 0, 220, 220), lambda s: g(title_emblem(s), tf="translate(170 0)"))
    r.sprite("title_plate", (0, 190, 560, 210), lambda s: g(plate(s), tf="translate(0 190)"))
    for i, (x, y) in enumerate(((40, 200), (520, 180), (400, 40))):
        r.sprite(f"title_sparkle{i}", (x - 22, y - 22, 44, 44), lambda s, x=x, y=y: path(sparkle_path(x, y, 20), fill=WHITE, stroke=YEL_D, sw=2.5))
    r.part("plate", "title_plate", (280, 330))
    r.part("emblem", "title_emblem", (280, 200))
    for i, (x, y) in enumerate(((40, 200), (520, 180), (400, 40))):
        r.part(f"sparkle{i}", f"title_sparkle{i}", (x, y), alpha=0)
    tr = {"plate": {"position": K((0, 0, 0), (1.2, 0, 6, S), (2.4, 0, 0, S))},
          "emblem": {"position": K((0, 0, 0), (0.6, 0, 10, S), (1.2, 0, 0, S), (1.8, 0, 10, S), (2.4, 0, 0, S)),
                     "rotation": K((0, 0), (0.6, 3, S), (1.2, 0, S), (1.8, -3, S), (2.4, 0, S)),
                     "scale": K((0, 1, 1), (0.3, 1, 1), (1.2, 1.03, 0.97, S), (2.4, 1, 1, S))}}
    for i in range(3):
        d = 0.3 + i * 0.7
        tr[f"sparkle{i}"] = {"alpha": K((0, 0), (d, 0), (d + 0.25, 1, S), (d + 0.6, 0, S), (2.4, 0)),
                             "scale": K((0, 0.4, 0.4), (d, 0.4, 0.4), (d + 0.3, 1.2, 1.2, S), (d + 0.6, 0.4, 0.4, S), (2.4, 0.4, 0.4)),
                             "rotation": K((0, 0), (d, 0), (d + 0.6, 90, S), (2.4, 0, "step"))}
    intro = {"plate": {"scale": K((0, 0, 0), (0.35, 1.1, 1.1, S), (0.5, 0.96, 0.96, S), (0.6, 1, 1, S))},
             "emblem": {"position": K((0, 0, 300), (0.3, 0, 300), (0.7, 0, -12, S), (0.85, 0, 0, S)),
                        "scale": K((0, 1, 1), (0.7, 1, 1), (0.78, 1.15, 0.85, S), (0.9, 1, 1, S))}}
    return r, {"idle": clip(2.4, tr), "intro": clip(0.9, intro)}


if __name__ == "__main__":
    s = Svg(320, 320, (0, 0, 320, 320), "emblem")
    s.add(emblem(s))
    s.save("logo/emblem.svg")
    s = Svg(600, 600, (0, 0, 600, 600), "rays")
    s.add(rays(s))
    s.save("logo/rays.svg")
    r = logo_rig()
    for stem, (rc, fn) in list(r.sprites.items()):
        if stem.startswith("sparkle"):
            x, y, w, h = rc
            ss = Svg(w, h, rc, "logo_" + stem)
            ss.add(fn(ss))
            ss.save(f"logo/{stem}.svg")
    import json, os
    doc_parts = []
    for p in r.parts:
        d = r.part_json(p)
        d["sprite"] = {"rays": "logo/rays.svg", "emblem": "logo/emblem.svg", "pobbi": "pobbi/full_s01.svg"}.get(p.sprite, d["sprite"])
        doc_parts.append(d)
    from rig import dump, ANIM
    c = logo_clips()
    for cl in c.values():
        for p in r.parts:
            if p.alpha < 1:
                cl["tracks"].setdefault(p.name, {}).setdefault("alpha", [[0, p.alpha]])
    open(os.path.join(ANIM, "logo.json"), "w").write(dump({"size": [640, 800], "parts": doc_parts, "clips": c}))
    title_bg().save("logo/title_bg.svg")
    r, c = title_rig()
    r.save_sprites()
    r.save_json(c)
    print("ok")
