"""House advertisements: the full-screen backdrop, the cards behind the pictures, the hero
pictures of the built-in ads (composed from the game's own drawings) and the reward bar."""
import os, re, random
from art import *

W, H = 560, 740          # card
PLATE_Y = 560            # the cream plate the texts sit on


def embed(rel, x, y, scale):
    """Another of our SVG files placed as a group (nanosvg has no <image> or <use>)."""
    with open(os.path.join(ROOT, rel)) as fh:
        text = fh.read()
    vb = re.search(r'viewBox="([-\d.]+) ([-\d.]+) [-\d.]+ [-\d.]+"', text)
    vx, vy = (float(vb.group(1)), float(vb.group(2))) if vb else (0.0, 0.0)
    defs = re.findall(r"<defs>\n?(.*?)\n?</defs>", text, re.S)
    body = re.sub(r"<defs>.*?</defs>", "", re.sub(r"^.*?<svg[^>]*>|</svg>\s*$", "", text, flags=re.S), flags=re.S)
    return (defs[0] if defs else ""), g(body.strip(), tf=f"translate({F(x)} {F(y)}) scale({F(scale)}) translate({F(-vx)} {F(-vy)})")


def compose(s, parts):
    for rel, x, y, k in parts:
        d, body = embed(rel, x, y, k)
        if d and d not in s.defs:
            s.defs.append(d)
        s.add(body)


def sparkles(s, rnd, n, box, cols, rmin=6, rmax=14):
    x0, y0, x1, y1 = box
    for _ in range(n):
        x, y, r = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax)
        s.add(path(sparkle_path(x, y, r), fill=rnd.choice(cols), op=rnd.uniform(0.55, 0.95)))


def backdrop():
    s = Svg(640, 1136, stem="ad_backdrop")
    sky = s.lin("sky", 0, 0, 0, 1136, [(0, "#7A5CE0"), (0.5, "#A98BFF"), (1, "#FF8FB8")])
    glow = s.rad("glow", 320, 560, 520, [(0, WHITE, 0.45), (0.6, WHITE, 0.08), (1, WHITE, 0)])
    s.add(rect(0, 0, 640, 1136, fill=sky))
    for i in range(16):
        a0, a1 = i * 22.5, i * 22.5 + 10
        import math
        p = [(320, 560)] + [(320 + 1400 * math.cos(math.radians(a)), 560 + 1400 * math.sin(math.radians(a))) for a in (a0, a1)]
        s.add(poly(p, fill=WHITE, op=0.07))
    s.add(rect(0, 0, 640, 1136, fill=glow))
    rnd = random.Random(11)
    for _ in range(26):
        x, y = rnd.uniform(10, 630), rnd.uniform(10, 1126)
        if 30 < x < 610 and 130 < y < 1000:
            continue
        s.add(circle(x, y, rnd.uniform(5, 11), fill=rnd.choice([YEL, TEAL_L, PINK_L, SKY_L, WHITE]), op=0.8))
    sparkles(s, rnd, 14, (0, 0, 640, 1136), [WHITE, YEL_L], 8, 18)
    return s.save("ads/backdrop.svg")


def card(name, top, bottom, scene):
    s = Svg(W, H, vb=(-8, -8, W + 16, H + 20), stem="ad_" + name)
    bg = s.lin("bg", 0, 0, 0, PLATE_Y, [(0, top), (1, bottom)])
    s.add(rect(0, 10, W, H, rx=40, fill=OUT2, op=0.55))
    s.add(rect(0, 0, W, H, rx=40, fill=bg, stroke=OUT, sw=6))
    scene(s)
    s.add(path(f"M6,{PLATE_Y} L{W-6},{PLATE_Y} L{W-6},{H-40} Q{W-6},{H-6} {W-40},{H-6} L40,{H-6} Q6,{H-6} 6,{H-40} Z",
               fill=CREAM))
    s.add(line(6, PLATE_Y, W - 6, PLATE_Y, stroke=OUT, sw=5))
    s.add(rect(0, 0, W, H, rx=40, stroke=OUT, sw=6))
    s.add(gloss(40, 18, W - 220, 16, op=0.35))
    return s.save(f"ads/card_{name}.svg")


def meadow(s):
    s.add(circle(450, 110, 56, fill=YEL, stroke=YEL_D, sw=4), circle(450, 110, 78, fill=YEL_L, op=0.35))
    for cx, cy, k in ((120, 90, 1.0), (300, 150, 0.7)):
        s.add(path(blob(cx, cy, 62 * k, 26 * k, top=1.5), fill=WHITE, op=0.9))
    s.add(path(f"M6,420 Q140,340 300,400 T{W-6},380 L{W-6},{PLATE_Y} L6,{PLATE_Y} Z", fill=GRN_L, stroke=GRN_D, sw=4))
    s.add(path(f"M6,470 Q200,410 380,470 T{W-6},460 L{W-6},{PLATE_Y} L6,{PLATE_Y} Z", fill=GRN, stroke=GRN_D, sw=4))


