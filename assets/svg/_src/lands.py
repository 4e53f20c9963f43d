"""Twelve floating lands, one per land type; each sits on a rounded island."""
from art import *

W, H = 200, 200
TY = 118   # centre of the island's top surface


def island(s, top, top_d, earth=BRN_L, earth_d=BRN, edge=None):
    eg = s.lin("earth", 0, TY, 0, 196, [(0, earth), (1, earth_d)])
    tg = s.lin("top", 0, TY - 24, 0, TY + 24, [(0, top), (1, top_d)])
    return "\n".join([
        ellipse(100, 196, 40, 4, fill=OUT, op=0.0),
        path(f"M14,{TY} Q18,{TY + 40} 52,{TY + 52} Q74,{TY + 76} 100,{TY + 78} Q126,{TY + 76} 148,{TY + 52} Q182,{TY + 40} 186,{TY} Z",
             fill=eg, stroke=OUT, sw=5),
        path(f"M56,{TY + 40} Q70,{TY + 54} 88,{TY + 50} M118,{TY + 56} Q132,{TY + 50} 140,{TY + 40}", stroke=earth_d, sw=4, op=0.7),
        circle(78, TY + 62, 4, fill=earth_d, op=0.6), circle(124, TY + 68, 3, fill=earth_d, op=0.6),
        ellipse(100, TY + 2, 88, 26, fill=edge or top_d, stroke=OUT, sw=5),
        ellipse(100, TY - 4, 86, 22, fill=tg),
        ellipse(70, TY - 12, 30, 6, fill=WHITE, op=0.3),
    ])


def grass_tufts(pts, col=GRN_D):
    return "\n".join(path(f"M{x - 6},{y} Q{x - 4},{y - 8} {x},{y - 10} Q{x + 1},{y - 4} {x + 2},{y} Q{x + 4},{y - 7} {x + 8},{y - 8} Q{x + 6},{y - 2} {x + 6},{y}",
                          fill=col) for x, y in pts)


def tree(x, y, r, crown=GRN, crown_d=GRN_D, fruit=None):
    out = [rect(x - 6, y - r - 6, 12, r + 8, rx=5, fill=BRN, stroke=OUT, sw=4),
           circle(x, y - r - 14, r, fill=crown, stroke=OUT, sw=4.5),
           circle(x - r * 0.35, y - r * 1.55, r * 0.35, fill=WHITE, op=0.3)]
    if fruit:
        for dx, dy in ((-r * 0.4, -r * 0.9), (r * 0.45, -r * 1.2), (r * 0.1, -r * 1.75), (-r * 0.55, -r * 1.5), (r * 0.5, -r * 0.6)):
            out.append(circle(x + dx, y - 14 + dy, 5.5, fill=fruit, stroke=OUT, sw=2.5))
    return "\n".join(out)


def land0(s):   # first meadow: a striped tent and a pennant
    return "\n".join([island(s, "#A8EC7A", GRN),
                      path("M56,122 L94,58 L132,122 Z", fill="#FFF1D6", stroke=OUT, sw=5),
                      path("M94,58 L80,122 M94,58 L108,122", stroke=ORA, sw=7),
                      path("M94,58 L84,122 L104,122 Z", fill=OUT, op=0.0),
                      path("M86,122 Q94,96 102,122 Z", fill=OUT),
                      line(94, 58, 94, 34, stroke=OUT, sw=4), path("M94,34 L116,40 L94,47 Z", fill=COR, stroke=OUT, sw=3),
                      grass_tufts([(40, 120), (150, 116), (160, 128), (30, 110)]),
                      circle(146, 104, 5, fill=YEL, stroke=OUT, sw=2), circle(40, 100, 4, fill=WHITE, stroke=OUT, sw=2)])


