#!/usr/bin/env python3
"""Writes the thirty level courses, content/courses/level-01.json .. level-30.json.

Each course is one row of COURSES: its display name, the road's width and its layout as a line
of tokens. The road starts high in the sky at (0, 50, 0) heading along +z over a "Ground" volume;
this script lays the tokens out as the course builder will (the same chords for curves), then
puts the coins on the racing line, the street lamps along the road, the checkpoint about midway,
the finish before a short run-out, the jump ramps and the obstacles, and the level's values.
The committed JSON is what the game reads; run this again after changing the table:

    python3 tools/make_courses.py

Tokens (lengths in metres, turns in degrees, + to the right):
    S120        straight
    C60+90      curve of 60 m turning 90
    B80-120/8   curve banked 8 degrees into its turn (at most MAX_BANK)
    L40+4       slope rising 4 m (negative: falling)
    N60/5       narrow bridge 5 m wide
    J10-2       jump: a kicker ramp with a "Jump" trigger, then a gap of 10 m landing 2 m lower;
                the next token must be a straight long enough to land on
    W80 G80     straight with walls on alternate road edges / with gates over the road
    R80 X80     straight with bars spinning flat beside the lane / spinning upright beside it
    M80         straight with blocks sliding in from beyond the edge to the lane and back
    K60         straight with sweepers: blocks sliding slowly right across the road and back
    a "b" after an obstacle token (Rb60) puts its obstacles on both sides at once.

Every obstacle but the sweepers keeps clear of a lane LANE metres either side of the racing
line through its whole motion: a driver who stays on the line never meets one, and one who
strays is hit. A sweeper crosses the line and must be timed: it leaves the lane free for most of
its slow swing, and the autopilot waits for it. The script checks the lane, that every jump can
be cleared from a slow run-up, and that no sweeper stands where a jump's run-up needs speed.
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "courses")

LANE = 2.4           # half the width kept free of obstacles about the racing line
ROAD_Y = 50          # height of the road at the start
GROUND_VOLUME_Y = 25  # the "Ground" trigger under the whole course
RUN_OUT = 40         # road after the finish
KICKER = 16          # straight carrying a jump ramp before its gap
RAMP_LENGTH = 10     # along the ramp's top face
RAMP_ANGLE = 7       # degrees
MIN_LANDING = 70     # straight after a gap
SLOW_TAKE_OFF = 14   # m/s: every jump is cleared from this speed with room to spare
ITEM_LIMIT = 600     # pieces, coins and lamps of one course


def steepest_bank():
    """Degrees of the steepest bank every vehicle's body clears. The drive controller holds the
    body level in roll, so across a bank its uphill edge comes down by half its width times the
    bank's tangent; steeper than this, the lowest, widest body drags on the road and stops."""
    with open(os.path.join(ROOT, "content", "vehicles.json")) as f:
        vehicles = json.load(f)["vehicles"]
    return min(math.degrees(math.atan(v["model"]["groundClearance"] / (v["model"]["bodyWidth"] / 2)))
               for v in vehicles)


MAX_BANK = steepest_bank()