def clip(poly_pts, edges):
    """Sutherland-Hodgman: the polygon cut by each half-plane a*x + b*y <= c (no clip paths
    in nanosvg, so what must stay inside the card is cut by hand)."""
    out = poly_pts
    for a, b, c in edges:
        pts, out = out, []
        for i, p in enumerate(pts):
            q = pts[(i + 1) % len(pts)]
            fp, fq = a * p[0] + b * p[1] - c, a * q[0] + b * q[1] - c
            if fp <= 0:
                out.append(p)
            if (fp <= 0) != (fq <= 0):
                t = fp / (fp - fq)
                out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
        if not out:
            break
    return out


# The card's inside above the plate, its round corners cut as an octagon.
CARD_INSIDE = [(-1, 0, -6), (1, 0, W - 6), (0, -1, -6), (0, 1, PLATE_Y), (-1, -1, -30), (1, -1, W - 24)]


def sunrise(s):
    import math
    for i in range(12):
        a0 = -180 + i * 15
        p = [(280, 470)] + [(280 + 900 * math.cos(math.radians(a)), 470 + 900 * math.sin(math.radians(a))) for a in (a0, a0 + 7)]
        p = clip(p, CARD_INSIDE)
        if len(p) >= 3:
            s.add(poly(p, fill=WHITE, op=0.16))
    s.add(circle(280, 470, 150, fill=YEL_L, op=0.55), circle(280, 470, 100, fill=YEL, op=0.7))
    rnd = random.Random(5)
    sparkles(s, rnd, 9, (30, 40, 530, 300), [WHITE, YEL_L])


def sky(s):
    rnd = random.Random(8)
    for cx, cy, k in ((110, 120, 1.0), (430, 80, 0.8), (470, 330, 1.1), (90, 400, 0.9)):
        s.add(path(blob(cx, cy, 70 * k, 30 * k, top=1.6), fill=WHITE, op=0.85))
    sparkles(s, rnd, 8, (30, 40, 530, 520), [WHITE, YEL_L])


def frame():
    s = Svg(W, H, vb=(-8, -8, W + 16, H + 20), stem="ad_frame")
    bg = s.lin("bg", 0, 0, 0, PLATE_Y, [(0, "#FFFFFF"), (1, SKY_L)])
    s.add(rect(0, 10, W, H, rx=40, fill=OUT2, op=0.55))
    s.add(rect(0, 0, W, H, rx=40, fill=bg, stroke=OUT, sw=6))
    for i in range(0, W, 40):
        s.add(rect(i + 6, 10, 18, 8, rx=4, fill=PUR_L, op=0.6))
    s.add(path(f"M6,{PLATE_Y} L{W-6},{PLATE_Y} L{W-6},{H-40} Q{W-6},{H-6} {W-40},{H-6} L40,{H-6} Q6,{H-6} 6,{H-40} Z",
               fill=CREAM))
    s.add(line(6, PLATE_Y, W - 6, PLATE_Y, stroke=OUT, sw=5))
    s.add(rect(0, 0, W, H, rx=40, stroke=OUT, sw=6))
    return s.save("ads/card_frame.svg")


def hero(name, parts, extra=None):
    s = Svg(480, 400, stem="ad_hero_" + name)
    s.add(ellipse(240, 372, 200, 22, fill=OUT, op=0.18))
    compose(s, parts)
    if extra:
        extra(s)
    return s.save(f"ads/hero_{name}.svg")


def coins(s):
    for x, y, r in ((70, 300, 26), (410, 250, 30), (380, 330, 22)):
        s.add(coin_art(s, x, y, r, name=f"c{x}"))


def bar(name, top, bottom, outline):
    s = Svg(480, 28, vb=(-3, -3, 486, 34), stem="ad_bar_" + name)
    fill = s.lin("f", 0, 0, 0, 28, [(0, top), (1, bottom)])
    s.add(rect(0, 0, 480, 28, rx=14, fill=fill, stroke=outline, sw=4))
    s.add(gloss(14, 5, 452, 7, op=0.4))
    return s.save(f"ads/bar_{name}.svg")


if __name__ == "__main__":
    out = [backdrop(), card("meadow", SKY_L, "#E8F8FF", meadow), card("sunrise", ORA_L, PINK_L, sunrise),
           card("sky", SKY, SKY_L, sky), frame(),
           hero("lands", [("lands/land_8.svg", 10, 150, 0.95), ("lands/land_2048.svg", 140, 40, 1.2),
                          ("lands/land_128.svg", 280, 150, 0.95)]),
           hero("costumes", [("pobbi/full_s02.svg", 0, 110, 0.82), ("pobbi/full_s04.svg", 276, 110, 0.82),
                             ("pobbi/full_s03.svg", 118, 20, 0.96)]),
           hero("balloon", [("balloon/balloon_full.svg", 140, 0, 1.2)], coins),
           bar("track", "#5B3F75", "#7A5C94", OUT), bar("fill", GOLD_L, GOLD_D, OUT)]
    for o in out:
        print(o)