def land8(s):   # carrot patch
    out = [island(s, "#A8EC7A", GRN)]
    out.append(ellipse(100, 114, 60, 14, fill="#A9714A", stroke=OUT, sw=4))
    for i, x in enumerate((62, 84, 106, 128)):
        y = 112 + (i % 2) * 4
        out += [path(f"M{x},{y} Q{x - 10},{y - 22} {x - 6},{y - 30} Q{x},{y - 18} {x + 1},{y - 8} Q{x + 4},{y - 26} {x + 12},{y - 28} Q{x + 8},{y - 14} {x + 2},{y}",
                     fill=GRN, stroke=OUT, sw=3),
                path(f"M{x - 7},{y} Q{x},{y + 12} {x + 7},{y} Z", fill=ORA, stroke=OUT, sw=3)]
    out += [rect(150, 78, 8, 40, rx=3, fill=BRN, stroke=OUT, sw=3), rect(138, 80, 32, 18, rx=5, fill=CREAM, stroke=OUT, sw=3),
            path("M146,89 L162,89", stroke=ORA, sw=4)]
    return "\n".join(out)


def land16(s):  # flower field
    out = [island(s, "#B6F08A", GRN)]
    for x, y, c, r in ((50, 110, PINK, 9), (76, 100, YEL, 8), (100, 112, COR, 10), (126, 98, PUR_L, 8), (150, 110, SKY_L, 9),
                       (88, 124, WHITE, 7), (138, 124, PINK_L, 7), (64, 126, ORA_L, 6)):
        out += [line(x, y, x, y + 16, stroke=GRN_D, sw=3)]
        for k in range(5):
            a = math.radians(k * 72 - 90)
            out.append(circle(x + r * 0.8 * math.cos(a), y + r * 0.8 * math.sin(a), r * 0.55, fill=c, stroke=OUT, sw=2))
        out.append(circle(x, y, r * 0.4, fill=YEL_D if c == YEL else YEL, stroke=OUT, sw=1.8))
    return "\n".join(out)


def land32(s):  # pond with lily pads
    out = [island(s, "#A8EC7A", GRN),
           ellipse(100, 116, 62, 15, fill=s.lin("w", 0, 100, 0, 130, [(0, SKY_L), (1, SKY)]), stroke=OUT, sw=4),
           path("M58,114 Q80,108 96,112", stroke=WHITE, sw=3, op=0.8),
           path("M78,118 A10,5 0 1 1 88,121 L80,118 Z", fill=GRN, stroke=OUT, sw=2.5),
           path("M118,112 A11,5.5 0 1 1 128,116 L120,112 Z", fill=GRN, stroke=OUT, sw=2.5),
           circle(124, 106, 5, fill=PINK, stroke=OUT, sw=2),
           # reeds
           path("M160,112 Q158,86 162,74 M168,114 Q170,92 174,82", stroke=GRN_D, sw=4),
           rect(158, 66, 7, 16, rx=3.5, fill=BRN, stroke=OUT, sw=2.5), rect(171, 76, 7, 14, rx=3.5, fill=BRN, stroke=OUT, sw=2.5),
           grass_tufts([(36, 112), (46, 124)])]
    return "\n".join(out)


def mushroom(x, y, r, cap=COR):
    return "\n".join([rect(x - r * 0.35, y - r * 0.9, r * 0.7, r * 0.9, rx=r * 0.25, fill=CREAM, stroke=OUT, sw=3.5),
                      path(f"M{x - r},{y - r * 0.8} Q{x - r},{y - r * 1.9} {x},{y - r * 1.9} Q{x + r},{y - r * 1.9} {x + r},{y - r * 0.8} Z",
                           fill=cap, stroke=OUT, sw=4),
                      circle(x - r * 0.4, y - r * 1.3, r * 0.2, fill=WHITE), circle(x + r * 0.35, y - r * 1.45, r * 0.16, fill=WHITE),
                      circle(x + r * 0.1, y - r * 1.05, r * 0.13, fill=WHITE)])


def land64(s):  # mushroom grove
    return "\n".join([island(s, "#9FE07A", GRN_D), mushroom(78, 118, 30), mushroom(128, 114, 20, PUR), mushroom(150, 124, 12, ORA),
                      mushroom(46, 122, 13, PINK), grass_tufts([(100, 126), (170, 116)])])


def land128(s):  # apple orchard
    return "\n".join([island(s, "#A8EC7A", GRN), tree(92, 116, 34, fruit=COR), tree(146, 118, 20, "#8FE06A", GRN_D, fruit=YEL),
                      rect(36, 102, 26, 20, rx=5, fill=BRN_L, stroke=OUT, sw=3.5), circle(44, 100, 5, fill=COR, stroke=OUT, sw=2),
                      circle(54, 99, 5, fill=COR, stroke=OUT, sw=2)])


