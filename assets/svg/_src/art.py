"""Shared helpers for tilehaven's hand-authored SVG art.

Every picture is written as plain SVG using only what SDL_image's nanosvg
renders: paths, basic shapes, groups with transforms, fill/stroke/opacity and
userSpaceOnUse gradients declared before use.
"""
import os, re, math

ROOT = os.environ.get("ART_OUT", os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# palette: bright, rounded, friendly
OUT = "#4A2F5E"      # soft plum outline
OUT2 = "#6B4A80"
CREAM = "#FFF7E6"
WHITE = "#FFFFFF"
YEL = "#FFD447"; YEL_D = "#F2A922"; YEL_L = "#FFF0A6"
ORA = "#FF9F43"; ORA_D = "#E0731F"; ORA_L = "#FFC98A"
COR = "#FF6F6F"; COR_D = "#D94A55"; COR_L = "#FFB0A8"
PINK = "#FF8FB8"; PINK_D = "#E0608F"; PINK_L = "#FFC6DA"
SKY = "#6CC7FF"; SKY_D = "#3A95E0"; SKY_L = "#BDE8FF"
TEAL = "#3ED6C2"; TEAL_D = "#1FA896"; TEAL_L = "#A8F2E8"
GRN = "#7BD957"; GRN_D = "#45A83A"; GRN_L = "#C4F2A6"
PUR = "#A98BFF"; PUR_D = "#7A5CE0"; PUR_L = "#D9CCFF"
BRN = "#C98B5A"; BRN_D = "#98613A"; BRN_L = "#E8B98E"
GREY = "#B9B3C4"; GREY_D = "#8A8299"; GREY_L = "#E4E0EA"
GOLD = "#FFC933"; GOLD_D = "#E39A12"; GOLD_L = "#FFF09A"
BLUSH = "#FF8C9E"


class Svg:
    """One SVG document: defs are kept unique and written before the body."""

    def __init__(self, w, h, vb=None, stem="x"):
        self.w, self.h = w, h
        self.vb = vb if vb is not None else (0, 0, w, h)
        self.stem = re.sub(r"[^a-zA-Z0-9]", "_", stem)
        self.defs = []
        self.body = []
        self._ids = {}

    def gid(self, name):
        return f"{self.stem}_{name}"

    def lin(self, name, x1, y1, x2, y2, stops):
        i = self.gid(name)
        if i not in self._ids:
            st = "".join(_stop(s) for s in stops)
            self.defs.append(f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" x1="{_f(x1)}" y1="{_f(y1)}" x2="{_f(x2)}" y2="{_f(y2)}">{st}</linearGradient>')
            self._ids[i] = 1
        return f"url(#{i})"

    def rad(self, name, cx, cy, r, stops, fx=None, fy=None):
        i = self.gid(name)
        if i not in self._ids:
            st = "".join(_stop(s) for s in stops)
            fxy = f' fx="{_f(fx)}" fy="{_f(fy)}"' if fx is not None else ""
            self.defs.append(f'<radialGradient id="{i}" gradientUnits="userSpaceOnUse" cx="{_f(cx)}" cy="{_f(cy)}" r="{_f(r)}"{fxy}>{st}</radialGradient>')
            self._ids[i] = 1
        return f"url(#{i})"

    def add(self, *parts):
        for p in parts:
            if p:
                self.body.append(p)
        return self

    def text(self):
        vx, vy, vw, vh = self.vb
        d = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{_f(self.w)}" height="{_f(self.h)}" '
                f'viewBox="{_f(vx)} {_f(vy)} {_f(vw)} {_f(vh)}">\n{d}' + "\n".join(self.body) + "\n</svg>\n")

    def save(self, rel):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        return rel


def _f(v):
    if isinstance(v, str):
        return v
    r = round(float(v), 2)
    return str(int(r)) if r == int(r) else str(r)


def _stop(s):
    off, col = s[0], s[1]
    op = f' stop-opacity="{_f(s[2])}"' if len(s) > 2 else ""
    return f'<stop offset="{_f(off)}" stop-color="{col}"{op}/>'


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, extra=""):
    a = []
    a.append(f'fill="{fill}"' if fill else 'fill="none"')
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{_f(sw if sw is not None else 5)}" stroke-linejoin="round" stroke-linecap="round"')
    if op is not None:
        a.append(f'opacity="{_f(op)}"')
    if fop is not None:
        a.append(f'fill-opacity="{_f(fop)}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def rect(x, y, w, h, rx=0, **k):
    r = f' rx="{_f(rx)}" ry="{_f(rx)}"' if rx else ""
    return f'<rect x="{_f(x)}" y="{_f(y)}" width="{_f(w)}" height="{_f(h)}"{r} {attrs(**k)}/>'


def circle(cx, cy, r, **k):
    return f'<circle cx="{_f(cx)}" cy="{_f(cy)}" r="{_f(r)}" {attrs(**k)}/>'


def ellipse(cx, cy, rx, ry, **k):
    return f'<ellipse cx="{_f(cx)}" cy="{_f(cy)}" rx="{_f(rx)}" ry="{_f(ry)}" {attrs(**k)}/>'


def path(d, **k):
    return f'<path d="{d}" {attrs(**k)}/>'


def poly(pts, closed=True, **k):
    s = " ".join(f"{_f(x)},{_f(y)}" for x, y in pts)
    tag = "polygon" if closed else "polyline"
    return f'<{tag} points="{s}" {attrs(**k)}/>'


def line(x1, y1, x2, y2, stroke=OUT, sw=5, op=None):
    o = f' opacity="{_f(op)}"' if op is not None else ""
    return (f'<line x1="{_f(x1)}" y1="{_f(y1)}" x2="{_f(x2)}" y2="{_f(y2)}" stroke="{stroke}" '
            f'stroke-width="{_f(sw)}" stroke-linecap="round"{o}/>')


def g(content, tf=None, op=None):
    if isinstance(content, (list, tuple)):
        content = "\n".join(c for c in content if c)
    a = ""
    if tf:
        a += f' transform="{tf}"'
    if op is not None:
        a += f' opacity="{_f(op)}"'
    return f"<g{a}>\n{content}\n</g>"


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rstar(cx, cy, ro, ri, n=5, rot=-90, round_=0.0):
    """A star outline as a path with slightly rounded points."""
    pts = star_pts(cx, cy, ro, ri, n, rot)
    if round_ <= 0:
        return "M" + " L".join(f"{_f(x)},{_f(y)}" for x, y in pts) + " Z"
    d = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_, p1[1] + (p0[1] - p1[1]) * round_)
        b = (p1[0] + (p2[0] - p1[0]) * round_, p1[1] + (p2[1] - p1[1]) * round_)
        d.append(("M" if i == 0 else "L") + f"{_f(a[0])},{_f(a[1])} Q{_f(p1[0])},{_f(p1[1])} {_f(b[0])},{_f(b[1])}")
    return " ".join(d) + " Z"


