/*
 * Reads courses from JSON into Course values and collects a folder of them into a catalogue with
 * its levels in order. The Read functions walk the document from the root down, checking ranges
 * and unknown keys, and leave their problems with the reader, so reading goes on after a bad value
 * and ReadCourse judges the result once at the end. Load then reads the folder's files in sorted
 * order and checks across them that level numbers are unique and run from 0 without a gap.
 */
#include "content/CourseCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/system/Json.h"

namespace sw {

namespace {

// Bounds that catch slips of a digit; they are not design limits.
constexpr FloatRange kPosition = FloatRange::Between(-10000, 10000);
constexpr FloatRange kSize = FloatRange::Positive(10000);
constexpr FloatRange kAngle = FloatRange::Between(-360, 360);
constexpr size_t kMaxNameLength = 32;  // fits the level panel's title

bool ValidName(const std::string& name) {
  size_t characters = 0;  // UTF-8: every byte that does not continue a character
  for (char ch : name) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  // The count is tested first because front and back must not be called on an empty string. A
  // two-byte letter such as "é" counts as one character.
  return characters > 0 && characters <= kMaxNameLength && name.front() != ' ' && name.back() != ' ';
}

// The index of a match is cast to PieceKind and also picks the default name below, so both lists
// must keep the enum's order and length.
constexpr const char* kKinds[] = {"ground", "road", "ramp", "obstacle", "groundVolume"};
constexpr const char* kDefaultNames[] = {"Ground", "Road", "Ramp", "Obstacle", "GroundVolume"};
// Cast by index to MoverAxis, so the order here is fixed by that enum.
constexpr const char* kAxes[] = {"BackWard", "Forward", "Left", "Right", "Up"};
constexpr const char* kSides[] = {"left", "right"};
// Cast by index to SegmentKind, so a new kind needs the same place in both.
constexpr const char* kSegments[] = {"straight", "curve", "slope", "bank", "bridge", "gap"};

// One of `names`, as its index; a present value of another kind records its problem.
template <size_t N>
bool ReadChoice(const JsonValue& value, const char* const (&names)[N], int& out) {
  // On failure out is left alone, so callers start it at 0 to keep the later cast and table lookup
  // in range.
  std::string text;
  if (!value.Read(text)) return false;
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) {
      out = static_cast<int>(i);
      return true;
    }
  }
  std::string expected = "expected one of";
  for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", " : " ") + JsonEscape(names[i]);
  value.Fail(expected + ", found " + value.Describe());
  return false;
}

// The fields of a box inside an object that may have more.
void ReadBox(JsonObjectReader& o, CourseBox& box) {
  // Unknown keys are not rejected here: the caller may still have fields of its own to read and
  // has to close the object itself.
  o.Required("position", box.position, kPosition);
  o.Optional("rotation", box.rotation, kAngle);
  o.Required("size", box.size, kSize);
}

void ReadBoxObject(JsonValue value, CourseBox& box) {
  JsonObjectReader o = value.AsObject();
  ReadBox(o, box);
  // This comes after all the reads of the object, since a key not yet asked for would count as
  // unknown.
  o.RejectUnknownKeys();
}

void ReadPoint(JsonValue value, CoursePoint& point) {
  JsonObjectReader o = value.AsObject();
  o.Required("position", point.position, kPosition);
  o.Optional("heading", point.heading, kAngle);
  o.RejectUnknownKeys();
}

void ReadMover(JsonValue value, CourseMover& m) {
  JsonObjectReader o = value.AsObject();
  JsonValue rotate = o.Optional("rotate");
  if (rotate.Present()) {
    JsonObjectReader r = rotate.AsObject();
    m.rotate = true;
    int axis = 0;
    // The axis is stored just for a valid choice; otherwise the mover keeps its default and the
    // problem is already recorded.
    if (ReadChoice(r.Required("axis"), kAxes, axis)) m.axis = static_cast<MoverAxis>(axis);
    r.Required("speed", m.rotateSpeed, FloatRange::Between(-1000, 1000));
    r.RejectUnknownKeys();
  }
  JsonValue move = o.Optional("move");
  if (move.Present()) {
    JsonObjectReader v = move.AsObject();
    m.move = true;
    v.Required("to", m.moveTo, kPosition);
    v.Required("speed", m.moveSpeed, FloatRange::Positive(100));
    v.RejectUnknownKeys();
  }
  o.RejectUnknownKeys();
  // Testing o.Present() avoids a second complaint when the mover was not an object at all.
  if (o.Present() && !rotate.Present() && !move.Present()) o.Fail("expected \"rotate\", \"move\" or both");
}