# name, road width, layout
COURSES = [
    ("First Light", 14, "S420"),
    ("Hill Turn", 12, "S120 C63+90 S80 L40+4 S60 C60-60 S60"),
    ("Sky Bridge", 10, "S80 B70-90/8 S40 J8-3 S70 N40/5 S50"),
    ("Switchback", 11, "S80 C50+90 S50 C50-90 S60 C50+90 S60 L40-3 S80"),
    ("The Climb", 10, "S60 L50+5 S40 L50+5 S40 C60-60 S40 L60-6 S50 C60+60 S80"),
    ("Gate Run", 10, "S60 G80 C60+90 S40 G60 C60-45 S60 W60 C60+45 S60"),
    ("Leap of Faith", 10, "S100 J8-2 S80 C70+90 S60 J10-2 S90 C60-60 S60"),
    ("Banked Bend", 9.5, "S70 B80+120/8 S50 B80-120/8 S60 L40+3 S60 C60+60 S60"),
    ("Narrow Ledge", 9, "S60 N60/6 C60+60 S40 N80/5.5 S50 C50-90 S50 N60/5.5 S60"),
    ("Wall Street", 9, "S60 W100 C60-90 S50 W80 C50+60 S40 G60 S40 W60 S50"),
    ("Spin Cycle", 9, "S70 R80 C60+90 S50 J9-2 S80 R60 C60-60 S40 R60 S50"),
    ("Canyon Hop", 9, "S60 J10-2 S80 L40+4 S20 J10-3 S80 C60-90 S40 N50/5.5 S40 J10-2 S80"),
    ("Windmill Row", 8.5, "S60 X80 C50+90 S40 X80 C60-60 S60 X60 B70+90/8 S60"),
    ("Spiral", 9, "S50 B90+180/8 S40 B90-180/8 S60 L40+4 S40 B60+90/8 S60"),
    ("Sliding Doors", 8.5, "S60 M80 C50-90 S50 M60 S20 J10-2 S80 C60+60 S40 M60 S50"),
    ("High Wire", 8.5, "S50 N80/5 C50+60 N60/5 S40 J9-2 S80 N50/4.8 S40 C50-90 N60/5 S50"),
    ("Serpent", 8, "S50 C40+90 C40-90 C40+90 C40-90 S50 R60 S40 C40-90 C40+90 S40 X60 S50"),
    ("Crosswind", 8, "S60 X60 B70+90/8 S40 M60 C50-90 S40 J10-2 S80 X60 B70-90/8 S60"),
    ("Double Drop", 8, "S60 J10-2 S80 J10-3 S80 C60+90 S40 G60 S40 J10-2 S80 W60 S50"),
    ("Gauntlet", 8, "S50 W60 R60 M60 C50+90 S40 X60 S40 G60 C50-60 S40 M60 S50"),
    ("Stairway", 8, "S50 L40+4 S30 L40+4 S30 L40+4 C60-90 S40 J10-4 S80 L50-4 S40 R60 C60+90 S40 K60 L40-4 S60"),
    ("Corkscrew", 7.5, "S40 B70+150/8 S30 B70-150/8 S40 R60 S40 K60 B70+150/8 S40 X60 S50"),
    ("Night Express", 7.5, "S150 C90+45 S120 M60 S100 K60 C90-45 S120 J10-2 S100 C90+45 S100"),
    ("Twin Blades", 7.5, "S50 Rb60 C50-90 S40 Xb60 S40 J10-2 S80 Rb60 C60+90 S40 Xb60 S60"),
    ("Razor's Edge", 7.5, "S50 N70/4.6 C50+90 N60/4.6 S40 M60 N50/4.5 S40 K60 C50-60 N80/4.5 S40 Mb60 S60"),
    ("Rollercoaster", 7.5, "S50 L50+4 L50-4 L50+4 L50-4 C60+90 S20 J10-3 S80 X60 S40 K60 L50+4 L50-4 Rb60 S50"),
    ("Clockwork", 7, "S50 Rb60 Mb60 K60 Xb60 C50-90 S40 Rb60 S40 Mb60 C50+90 S40 Xb60 K60 Rb60 S60"),
    ("Thunder Road", 7, "S120 J10-2 S90 B90+90/8 S100 Mb60 K60 S120 J10-2 S90 B90-90/8 S80 Rb60 S100"),
    ("Last Orbit", 7, "S50 B80+180/8 S40 Xb60 B80-180/8 S40 Rb60 S20 J10-3 S80 Mb60 K60 B80+90/8 S40 Xb60 S60"),
    ("Storm Summit", 7,
     "S60 K60 Mb60 S40 Rb60 S20 J10-2 S80 Xb60 C50+90 N60/4.5 S30 Gb60 S40 Rb60 S20 J10-3 S90 Mb60 C50-90 N60/4.5 "
     "S40 K60 Xb60 Rb60 S60"),
]

OBSTACLE_COLOR = [0.85, 0.2, 0.12]
GATE_COLOR = [0.95, 0.75, 0.1]
MOVER_COLOR = [0.9, 0.35, 0.1]
RAMP_COLOR = [0.75, 0.55, 0.3]
GROUND_COLOR = [0.35, 0.55, 0.3]


def r2(v):
    return round(v + 0.0, 2)


def vec(v):
    return [r2(c) for c in v]


def ahead(heading, length):
    h = math.radians(heading)
    return (math.sin(h) * length, 0.0, math.cos(h) * length)


def right_of(heading):
    h = math.radians(heading)
    return (math.cos(h), 0.0, -math.sin(h))


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k)