def sparkle_path(cx, cy, r, thin=0.28):
    """Four-pointed twinkle."""
    t = r * thin
    return (f"M{_f(cx)},{_f(cy-r)} Q{_f(cx+t*0.35)},{_f(cy-t*0.35)} {_f(cx+r)},{_f(cy)} "
            f"Q{_f(cx+t*0.35)},{_f(cy+t*0.35)} {_f(cx)},{_f(cy+r)} "
            f"Q{_f(cx-t*0.35)},{_f(cy+t*0.35)} {_f(cx-r)},{_f(cy)} "
            f"Q{_f(cx-t*0.35)},{_f(cy-t*0.35)} {_f(cx)},{_f(cy-r)} Z")


def blob(cx, cy, rx, ry, top=1.0, bottom=1.0):
    """Soft gumdrop: an ellipse whose top and bottom halves can be pushed."""
    k = 0.5523
    t = ry * top
    b = ry * bottom
    return (f"M{_f(cx-rx)},{_f(cy)} C{_f(cx-rx)},{_f(cy-t*k)} {_f(cx-rx*k)},{_f(cy-t)} {_f(cx)},{_f(cy-t)} "
            f"C{_f(cx+rx*k)},{_f(cy-t)} {_f(cx+rx)},{_f(cy-t*k)} {_f(cx+rx)},{_f(cy)} "
            f"C{_f(cx+rx)},{_f(cy+b*k)} {_f(cx+rx*k)},{_f(cy+b)} {_f(cx)},{_f(cy+b)} "
            f"C{_f(cx-rx*k)},{_f(cy+b)} {_f(cx-rx)},{_f(cy+b*k)} {_f(cx-rx)},{_f(cy)} Z")


def gloss(x, y, w, h, op=0.45):
    """Soft highlight strip used on buttons and bubbles."""
    return rect(x, y, w, h, rx=h / 2, fill=WHITE, op=op)


def coin_art(s, cx, cy, r, name="coin", outline=True):
    """Gold coin with a raised star; returns markup."""
    rim = s.lin(name + "_rim", cx, cy - r, cx, cy + r, [(0, GOLD_L), (0.5, GOLD), (1, GOLD_D)])
    face = s.rad(name + "_face", cx - r * 0.3, cy - r * 0.35, r * 1.2, [(0, "#FFF6B8"), (0.55, GOLD), (1, "#F0A818")])
    sw = max(2.0, r * 0.12)
    out = [circle(cx, cy + r * 0.08, r, fill=GOLD_D, stroke=OUT if outline else None, sw=sw),
           circle(cx, cy, r, fill=rim, stroke=OUT if outline else None, sw=sw),
           circle(cx, cy, r * 0.76, fill=face, stroke="#D98A10", sw=sw * 0.5),
           path(rstar(cx, cy + r * 0.04, r * 0.46, r * 0.2, round_=0.18), fill="#FFF3B0", stroke="#D98A10", sw=sw * 0.45),
           path(f"M{_f(cx-r*0.62)},{_f(cy-r*0.2)} A{_f(r*0.7)},{_f(r*0.7)} 0 0 1 {_f(cx-r*0.1)},{_f(cy-r*0.66)}",
                stroke=WHITE, sw=sw * 0.7, op=0.8)]
    return "\n".join(out)
F = _f


class SubSvg:
    """Gradient namespace inside another document (for composing sprites)."""

    def __init__(self, parent, name):
        self.parent, self.name = parent, name

    def lin(self, name, *a, **k):
        return self.parent.lin(self.name + "_" + name, *a, **k)

    def rad(self, name, *a, **k):
        return self.parent.rad(self.name + "_" + name, *a, **k)