void ReadPiece(JsonObjectReader o, CoursePiece& p) {
  int kind = 0;
  const bool kindOk = ReadChoice(o.Required("kind"), kKinds, kind);
  p.kind = static_cast<PieceKind>(kind);
  // Set before the name is read, so a piece without one keeps the default for its kind. For an
  // unknown kind the index is still 0, which does no harm as the course is refused anyway.
  p.name = kDefaultNames[kind];
  JsonValue name = o.Optional("name");
  if (name.Read(p.name) && p.name.empty()) name.Fail("expected a name, found \"\"");
  ReadBox(o, p.box);
  if (!kindOk) return;  // which other keys belong here depends on the kind

  // The strip flag has to be known before the colour, because it decides whether a colour is
  // required or refused.
  if (p.kind == PieceKind::Road) o.Optional("strip", p.strip);
  // A ground volume never asks for a colour, so one given there ends up as an unknown key.
  if (p.kind != PieceKind::GroundVolume) {
    Color c;
    JsonValue color = p.strip ? o.Optional("color") : o.Required("color");
    if (p.strip && color.Present()) {
      color.Fail("expected no colour on a road drawn as a strip, found " + color.Describe());
    } else if (color.Read(c)) {
      p.color = c;
    }
  }
  if (p.kind == PieceKind::Ramp) {
    JsonValue jump = o.Optional("jump");
    // emplace makes the optional hold a value, which is how a ramp with a jump is told from one
    // without. "jump" is asked for on ramps alone, so on another kind it is an unknown key.
    if (jump.Present()) ReadBoxObject(jump, p.jump.emplace());
  }
  if (p.kind == PieceKind::Obstacle) {
    JsonValue mover = o.Optional("mover");
    if (mover.Present()) ReadMover(mover, p.mover.emplace());
  }
  o.RejectUnknownKeys();
}

void ReadSegment(JsonObjectReader o, TrackSegment& s, float roadWidth) {
  int kind = 0;
  const bool kindOk = ReadChoice(o.Required("type"), kSegments, kind);
  s.kind = static_cast<SegmentKind>(kind);
  // Read before the early return, so a bad length is reported even when the type is bad too.
  o.Required("length", s.length, FloatRange::Positive(2000));
  if (!kindOk) return;  // which other keys belong here depends on the kind
  if (s.kind == SegmentKind::Curve || s.kind == SegmentKind::Bank) {
    JsonValue turn = o.Required("turn");
    // Zero lies within the range from -180 to 180, so it needs a test of its own.
    if (turn.Read(s.turn, FloatRange::Between(-180, 180)) && s.turn == 0)
      turn.Fail("expected a turn other than 0, found 0");
    o.Optional("steps", s.steps, IntRange{1, 90});
  }
  if (s.kind == SegmentKind::Slope) o.Required("rise", s.rise, FloatRange::Between(-200, 200));
  // A gap may leave out its rise and keep the default, while a slope must state one.
  if (s.kind == SegmentKind::Gap) o.Optional("rise", s.rise, FloatRange::Between(-200, 200));
  if (s.kind == SegmentKind::Bank) o.Required("bank", s.bank, FloatRange::Positive(45));
  if (s.kind == SegmentKind::Bridge) {
    JsonValue width = o.Required("width");
    // The bridge must be strictly narrower than the road: on a road 8 wide, 7.5 passes and 8
    // fails.
    if (width.Read(s.width, FloatRange::Positive(100)) && s.width >= roadWidth) {
      char road[32];
      // %g prints a width of 8 as "8", where std::to_string would give "8.000000".
      std::snprintf(road, sizeof road, "%g", static_cast<double>(roadWidth));
      width.Fail(std::string("expected less than the road's width ") + road + ", found " + width.Describe());
    }
  }
  o.RejectUnknownKeys();
}

void ReadTrack(JsonObjectReader o, CourseTrack& t) {
  ReadPoint(o.Required("start"), t.start);
  // The width must be read before the segments, since each bridge is checked against it.
  o.Optional("width", t.width, FloatRange::Positive(100));
  o.Optional("thickness", t.thickness, FloatRange::Positive(20));
  JsonArrayReader segments = o.Required("segments").AsArray();
  if (segments.Present() && segments.Size() == 0) segments.Fail("expected at least one segment, found none");
  // Sized up front so that entry i of the document fills entry i of the track.
  t.segments.resize(segments.Size());
  for (size_t i = 0; i < segments.Size(); ++i) ReadSegment(segments.At(i).AsObject(), t.segments[i], t.width);
  o.RejectUnknownKeys();
}

