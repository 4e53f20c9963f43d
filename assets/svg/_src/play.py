from art import *


def cloud(cx, cy, sc, op=0.8, fill=WHITE):
    d = (f"M{F(cx - 60 * sc)},{F(cy + 20 * sc)} Q{F(cx - 84 * sc)},{F(cy + 20 * sc)} {F(cx - 80 * sc)},{F(cy)} "
         f"Q{F(cx - 76 * sc)},{F(cy - 22 * sc)} {F(cx - 50 * sc)},{F(cy - 16 * sc)} "
         f"Q{F(cx - 40 * sc)},{F(cy - 46 * sc)} {F(cx - 8 * sc)},{F(cy - 40 * sc)} "
         f"Q{F(cx + 18 * sc)},{F(cy - 60 * sc)} {F(cx + 40 * sc)},{F(cy - 30 * sc)} "
         f"Q{F(cx + 78 * sc)},{F(cy - 36 * sc)} {F(cx + 80 * sc)},{F(cy - 2 * sc)} "
         f"Q{F(cx + 92 * sc)},{F(cy + 20 * sc)} {F(cx + 64 * sc)},{F(cy + 20 * sc)} Z")
    return path(d, fill=fill, op=op)


def hills(s, y0, W=640, H=1136, op=1.0, name="h"):
    far = s.lin(name + "far", 0, y0, 0, H, [(0, "#B6EE8E"), (1, "#8FDB6A")])
    near = s.lin(name + "near", 0, y0 + 60, 0, H, [(0, "#8EE06A"), (1, "#5FC24A")])
    return g([
        path(f"M0,{y0 + 40} Q120,{y0 - 30} 250,{y0 + 20} Q400,{y0 + 80} 520,{y0 + 10} Q600,{y0 - 20} {W},{y0 + 20} V{H} H0 Z",
             fill=far, op=0.75),
        path(f"M0,{y0 + 120} Q160,{y0 + 50} 330,{y0 + 110} Q480,{y0 + 160} {W},{y0 + 90} V{H} H0 Z", fill=near, op=0.85),
        # little flower dots on the near hill
        "\n".join(circle(x, y, 4.5, fill=c, op=0.9) for x, y, c in
                  ((60, y0 + 170, WHITE), (140, y0 + 200, YEL), (250, y0 + 175, WHITE), (390, y0 + 215, PINK_L),
                   (480, y0 + 185, WHITE), (570, y0 + 165, YEL), (300, y0 + 250, WHITE), (90, y0 + 260, PINK_L),
                   (530, y0 + 255, WHITE))),
    ], op=op)


def deco_sky(s, W=640, H=1136):
    sun = s.rad("sun", 540, 90, 240, [(0, WHITE, 0.85), (0.35, WHITE, 0.35), (1, WHITE, 0)])
    out = [rect(0, 0, W, H * 0.55, fill=s.lin("topglow", 0, 0, 0, H * 0.55, [(0, WHITE, 0.45), (1, WHITE, 0)])),
           circle(540, 90, 240, fill=sun)]
    for i in range(7):
        a = math.radians(100 + i * 14)
        x2, y2 = 540 + 1300 * math.cos(a), 90 + 1300 * math.sin(a)
        x3, y3 = 540 + 1300 * math.cos(a + 0.08), 90 + 1300 * math.sin(a + 0.08)
        out.append(path(f"M540,90 L{F(x2)},{F(y2)} L{F(x3)},{F(y3)} Z", fill=WHITE, op=0.09))
    out += [cloud(90, 130, 0.9, 0.85), cloud(380, 60, 0.6, 0.7), cloud(600, 260, 0.7, 0.6),
            cloud(40, 470, 0.55, 0.45), cloud(610, 640, 0.5, 0.4)]
    for x, y, r in ((200, 200, 7), (470, 330, 5), (80, 320, 5), (330, 160, 4), (590, 470, 6), (30, 740, 5)):
        out.append(path(sparkle_path(x, y, r * 2), fill=WHITE, op=0.8))
    return "\n".join(out)


