// A course with one of each part, for the loader's and the builder's tests.
#pragma once

namespace sw::test {

// One of each part, a line per part so that a case can edit exactly one.
inline constexpr const char* kSampleCourse = R"({
"name": "Sample Run",
"pieces": [
  {"kind": "ground", "position": [0, -0.5, 0], "size": [400, 1, 400], "color": [0.3, 0.5, 0.3]},
  {"kind": "road", "position": [0, -0.4, 50], "size": [10, 1, 100], "strip": true},
  {"kind": "ramp", "name": "Kicker", "position": [0, 0.5, 40], "rotation": [-12, 0, 0], "size": [8, 0.4, 10], "color": [0.7, 0.5, 0.3], "jump": {"position": [0, 1.5, 44], "size": [8, 2, 1]}},
  {"kind": "obstacle", "name": "Swinger", "position": [0, 1, 70], "size": [2, 2, 2], "color": [0.8, 0.2, 0.1], "mover": {"rotate": {"axis": "Up", "speed": 5}, "move": {"to": [3, 1, 70], "speed": 1}}},
  {"kind": "groundVolume", "position": [0, -3, 50], "size": [100, 1, 200]}
],
"start": {"position": [0, 0.1, 2]},
"reposition": {"position": [0, 0.1, 5], "heading": 90},
"checkpoint": {"position": [0, 1, 50], "size": [10, 3, 1], "marker": {"position": [0, 0.1, 52]}},
"finish": {"position": [0, 1, 98], "size": [10, 3, 1]},
"coins": [{"position": [0, 1, 20]}, {"position": [0, 1, 24], "heading": 30}],
"barriers": [{"position": [-5.5, 0.1, 30], "length": 20, "height": 0.9}],
"lamps": [{"position": [-6.5, 0, 12], "side": "left"}, {"position": [6.5, 0, 30], "side": "right"}],
"level": {"LevelNoValue": 0, "BestTimeValue": 40.5, "CoinsValue": 2, "BonusValue": 300, "SuccessValue": 90}
})";

}  // namespace sw::test