void ReadLevel(JsonObjectReader o, LevelValues& l, size_t coins, bool coinsAreProps) {
  o.Required("LevelNoValue", l.LevelNoValue, IntRange{0, 999});
  o.Required("BestTimeValue", l.BestTimeValue, FloatRange::Positive(3600));
  JsonValue target = o.Required("CoinsValue");
  if (target.Read(l.CoinsValue, IntRange{0, 10000})) {
    // Coins that are props cannot be collected, so then the only target that passes is 0.
    const size_t collectable = coinsAreProps ? 0 : coins;
    // With 12 coins on the course a target of 12 passes and 13 fails. The cast follows a
    // successful read, whose range starts at 0.
    if (static_cast<size_t>(l.CoinsValue) > collectable) {
      target.Fail("expected at most the " + std::to_string(collectable) +
                  " coins to collect on the course, found " + target.Describe());
    }
  }
  o.Required("BonusValue", l.BonusValue, IntRange{0, 100000});
  o.Required("SuccessValue", l.SuccessValue, IntRange{0, 100000});
  o.RejectUnknownKeys();
}

std::optional<Course> ReadCourse(const JsonReader& reader, const std::string& name, std::string& error) {
  Course c;
  // The id is the file name without folder and extension: "courses/loop.json" gives "loop".
  c.id = std::filesystem::path(name).stem().string();
  JsonObjectReader root = reader.RootObject();
  // A level is shown on the map by its name; other courses may go without.
  const bool isLevel = root.Optional("level").Present();
  JsonValue displayName = isLevel ? root.Required("name") : root.Optional("name");
  // The rule is applied to a name that was read, so a missing or mistyped one gets no second
  // message.
  if (displayName.Read(c.name) && !ValidName(c.name)) {
    displayName.Fail("expected a name of 1 to " + std::to_string(kMaxNameLength) +
                     " characters that does not start or end with a space, found " + displayName.Describe());
  }

  JsonArrayReader pieces = root.Required("pieces").AsArray();
  if (pieces.Present() && pieces.Size() == 0) pieces.Fail("expected at least one piece, found none");
  c.pieces.resize(pieces.Size());
  for (size_t i = 0; i < pieces.Size(); ++i) ReadPiece(pieces.At(i).AsObject(), c.pieces[i]);
  JsonArrayReader tracks = root.Optional("tracks").AsArray();
  c.tracks.resize(tracks.Size());
  for (size_t i = 0; i < tracks.Size(); ++i) ReadTrack(tracks.At(i).AsObject(), c.tracks[i]);

  ReadPoint(root.Required("start"), c.start);
  JsonValue reposition = root.Optional("reposition");
  // The optional stays empty when the key is missing, so users of the course can tell that no
  // reposition point was given.
  if (reposition.Present()) ReadPoint(reposition, c.reposition.emplace());

  // A level is played to its finish, and every level has a checkpoint to restart from.
  JsonValue checkpoint = isLevel ? root.Required("checkpoint") : root.Optional("checkpoint");
  if (checkpoint.Present()) {
    JsonObjectReader o = checkpoint.AsObject();
    CourseCheckpoint& cp = c.checkpoint.emplace();
    ReadBox(o, cp.box);
    ReadPoint(o.Required("marker"), cp.marker);
    o.RejectUnknownKeys();
  }
  JsonValue finish = isLevel ? root.Required("finish") : root.Optional("finish");
  if (finish.Present()) ReadBoxObject(finish, c.finish.emplace());

  // Read ahead of the level, whose coin target depends on it.
  root.Optional("coinsAreProps", c.coinsAreProps);
  JsonArrayReader coins = root.Optional("coins").AsArray();
  c.coins.resize(coins.Size());
  for (size_t i = 0; i < coins.Size(); ++i) {
    JsonObjectReader o = coins.At(i).AsObject();
    o.Required("position", c.coins[i].position, kPosition);
    o.Optional("heading", c.coins[i].heading, kAngle);
    o.RejectUnknownKeys();
  }
  JsonArrayReader barriers = root.Optional("barriers").AsArray();
  c.barriers.resize(barriers.Size());
  for (size_t i = 0; i < barriers.Size(); ++i) {
    JsonObjectReader o = barriers.At(i).AsObject();
    CourseBarrier& b = c.barriers[i];
    // The default goes in first and stays when no name is given; an empty name is refused instead
    // of falling back to it.
    b.name = "Barrier";
    JsonValue barrierName = o.Optional("name");
    if (barrierName.Read(b.name) && b.name.empty()) barrierName.Fail("expected a name, found \"\"");
    o.Required("position", b.position, kPosition);
    o.Required("length", b.length, FloatRange::Positive(1000));
    o.Required("height", b.height, FloatRange::Positive(20));
    o.RejectUnknownKeys();
  }
  JsonArrayReader lamps = root.Optional("lamps").AsArray();
  c.lamps.resize(lamps.Size());
  for (size_t i = 0; i < lamps.Size(); ++i) {
    JsonObjectReader o = lamps.At(i).AsObject();
    o.Required("position", c.lamps[i].position, kPosition);
    int side = 0;
    // Index 0 is "left" in kSides, so swapping that list would mirror the lamps.
    if (ReadChoice(o.Required("side"), kSides, side)) c.lamps[i].leftSide = side == 0;
    o.RejectUnknownKeys();
  }
  if (isLevel)
    ReadLevel(root.Required("level").AsObject(), c.level.emplace(), c.coins.size(), c.coinsAreProps);
  root.RejectUnknownKeys();

  // A course with any recorded problem may be half filled, so it is dropped as a whole.
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }
  return c;
}

}  // namespace