def parse(layout):
    """The tokens as track segments, with the obstacle runs and jumps marked."""
    segments = []  # (json segment, extra) where extra names what the generator adds to it
    for token in layout.split():
        m = re.fullmatch(r"([A-Z])(b?)([0-9.]+)([+-][0-9.]+)?(?:/([0-9.]+))?", token)
        if not m:
            raise ValueError("bad token " + token)
        kind, both, length, signed, slash = m.group(1), m.group(2) == "b", float(m.group(3)), m.group(4), m.group(5)
        signed = float(signed) if signed else None
        slash = float(slash) if slash else None
        if kind == "S":
            segments.append(({"type": "straight", "length": length}, None))
        elif kind == "C":
            segments.append(({"type": "curve", "length": length, "turn": signed}, None))
        elif kind == "B":
            if not slash or slash > MAX_BANK:
                raise ValueError("%s: a bank is at most %.1f degrees, what every body clears" % (token, MAX_BANK))
            segments.append(({"type": "bank", "length": length, "turn": signed, "bank": slash}, None))
        elif kind == "L":
            segments.append(({"type": "slope", "length": length, "rise": signed}, None))
        elif kind == "N":
            segments.append(({"type": "bridge", "length": length, "width": slash}, None))
        elif kind == "J":
            segments.append(({"type": "straight", "length": KICKER}, ("kicker",)))
            segments.append(({"type": "gap", "length": length, "rise": signed}, ("gap",)))
        elif kind in "WGRXMK":
            segments.append(({"type": "straight", "length": length}, (kind, both)))
        else:
            raise ValueError("bad token " + token)
    for i, (seg, extra) in enumerate(segments):
        if extra and extra[0] == "gap":
            nxt = segments[i + 1][0] if i + 1 < len(segments) else None
            if not nxt or nxt["type"] != "straight" or segments[i + 1][1] or nxt["length"] < MIN_LANDING:
                raise ValueError("a jump lands on a plain straight of at least %d m" % MIN_LANDING)
    return segments


def clears_jump(gap, drop):
    """Whether a take-off from the ramp at SLOW_TAKE_OFF lands beyond the gap with 3 m to spare."""
    a = math.radians(RAMP_ANGLE)
    h = RAMP_LENGTH * math.sin(a)
    vz, vx = SLOW_TAKE_OFF * math.sin(a), SLOW_TAKE_OFF * math.cos(a)
    fall = h + drop  # below the ramp's lip to the landing
    t = (vz + math.sqrt(vz * vz + 2 * 9.81 * fall)) / 9.81
    return vx * t >= gap + 3


class Layout:
    """Walks the segments as the course builder lays them and samples the centre line."""

    def __init__(self, width, segments):
        self.width = width
        self.stations = []  # (arc, position, heading, road width, segment index, kind, plain)
        self.gaps = []  # (arc at the gap, position after it)
        self.spans = []  # (segment index, arc from, arc to, position from, heading)
        at, heading, s = (0.0, float(ROAD_Y), 0.0), 0.0, 0.0
        for index, (seg, extra) in enumerate(segments):
            kind = seg["type"]
            start_s, start_at, start_heading = s, at, heading
            if kind in ("straight", "slope", "bridge"):
                w = seg.get("width", width)
                at, s = self.run(at, heading, s, seg["length"], seg.get("rise", 0), w, index, kind, extra)
            elif kind == "gap":
                self.gaps.append((s, add(add(at, ahead(heading, seg["length"])), (0, seg["rise"], 0))))
                at = add(add(at, ahead(heading, seg["length"])), (0, seg["rise"], 0))
                s += seg["length"]
            else:
                turn = seg["turn"]
                steps = max(1, math.ceil(abs(turn) / 15))
                step = turn / steps
                radius = seg["length"] / math.radians(abs(turn))
                chord = 2 * radius * math.sin(math.radians(abs(step)) / 2)
                for _ in range(steps):
                    heading += step / 2
                    at, s = self.run(at, heading, s, chord, 0, width, index, kind, extra)
                    heading += step / 2
            self.spans.append((index, start_s, s, start_at, start_heading, extra))
        self.end = at
        self.heading = heading
        self.length = s

    def run(self, at, heading, s, length, rise, w, index, kind, extra):
        n = max(1, math.ceil(length))
        d = add(ahead(heading, length), (0, rise, 0))
        for i in range(n + 1):
            p = add(at, d, i / n)
            self.stations.append((s + length * i / n, p, heading, w, index, kind, extra is None))
        return add(at, d), s + length

    def at(self, s):
        best = min(self.stations, key=lambda st: abs(st[0] - s))
        return best