def land256(s):  # beach with a palm
    out = [island(s, "#FFE6A8", "#F2C56E", edge="#E9B45A"),
           path("M20,120 Q60,130 100,126 Q60,140 24,128 Z", fill=SKY, op=0.8),
           path("M110,118 Q104,84 118,54", stroke=OUT, sw=13), path("M110,118 Q104,84 118,54", stroke=BRN_L, sw=7)]
    for d in ("M118,54 Q96,36 70,52 Q96,46 118,56", "M118,54 Q140,30 166,46 Q140,42 118,56",
              "M118,54 Q112,28 96,22 Q114,36 118,56", "M118,54 Q150,52 160,74 Q142,56 118,56"):
        out.append(path(d + " Z", fill=GRN, stroke=OUT, sw=3.5))
    out += [circle(112, 60, 5, fill=BRN, stroke=OUT, sw=2), circle(122, 62, 5, fill=BRN, stroke=OUT, sw=2),
            path("M54,116 L64,100 L74,116 Z", fill=PINK_L, stroke=OUT, sw=3), path(rstar(150, 116, 8, 4, round_=0.2), fill=COR, stroke=OUT, sw=2)]
    return "\n".join(out)


def pine(x, y, h, col="#5BC48A", snow=True):
    w = h * 0.42
    out = [rect(x - 4, y - 8, 8, 10, rx=3, fill=BRN, stroke=OUT, sw=3)]
    for k in range(3):
        ty = y - 6 - k * h * 0.28
        out.append(path(f"M{x - w + k * 5},{ty} L{x},{ty - h * 0.45} L{x + w - k * 5},{ty} Z", fill=col, stroke=OUT, sw=3.5))
        if snow:
            out.append(path(f"M{x - 7},{ty - h * 0.36} L{x},{ty - h * 0.45} L{x + 7},{ty - h * 0.36} Q{x},{ty - h * 0.32} {x - 7},{ty - h * 0.36} Z", fill=WHITE))
    return "\n".join(out)


def land512(s):  # snowy hill with an igloo
    return "\n".join([island(s, "#FFFFFF", "#D6ECFF", edge="#BFDDF7"),
                      path("M58,120 Q58,76 96,76 Q134,76 134,120 Z", fill="#F4FBFF", stroke=OUT, sw=4.5),
                      path("M64,104 H128 M60,90 H132 M84,76 V90 M108,76 V90 M74,90 V104 M96,90 V104 M118,90 V104",
                           stroke="#B9D6F0", sw=3),
                      path("M84,120 Q84,100 96,100 Q108,100 108,120 Z", fill="#6F9CC8", stroke=OUT, sw=3.5),
                      pine(150, 120, 46), pine(40, 118, 34),
                      circle(70, 60, 3, fill=WHITE, stroke="#B9D6F0", sw=1.5), circle(160, 56, 3, fill=WHITE, stroke="#B9D6F0", sw=1.5)])


def land1024(s):  # candy land
    out = [island(s, "#FFC6DA", PINK, earth="#C98BA0", earth_d="#A0607A")]
    for x, y, c, h in ((70, 118, PUR, 50), (128, 120, TEAL, 40)):
        out += [rect(x - 3, y - h, 6, h, rx=3, fill=WHITE, stroke=OUT, sw=3),
                circle(x, y - h - 14, 18, fill=c, stroke=OUT, sw=4),
                path(f"M{x},{y - h - 14} m-10,0 a10,10 0 0 1 10,-10 a8,8 0 0 1 8,8 a6,6 0 0 1 -6,6", stroke=WHITE, sw=3.5)]
    out += [path("M154,124 V82 Q154,70 166,70 Q178,70 178,82", stroke=OUT, sw=11),
            path("M154,124 V82 Q154,70 166,70 Q178,70 178,82", stroke=WHITE, sw=6),
            path("M154,112 L154,104 M154,94 L156,86 M160,72 L166,70 M174,74 L178,80", stroke=COR, sw=6),
            circle(100, 114, 8, fill=YEL, stroke=OUT, sw=3), circle(40, 114, 7, fill=SKY_L, stroke=OUT, sw=3),
            path("M94,114 H106", stroke=WHITE, sw=2)]
    return "\n".join(out)


