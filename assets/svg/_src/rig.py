"""Cut a character drawn in one coordinate system into clip-runtime parts.

Each part is drawn in the character's design coordinates (SVG, y down); its
file's viewBox is the part's rectangle there, so parts line up by construction.
"""
import json, os
from art import *

ANIM = os.environ.get("ANIM_OUT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "anim"))


class Part:
    def __init__(self, name, rect_, pivot, parent="", rot=0.0, alpha=1.0, sprite=None):
        self.name, self.rect, self.pivot, self.parent = name, rect_, pivot, parent
        self.rot, self.alpha, self.sprite = rot, alpha, sprite


class Rig:
    def __init__(self, name, folder, origin, box):
        self.name, self.folder, self.origin, self.box = name, folder, origin, box  # box = (x, y, w, h)
        self.parts = []
        self.sprites = {}   # sprite file stem -> (part rect, fn(s) -> markup)

    def sprite(self, stem, rect_, fn):
        self.sprites[stem] = (rect_, fn)
        return stem

    def part(self, name, stem, pivot, parent="", rot=0.0, alpha=1.0):
        r = self.sprites[stem][0]
        p = Part(name, r, pivot, parent, rot, alpha, stem)
        self.parts.append(p)
        return p

    def byname(self, n):
        for p in self.parts:
            if p.name == n:
                return p
        raise KeyError(n)

    def save_sprites(self):
        out = []
        for stem, (r, fn) in self.sprites.items():
            x, y, w, h = r
            s = Svg(w, h, (x, y, w, h), stem)
            s.add(fn(s))
            out.append(s.save(f"{self.folder}/{stem}.svg"))
        return out

    def part_json(self, p):
        x, y, w, h = p.rect
        px, py = p.pivot
        fx, fy = (px - x) / w, (y + h - py) / h
        if p.parent:
            q = self.byname(p.parent)
            pos = (px - q.pivot[0], q.pivot[1] - py)
        else:
            pos = (px - self.origin[0], self.origin[1] - py)
        d = {"name": p.name, "sprite": f"{self.folder}/{p.sprite}.svg", "parent": p.parent,
             "pivot": [round(fx, 4), round(fy, 4)], "position": [round(pos[0], 2), round(pos[1], 2)],
             "size": [w, h], "rotation": p.rot, "scale": [1, 1], "alpha": 1}
        return d

    def save_json(self, clips):
        # alpha tracks multiply the rest alpha, so parts hidden by default rest at 1 and every clip hides them
        for c in clips.values():
            for p in self.parts:
                if p.alpha < 1:
                    tr = c["tracks"].setdefault(p.name, {})
                    tr.setdefault("alpha", [[0, p.alpha]])
        doc = {"size": [self.box[2], self.box[3]], "parts": [self.part_json(p) for p in self.parts], "clips": clips}
        os.makedirs(ANIM, exist_ok=True)
        fn = os.path.join(ANIM, self.name + ".json")
        with open(fn, "w") as fh:
            fh.write(dump(doc))
        return fn

    def compose(self, name, pose=None, w=None, h=None, box=None):
        """A single SVG of the character in a pose: {part: dict(dx,dy,rot,sx,sy,alpha,sprite)}."""
        pose = pose or {}
        bx = box or self.box
        s = Svg(w or bx[2], h or bx[3], bx, name)
        for p in self.parts:
            chain = []
            q = p
            while q:
                chain.insert(0, q)
                q = self.byname(q.parent) if q.parent else None
            tf = []
            alpha = 1.0
            for c in chain:
                a = pose.get(c.name, {})
                rot = c.rot + a.get("rot", 0)
                sx, sy = a.get("sx", 1), a.get("sy", 1)
                dx, dy = a.get("dx", 0), a.get("dy", 0)
                px, py = c.pivot
                tf.append(f"translate({F(dx)} {F(-dy)}) translate({F(px)} {F(py)}) rotate({F(-rot)}) "
                          f"scale({F(sx)} {F(sy)}) translate({F(-px)} {F(-py)})")
                alpha *= a.get("alpha", c.alpha)
            if alpha <= 0.001:
                continue
            stem = pose.get(p.name, {}).get("sprite", p.sprite)
            fn = self.sprites[stem][1]
            s.add(g(fn(SubSvg(s, stem)), tf=" ".join(tf), op=alpha if alpha < 1 else None))
        return s


def dump(doc):
    """JSON with one key list per line: readable and diff-friendly."""
    def enc(v, ind):
        sp = "  " * ind
        if isinstance(v, dict):
            if not v:
                return "{}"
            items = [f'{sp}  {json.dumps(k)}: {enc(x, ind + 1)}' for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + sp + "}"
        if isinstance(v, list) and v and all(isinstance(x, list) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        if isinstance(v, list) and v and all(isinstance(x, dict) for x in v):
            return "[\n" + ",\n".join(sp + "  " + json.dumps(x) for x in v) + "\n" + sp + "]"
        return json.dumps(v)
    return enc(doc, 0) + "\n"


# ---------- clip authoring helpers ----------

def K(*keys):
    """keys given as tuples; floats rounded for tidy files."""
    out = []
    for k in keys:
        out.append([round(x, 3) if isinstance(x, float) else x for x in k])
    return out


def clip(length, tracks, events=None):
    c = {"length": length, "tracks": tracks}
    if events:
        c["events"] = events
    return c