def obstacle_run(kind, both, run_from, run_to, origin, heading, width, pieces, out_clear):
    """Obstacles along a straight from arc run_from to run_to: all but the sweepers clear of the lane."""
    half = width / 2
    right = right_of(heading)
    number = 0
    spacing = {"W": 14, "G": 20, "R": 16, "X": 16, "M": 15, "K": 30}[kind]
    d = 12.0
    while run_from + d < run_to - 8:
        centre = add(origin, ahead(heading, d))
        number += 1
        sides = (1, -1) if both else ((1,) if number % 2 else (-1,))
        if kind == "G":
            for side in (1, -1):
                x = side * (half - 0.3)
                pieces.append(obstacle("GatePost", add(add(centre, right, x), (0, 2.5, 0)), heading, [0.6, 5, 0.6],
                                       GATE_COLOR))
                out_clear.append(abs(x) - 0.3)
            pieces.append(obstacle("GateBar", add(centre, (0, 4.6, 0)), heading, [width, 0.6, 0.6], GATE_COLOR))
            # The bar is over the lane, 4.3 m up: the tallest vehicle passes well under it.
        for side in sides:
            if kind == "W":
                thick = half - LANE
                x = side * (LANE + thick / 2)
                pieces.append(obstacle("Wall", add(add(centre, right, x), (0, 0.6, 0)), heading, [thick, 1.2, 3],
                                       OBSTACLE_COLOR))
                out_clear.append(abs(x) - thick / 2)
            elif kind == "R":
                # A bar spinning flat about its middle; its corners reach sqrt(r^2 + 0.2^2).
                r = 1.6
                reach = math.hypot(r, 0.2)
                x = side * (LANE + reach)
                p = obstacle("SpinBar", add(add(centre, right, x), (0, 0.9, 0)), heading, [2 * r, 0.4, 0.4],
                             MOVER_COLOR)
                p["rotation"] = [0, r2((heading + 37 * number) % 360), 0]
                p["mover"] = {"rotate": {"axis": "Up", "speed": 9 if number % 2 else -9}}
                pieces.append(p)
                out_clear.append(abs(x) - reach)
            elif kind == "X":
                # A bar spinning upright across the road, its hub beside the lane.
                r = 1.5
                reach = math.hypot(r, 0.2)
                x = side * (LANE + reach)
                p = obstacle("Windmill", add(add(centre, right, x), (0, reach + 0.4, 0)), heading,
                             [2 * r, 0.4, 0.4], MOVER_COLOR)
                p["mover"] = {"rotate": {"axis": "Forward", "speed": 8 if side > 0 else -8}}
                pieces.append(p)
                out_clear.append(abs(x) - reach)
            elif kind == "K":
                # Across the whole road and a little beyond each edge, slowly (a swing of
                # pi / speed seconds), resting long at each end.
                size = [1.2, 1.3, 0.6]
                edge = half + size[0] / 2 + 0.4
                p = obstacle("Sweeper", add(add(centre, right, -edge), (0, 0.65, 0)), heading, size, GATE_COLOR)
                p["mover"] = {"move": {"to": vec(add(add(centre, right, edge), (0, 0.65, 0))),
                                       "speed": 0.28 + 0.05 * (number % 3)}}
                pieces.append(p)
                break  # one a row, whichever side
            elif kind == "M":
                # A block that starts beyond the edge and slides in to the lane's edge and back.
                size = [1.6, 1.4, 2.0]
                inner = side * (LANE + size[0] / 2 + 0.1)
                outer = side * (half + size[0] / 2 + 1.5)
                p = obstacle("Slider", add(add(centre, right, inner), (0, 0.7, 0)), heading, size, MOVER_COLOR)
                p["mover"] = {"move": {"to": vec(add(add(centre, right, outer), (0, 0.7, 0))),
                                       "speed": 0.7 + 0.15 * (number % 4)}}
                pieces.append(p)
                out_clear.append(abs(inner) - size[0] / 2)
        d += spacing


def obstacle(name, position, heading, size, color):
    return {"kind": "obstacle", "name": name, "position": vec(position), "rotation": [0, r2(heading % 360), 0],
            "size": size, "color": color}