def make_bg():
    out = []
    # play screen: see-through where the camera's costume colour should show
    s = Svg(640, 1136, (0, 0, 640, 1136), "bg_play")
    s.add(deco_sky(s), hills(s, 880))
    out.append(s.save("play/bg_play.svg"))
    # the same scene fully painted, for places without a tinted camera
    s = Svg(640, 1136, (0, 0, 640, 1136), "bg_sky")
    s.add(rect(0, 0, 640, 1136, fill=s.lin("sky", 0, 0, 0, 1136, [(0, "#8ED8FF"), (0.6, "#D6F4FF"), (1, "#F4FFE8")])),
          deco_sky(s), hills(s, 880))
    out.append(s.save("play/bg_sky.svg"))
    return out


def make_board():
    s = Svg(590, 590, (0, 0, 590, 590), "board")
    s.add(rect(2, 10, 586, 578, rx=40, fill="#3E2850", op=0.25),
          rect(3, 3, 584, 580, rx=38, fill=s.lin("frame", 0, 0, 0, 590, [(0, "#FFE2B8"), (1, "#F2BE80")]), stroke=OUT, sw=6),
          rect(11, 11, 568, 566, rx=30, fill=s.lin("in", 0, 0, 0, 590, [(0, "#F9DDB4"), (1, "#F3CF9C")])),
          rect(30, 8, 420, 6, rx=3, fill=WHITE, op=0.6))
    for y in range(4):
        for x in range(4):
            cx, cy = x * 140 + 85, y * 140 + 85
            s.add(rect(cx - 63, cy - 63, 126, 126, rx=24, fill="#E2B57E"),
                  rect(cx - 63, cy - 57, 126, 120, rx=24, fill="#ECC896"))
    out = [s.save("play/board.svg")]
    return out


def make_fever():
    out = []
    s = Svg(600, 600, (0, 0, 600, 600), "fever_burst")
    fade = s.rad("fade", 300, 300, 300, [(0, WHITE, 1), (0.25, YEL_L, 0.9), (0.7, YEL, 0.35), (1, YEL, 0)])
    rays = []
    for i in range(16):
        a = math.radians(i * 22.5)
        b = math.radians(i * 22.5 + 11)
        rays.append(f"M300,300 L{F(300 + 300 * math.cos(a))},{F(300 + 300 * math.sin(a))} "
                    f"L{F(300 + 300 * math.cos(b))},{F(300 + 300 * math.sin(b))} Z")
    s.add(path(" ".join(rays), fill=fade), circle(300, 300, 120, fill=s.rad("core", 300, 300, 120,
          [(0, WHITE, 0.95), (0.6, YEL_L, 0.6), (1, YEL_L, 0)])))
    for x, y, r, c in ((150, 160, 22, WHITE), (460, 140, 16, YEL), (500, 420, 24, WHITE), (120, 440, 14, PINK_L),
                       (300, 80, 12, WHITE), (300, 530, 16, YEL)):
        s.add(path(sparkle_path(x, y, r), fill=c, op=0.95))
    out.append(s.save("play/fever_burst.svg"))
    # confetti pieces for the fever and balloon particle bursts
    for i, c in enumerate((COR, YEL, SKY, GRN, PINK, PUR)):
        s = Svg(24, 24, (0, 0, 24, 24), f"confetti_{i}")
        if i % 3 == 0:
            s.add(rect(3, 7, 18, 10, rx=3, fill=c, stroke=OUT, sw=1.5))
        elif i % 3 == 1:
            s.add(circle(12, 12, 8, fill=c, stroke=OUT, sw=1.5))
        else:
            s.add(path(rstar(12, 12.5, 10, 4.5, round_=0.15), fill=c, stroke=OUT, sw=1.5))
        out.append(s.save(f"play/confetti_{i}.svg"))
    s = Svg(48, 48, (0, 0, 48, 48), "sparkle")
    s.add(path(sparkle_path(24, 24, 22), fill=WHITE, stroke=YEL, sw=2.5))
    out.append(s.save("play/sparkle.svg"))
    s = Svg(64, 64, (0, 0, 64, 64), "puff")
    s.add(path("M16,44 Q4,44 6,32 Q8,20 20,22 Q24,8 38,12 Q52,12 52,26 Q62,30 58,42 Q54,50 44,48 Q34,56 24,50 Q18,50 16,44 Z",
               fill=WHITE, stroke=GREY_L, sw=3))
    out.append(s.save("play/puff.svg"))
    return out


if __name__ == "__main__":
    for f in make_bg() + make_board() + make_fever():
        print(f)