def land2048(s):  # lighthouse
    return "\n".join([island(s, "#A8EC7A", GRN, earth="#B9B3C4", earth_d="#8A8299"),
                      path("M82,120 L88,42 H112 L118,120 Z", fill=WHITE, stroke=OUT, sw=5),
                      path("M84,98 L116,98 L117,110 L83,110 Z M86,70 L114,70 L115,82 L85,82 Z", fill=COR),
                      path("M82,120 L88,42 H112 L118,120 Z", stroke=OUT, sw=5),
                      rect(84, 30, 32, 14, rx=3, fill=YEL_L, stroke=OUT, sw=4),
                      path("M82,30 Q100,8 118,30 Z", fill=COR, stroke=OUT, sw=4),
                      path("M116,36 L164,20 L164,52 Z", fill=YEL_L, op=0.6), path("M84,36 L36,20 L36,52 Z", fill=YEL_L, op=0.6),
                      path("M94,120 V106 Q100,100 106,106 V120 Z", fill=SKY_D, stroke=OUT, sw=3),
                      grass_tufts([(50, 118), (150, 118), (160, 108)])])


def land4096(s):  # crystal cave top
    out = [island(s, "#C9B8FF", PUR, earth="#8C7AB8", earth_d="#62508F")]
    for x, y, w, h, c in ((64, 120, 22, 58, PUR_L), (94, 118, 28, 78, TEAL_L), (126, 120, 22, 52, PINK_L), (150, 122, 14, 30, SKY_L),
                          (44, 122, 14, 30, TEAL_L)):
        out += [path(f"M{x - w / 2},{y} L{x - w / 2},{y - h * 0.7} L{x},{y - h} L{x + w / 2},{y - h * 0.7} L{x + w / 2},{y} Z",
                     fill=c, stroke=OUT, sw=4),
                path(f"M{x},{y - h} L{x},{y}", stroke=WHITE, sw=2.5, op=0.7)]
    out.append(path(sparkle_path(120, 40, 10), fill=WHITE))
    return "\n".join(out)


def land8192(s):  # golden castle with a rainbow
    out = [island(s, "#FFF2B0", GOLD, earth="#E9C46A", earth_d="#C9962E")]
    for i, c in enumerate((COR, ORA, YEL, GRN, SKY, PUR)):
        rr = 84 - i * 7
        out.append(path(f"M{100 - rr},{110} A{rr},{rr} 0 0 1 {100 + rr},{110}", stroke=c, sw=7, op=0.85))
    out += [rect(66, 66, 68, 54, rx=4, fill=GOLD_L, stroke=OUT, sw=4.5),
            rect(54, 50, 24, 70, rx=4, fill=GOLD, stroke=OUT, sw=4.5), rect(122, 50, 24, 70, rx=4, fill=GOLD, stroke=OUT, sw=4.5),
            path("M52,52 L66,28 L80,52 Z M120,52 L134,28 L148,52 Z", fill=COR, stroke=OUT, sw=4),
            path("M88,120 V98 Q100,86 112,98 V120 Z", fill=BRN, stroke=OUT, sw=3.5),
            path("M66,66 V58 H74 V66 M82,66 V58 H90 V66 M110,66 V58 H118 V66 M126,66", stroke=OUT, sw=0.1),
            rect(62, 76, 8, 12, rx=4, fill=SKY, stroke=OUT, sw=2.5), rect(130, 76, 8, 12, rx=4, fill=SKY, stroke=OUT, sw=2.5),
            line(134, 28, 134, 14, stroke=OUT, sw=3), path("M134,14 L148,18 L134,22 Z", fill=PINK, stroke=OUT, sw=2.5),
            path(rstar(100, 78, 9, 4, round_=0.2), fill=WHITE, stroke=OUT, sw=2)]
    return "\n".join(out)


LANDS = [("0", land0), ("8", land8), ("16", land16), ("32", land32), ("64", land64), ("128", land128), ("256", land256),
         ("512", land512), ("1024", land1024), ("2048", land2048), ("4096", land4096), ("8192", land8192)]

if __name__ == "__main__":
    for n, fn in LANDS:
        s = Svg(W, H, (0, 0, W, H), "land_" + n)
        s.add(fn(s))
        print(s.save(f"lands/land_{n}.svg"))