def build(number, name, width, layout):
    segments = parse(layout)
    # The run-out after the finish.
    segments.append(({"type": "straight", "length": RUN_OUT}, ("runout",)))
    lay = Layout(width, segments)
    finish_s = lay.length - RUN_OUT
    pieces, clear = [], []
    kicker_spans = []
    gap_lengths = [seg["length"] for seg, _ in segments if seg["type"] == "gap"]
    for index, s0, s1, origin, heading, extra in lay.spans:
        if not extra:
            continue
        if extra[0] == "kicker":
            kicker_spans.append((s0, s1))
            a = math.radians(RAMP_ANGLE)
            run, rise = RAMP_LENGTH * math.cos(a), RAMP_LENGTH * math.sin(a)
            lip = add(origin, ahead(heading, s1 - s0))
            top_mid = add(add(lip, ahead(heading, -run / 2)), (0, rise / 2 - 0.02, 0))
            thick = 0.4
            # The top face's near edge sits a hair under the road, its far edge is the lip.
            normal = add(ahead(heading, -math.sin(a)), (0, math.cos(a), 0))
            p = {"kind": "ramp", "name": "JumpRamp", "position": vec(add(top_mid, normal, -thick / 2)),
                 "rotation": [-RAMP_ANGLE, r2(heading % 360), 0], "size": [width - 1, thick, RAMP_LENGTH],
                 "color": RAMP_COLOR,
                 "jump": {"position": vec(add(add(lip, ahead(heading, -1.5)), (0, rise + 1, 0))),
                          "rotation": [0, r2(heading % 360), 0], "size": [width, 2.5, 1]}}
            pieces.append(p)
        elif extra[0] in "WGRXMK":
            obstacle_run(extra[0], extra[1], s0, s1, origin, heading, width, pieces, clear)
    for c in clear:
        assert c >= LANE - 1e-6, (name, c)
    sweeps = [(s0, s1) for _, s0, s1, _, _, extra in lay.spans if extra and extra[0] == "K"]
    for k0, _ in kicker_spans:
        for _, k1 in sweeps:
            assert not (0 <= k0 - k1 < 100), (name, "a sweeper in a jump's run-up")
    for seg, extra in segments:
        if seg["type"] == "gap":
            assert clears_jump(seg["length"], -seg["rise"]), (name, seg)

    landings = [(g, g + length + 20) for (g, _), length in zip(lay.gaps, gap_lengths)]

    def plain(st):
        """Road a vehicle on the line drives over: not a ramp, nor where it flies after a jump."""
        s = st[0]
        if any(a - 3 <= s <= b + 1 for a, b in kicker_spans):
            return False
        if any(a <= s <= b for a, b in landings):
            return False
        return 4 < s < finish_s - 4

    # Coins on the racing line, a metre over the road, spaced evenly.
    coin_target = 15 + 2 * number
    wanted = math.ceil(coin_target * 1.25)
    # Not right over the seam of two segments' boxes, where a ray straight down can slip between them.
    joints = [s0 for _, s0, _, _, _, _ in lay.spans]
    candidates = [st for st in lay.stations if plain(st) and st[0] > 15 and min(abs(st[0] - j) for j in joints) > 0.6]
    coins = []
    first, last = candidates[0][0], candidates[-1][0]
    for i in range(wanted):
        target = first + (last - first) * i / max(1, wanted - 1)
        st = min(candidates, key=lambda c: abs(c[0] - target))
        coins.append({"position": vec(add(st[1], (0, 1, 0))), "heading": r2(st[2] % 360)})
    dedup = []
    for c in coins:
        if c not in dedup:
            dedup.append(c)
    coins = dedup
    assert len(coins) >= coin_target, (name, len(coins))

    # Street lamps every 36 m on alternate edges, on the road's edge, not among obstacles.
    busy = [(s0, s1) for _, s0, s1, _, _, extra in lay.spans if extra and extra[0] in "WGRXMK"]
    lamps = []
    k = 0
    s = 36.0
    while s < lay.length - 4:
        st = lay.at(s)
        if plain(st) or st[0] >= finish_s:
            if not any(a <= st[0] <= b for a, b in busy) and not any(a - 3 <= st[0] <= b + 3 for a, b in kicker_spans):
                side = 1 if k % 2 == 0 else -1
                foot = add(st[1], right_of(st[2]), side * (st[3] / 2 - 0.4))
                # The arm reaches across world x; pick the side that points it towards the road.
                towards = "left" if st[1][0] > foot[0] + 1e-3 else "right" if st[1][0] < foot[0] - 1e-3 else (
                    "left" if side > 0 else "right")
                lamps.append({"position": vec(foot), "side": towards})
                k += 1
        s += 36

    # The checkpoint: the plain straight station nearest the middle.
    mids = [st for st in lay.stations if plain(st) and st[5] == "straight" and st[6]]
    mid = min(mids, key=lambda st: abs(st[0] - finish_s / 2))
    fin = lay.at(finish_s)

    # The road never runs into itself: parts far apart along it are far apart on the map too.
    sparse = lay.stations[::3]
    for i, a in enumerate(sparse):
        for b in sparse[i + 1:]:
            if b[0] - a[0] > 80 and abs(a[1][1] - b[1][1]) < 8:
                d = math.hypot(a[1][0] - b[1][0], a[1][2] - b[1][2])
                assert d > width + 8, (name, "road meets itself", a[0], b[0], d)

    xs = [st[1][0] for st in lay.stations]
    zs = [st[1][2] for st in lay.stations]
    ys = [st[1][1] for st in lay.stations]
    assert min(ys) > GROUND_VOLUME_Y + 10, (name, min(ys))
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    span = max(3000, max(xs) - min(xs) + 1000, max(zs) - min(zs) + 1000)
    ground = [
        {"kind": "ground", "position": [r2(cx), -0.5, r2(cz)], "size": [span, 1, span], "color": GROUND_COLOR},
        {"kind": "groundVolume", "position": [r2(cx), GROUND_VOLUME_Y, r2(cz)], "size": [span, 2, span]},
    ]
    # Target time: a good run at about the pace the layout allows, with some room.
    estimate = 0.0
    for seg, extra in segments[:-1]:
        if seg["type"] in ("curve", "bank"):
            radius = seg["length"] / math.radians(abs(seg["turn"]))
            v = min(22, math.sqrt(7 * radius))
        elif seg["type"] == "bridge":
            v = 18
        elif extra and extra[0] == "K":
            v = 10
            estimate += (math.pi / 0.33 / 2) * math.ceil((seg["length"] - 20) / 30)  # waits for sweepers
        elif extra and extra[0] in "WGRXM":
            v = 18
        else:
            v = 24
        estimate += seg["length"] / v
    best_time = 5 * math.ceil((estimate * 1.3 + 5) / 5)
    w2 = width + 4
    course = {
        "name": name,
        "pieces": ground + pieces,
        "tracks": [{"start": {"position": [0, ROAD_Y, 0], "heading": 0}, "width": width,
                    "segments": [seg for seg, _ in segments]}],
        "start": {"position": [0, ROAD_Y, 6]},
        "checkpoint": {"position": vec(add(mid[1], (0, 2, 0))), "rotation": [0, r2(mid[2] % 360), 0],
                       "size": [w2, 4, 1], "marker": {"position": vec(mid[1]), "heading": r2(mid[2] % 360)}},
        "finish": {"position": vec(add(fin[1], (0, 2, 0))), "rotation": [0, r2(fin[2] % 360), 0],
                   "size": [w2, 4, 1]},
        "coins": coins,
        "lamps": lamps,
        "level": {"LevelNoValue": number, "BestTimeValue": best_time, "CoinsValue": coin_target,
                  "BonusValue": 100 + 50 * number, "SuccessValue": 100 + 20 * number},
    }
    track_boxes = sum(
        1 if seg["type"] in ("straight", "slope", "bridge") else
        0 if seg["type"] == "gap" else max(1, math.ceil(abs(seg["turn"]) / 15))
        for seg, _ in segments)
    items = len(course["pieces"]) + track_boxes + len(coins) + len(lamps)
    assert items < ITEM_LIMIT, (name, items)
    return course, lay.length, finish_s


def dump(course):
    """One key a line, one element of a list a line: diffs stay readable."""
    lines = ["{"]
    keys = list(course)
    for i, key in enumerate(keys):
        value = course[key]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(value, list) and value:
            lines.append("  %s: [" % json.dumps(key))
            for j, item in enumerate(value):
                lines.append("    " + json.dumps(item) + ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append("  %s: %s%s" % (json.dumps(key), json.dumps(value), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    names = [c[0] for c in COURSES]
    layouts = [c[2] for c in COURSES]
    assert len(COURSES) == 30 and len(set(names)) == 30 and len(set(layouts)) == 30
    for number, (name, width, layout) in enumerate(COURSES):
        course, length, finish_s = build(number, name, width, layout)
        path = os.path.join(OUT, "level-%02d.json" % (number + 1))
        with open(path, "w") as f:
            f.write(dump(course))
        if "-v" in sys.argv:
            print("%2d %-16s %5.0f m  width %4.1f  target %3d s  coins %3d/%2d  pieces %3d  lamps %2d" % (
                number + 1, name, finish_s, width, course["level"]["BestTimeValue"], len(course["coins"]),
                course["level"]["CoinsValue"], len(course["pieces"]), len(course["lamps"])))


if __name__ == "__main__":
    main()