std::optional<Course> CourseCatalogue::LoadCourse(const std::string& path, std::string& error) {
  return ReadCourse(JsonReader::FromFile(path), path, error);
}

std::optional<Course> CourseCatalogue::LoadCourseFromString(std::string_view text, const std::string& name,
                                                            std::string& error) {
  // The name stands in for a path: it labels the reader's messages, and its stem becomes the
  // course's id.
  return ReadCourse(JsonReader::FromString(text, name), name, error);
}

std::optional<CourseCatalogue> CourseCatalogue::Load(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The extension must match exactly, so "loop.JSON" is passed over.
    if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
  }
  // This catches both a folder that cannot be opened and an error part way through the listing, so
  // a partial list is never used.
  if (ec) {
    error = folder + ": cannot read the folder: " + ec.message();
    return std::nullopt;
  }
  if (files.empty()) {
    error = folder + ": expected at least one course (a .json file), found none";
    return std::nullopt;
  }
  // Directory order is unspecified. Sorting keeps the order of the courses, and which of two
  // clashing files gets named, the same from run to run.
  std::sort(files.begin(), files.end());

  CourseCatalogue catalogue;
  std::map<int, size_t> byLevel;  // level number -> course
  for (const fs::path& file : files) {
    auto course = LoadCourse(file.string(), error);
    // One bad course fails the whole catalogue, with the error LoadCourse set.
    if (!course) return std::nullopt;
    if (course->level) {
      // The current size is the index this course will get when it is appended below. emplace does
      // not overwrite, so on a clash the iterator points at the earlier course, which the message
      // names.
      auto [it, fresh] = byLevel.emplace(course->level->LevelNoValue, catalogue.courses_.size());
      if (!fresh) {
        error = file.string() + ": $.level.LevelNoValue: level " +
                std::to_string(course->level->LevelNoValue) + " is already the level of " +
                catalogue.courses_[it->second].id + ".json";
        return std::nullopt;
      }
    }
    catalogue.courses_.push_back(std::move(*course));
  }
  // The map yields level numbers in ascending order, so the first mismatch is the first gap: 0, 1,
  // 3 stops with 2 missing. Without levels the loop does not run and the catalogue is still valid.
  int expected = 0;
  for (const auto& [number, index] : byLevel) {
    if (number != expected) {
      error = folder + ": levels are numbered from 0 without a gap, but " + std::to_string(expected) +
              " is missing";
      return std::nullopt;
    }
    // Numbers match positions from here on, so entry n holds the index of level n's course.
    catalogue.levels_.push_back(index);
    ++expected;
  }
  return catalogue;
}

std::string CourseCatalogue::DefaultPath() { return ContentPath("courses"); }

const Course* CourseCatalogue::Find(std::string_view id) const {
  for (const Course& c : courses_)
    if (c.id == id) return &c;
  // Null tells the caller that no course has this id.
  return nullptr;
}

const Course* CourseCatalogue::Level(int number) const {
  // Negative numbers are turned away before the cast, which would make them huge indices.
  if (number < 0 || number >= LevelCount()) return nullptr;
  // The pointer leads into the catalogue's own storage, so it must not be used after the catalogue
  // is gone.
  return &courses_[levels_[static_cast<size_t>(number)]];
}

}  // namespace sw
