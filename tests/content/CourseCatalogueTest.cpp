// A course file is read with every field checked: a good one gives the course as written, and
// every kind of bad one stops with the file, the JSON path and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <fstream>

#include "content/CourseCatalogue.h"
#include "support/SampleCourse.h"
#include "support/TestContent.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Every test below edits this text by literal search, so the strings they look for must match the
// sample's spelling, spacing and line breaks exactly.
constexpr const char* kCourse = test::kSampleCourse;

// Returns a copy of the sample with the first match of `from` replaced by `to`. Only that first
// match changes, so `from` has to be long enough to reach the intended place. A missing `from` is
// recorded as a failure with EXPECT, because ASSERT cannot be used in a function that returns a
// value, and the sample then comes back unedited.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = kCourse;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // With `at` equal to npos, replace would throw std::out_of_range and hide the clearer failure
  // recorded above.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CourseCatalogueTest, AGoodCourseReadsAsWritten) {
  std::string error;
  auto c = CourseCatalogue::LoadCourseFromString(kCourse, "hills/level-01.json", error);
  // ASSERT rather than EXPECT, since everything after this dereferences `c`. The same holds for
  // the size and optional checks further down that guard an index or a `->`.
  ASSERT_TRUE(c) << error;
  // The id comes from the file name with its folder and extension taken off; the folder tests
  // below get ids "a" and "b" from otherwise like text.
  EXPECT_EQ(c->id, "level-01");
  EXPECT_EQ(c->name, "Sample Run");
  ASSERT_EQ(c->pieces.size(), 5u);
  const CoursePiece& road = c->pieces[1];
  EXPECT_EQ(road.kind, PieceKind::Road);
  EXPECT_EQ(road.name, "Road");  // each kind names its pieces unless the file does
  EXPECT_TRUE(road.strip);
  // A strip road carries no colour of its own, and writing one is an error, as a case in the next
  // test shows.
  EXPECT_FALSE(road.color);
  const CoursePiece& ramp = c->pieces[2];
  EXPECT_EQ(ramp.name, "Kicker");
  EXPECT_EQ(ramp.box.rotation.x, -12);
  ASSERT_TRUE(ramp.jump);
  EXPECT_EQ(ramp.jump->position.z, 44);
  const CoursePiece& swinger = c->pieces[3];
  ASSERT_TRUE(swinger.mover);
  // A mover may hold a rotation, a move or both. The sample's has both, so each half is read here
  // from one piece.
  EXPECT_TRUE(swinger.mover->rotate && swinger.mover->move);
  EXPECT_EQ(swinger.mover->axis, MoverAxis::Up);
  EXPECT_EQ(swinger.mover->moveTo.x, 3);
  EXPECT_EQ(c->pieces[4].kind, PieceKind::GroundVolume);
  // A ground volume may leave its colour out, while the ground piece at index 0 is refused without
  // one.
  EXPECT_FALSE(c->pieces[4].color);
  // The sample's start gives only a position (see kStart), so this 0 is the default heading and
  // not a value read from the file.
  EXPECT_EQ(c->start.heading, 0);
  ASSERT_TRUE(c->reposition);
  EXPECT_EQ(c->reposition->heading, 90);
  ASSERT_TRUE(c->checkpoint && c->finish);
  EXPECT_EQ(c->checkpoint->marker.position.z, 52);
  EXPECT_FALSE(c->coinsAreProps);
  ASSERT_EQ(c->coins.size(), 2u);
  EXPECT_EQ(c->coins[1].heading, 30);
  ASSERT_EQ(c->barriers.size(), 1u);
  EXPECT_EQ(c->barriers[0].name, "Barrier");
  ASSERT_EQ(c->lamps.size(), 2u);
  EXPECT_TRUE(c->lamps[0].leftSide);
  EXPECT_FALSE(c->lamps[1].leftSide);
  ASSERT_TRUE(c->level);
  // 40.5 is exact in binary floating point, so plain equality is enough.
  EXPECT_EQ(c->level->BestTimeValue, 40.5f);
  EXPECT_EQ(c->level->CoinsValue, 2);
  EXPECT_EQ(c->level->BonusValue, 300);
  EXPECT_EQ(c->level->SuccessValue, 90);
}

// Must equal the sample's own start entry, trailing comma included: the track cases search for it
// and Track puts it back.
constexpr const char* kStart = R"("start": {"position": [0, 0.1, 2]},)";

// The sample's start with a track of one segment before it.
std::string Track(const std::string& segment) {
  // Used as the replacement for kStart, this adds a "tracks" key and keeps the start, so the
  // course differs from the sample in nothing else. The one segment is the first of the first
  // track, which is why these cases all expect a path beginning with $.tracks[0].segments[0].
  return R"("tracks": [{"start": {"position": [0, 0, 100]}, "segments": [)" + segment + "]}], " + kStart;
}

// One edit to the sample and the error it must give. `name` only labels a failure. `from` and `to`
// are std::string because some replacements are built at run time by Track.
struct BadCourse {
  const char* name;
  std::string from, to;
  std::string expected;  // after "course.json: "
};

// Each case makes one edit to a fresh copy of the sample and compares the whole message, so
// rewording an error in the loader means changing the text here too.
TEST(CourseCatalogueTest, BadCoursesNameFilePathAndReason) {
  // Several cases sit right on a limit. A bridge of width 10 on a road of width 10 fails because
  // it must be narrower, and the long name has 36 characters against a limit of 32. The sample has
  // 2 coins, so a target of 3 is refused; once the coins are props none count, and even the
  // sample's own target of 2 is over the limit of 0. The "no pieces" edit moves the old list under
  // another key to keep the JSON well formed, yet the error must still be the one about pieces.
  const BadCourse cases[] = {
      {"unknown kind", R"("kind": "groundVolume")", R"("kind": "lava")",
       R"($.pieces[4].kind: expected one of "ground", "road", "ramp", "obstacle", "groundVolume", found "lava")"},
      {"a drawn piece without a colour", R"(, "color": [0.3, 0.5, 0.3])", "",
       "$.pieces[0].color: required field is missing"},
      {"a strip road with a colour", R"("strip": true)", R"("strip": true, "color": [1, 1, 1])",
       "$.pieces[1].color: expected no colour on a road drawn as a strip, found [1,1,1]"},
      {"a flat box", R"("size": [8, 0.4, 10])", R"("size": [8, 0, 10])",
       "$.pieces[2].size[1]: expected a number greater than 0 and at most 10000, found 0"},
      {"a key of another kind", R"("name": "Kicker",)", R"("name": "Kicker", "mover": {},)",
       R"($.pieces[2]: unknown key "mover")"},
      {"a misspelt rotation axis", R"("axis": "Up")", R"("axis": "up")",
       R"($.pieces[3].mover.rotate.axis: expected one of "BackWard", "Forward", "Left", "Right", "Up", found "up")"},
      {"a mover that does not move",
       R"("mover": {"rotate": {"axis": "Up", "speed": 5}, "move": {"to": [3, 1, 70], "speed": 1}})",
       R"("mover": {})", R"($.pieces[3].mover: expected "rotate", "move" or both)"},
      {"no pieces", R"("pieces": [)", R"("pieces": [], "unused": [)",
       "$.pieces: expected at least one piece, found none"},
      {"a level without a name", R"("name": "Sample Run",)", "", "$.name: required field is missing"},
      {"an empty name", R"("name": "Sample Run")", R"("name": "")",
       R"($.name: expected a name of 1 to 32 characters that does not start or end with a space, found "")"},
      {"a name with a trailing space", R"("name": "Sample Run")", R"("name": "Sample Run ")",
       R"($.name: expected a name of 1 to 32 characters that does not start or end with a space, found "Sample Run ")"},
      {"a name too long for the panel", R"("name": "Sample Run")", R"("name": "The Long Winding Road Over The Hills")",
       R"($.name: expected a name of 1 to 32 characters that does not start or end with a space, found "The Long Winding Road Over The Hills")"},
      {"a name that is not text", R"("name": "Sample Run")", R"("name": 7)",
       "$.name: expected a string, found 7"},
      {"no start", R"("start": {"position": [0, 0.1, 2]},)", "", "$.start: required field is missing"},
      {"a level without a finish", R"("finish": {"position": [0, 1, 98], "size": [10, 3, 1]},)", "",
       "$.finish: required field is missing"},
      {"a level without a checkpoint",
       R"("checkpoint": {"position": [0, 1, 50], "size": [10, 3, 1], "marker": {"position": [0, 0.1, 52]}},)",
       "", "$.checkpoint: required field is missing"},
      {"a checkpoint without a marker", R"(, "marker": {"position": [0, 0.1, 52]})", "",
       "$.checkpoint.marker: required field is missing"},
      {"a coin target above the coins", R"("CoinsValue": 2)", R"("CoinsValue": 3)",
       "$.level.CoinsValue: expected at most the 2 coins to collect on the course, found 3"},
      {"a coin target with coins as props", R"("coins": [)", R"("coinsAreProps": true, "coins": [)",
       "$.level.CoinsValue: expected at most the 0 coins to collect on the course, found 2"},
      {"a lamp on neither side", R"("side": "right")", R"("side": "middle")",
       R"($.lamps[1].side: expected one of "left", "right", found "middle")"},
      {"a heading past a full turn", R"("heading": 30)", R"("heading": 400)",
       "$.coins[1].heading: expected a number from -360 to 360, found 400"},
      {"a level number out of range", R"("LevelNoValue": 0)", R"("LevelNoValue": -1)",
       "$.level.LevelNoValue: expected an integer from 0 to 999, found -1"},
      {"a misspelt level key", R"("SuccessValue": 90)", R"("SuccessValue": 90, "BestTime": 3)",
       R"($.level: unknown key "BestTime")"},
      {"a road of an unknown segment", kStart, Track(R"({"type": "loop", "length": 10})"),
       R"($.tracks[0].segments[0].type: expected one of "straight", "curve", "slope", "bank", "bridge", "gap", found "loop")"},
      {"a curve that does not say its turn", kStart, Track(R"({"type": "curve", "length": 30})"),
       "$.tracks[0].segments[0].turn: required field is missing"},
      {"a bridge as wide as the road", kStart, Track(R"({"type": "bridge", "length": 30, "width": 10})"),
       "$.tracks[0].segments[0].width: expected less than the road's width 10, found 10"},
      {"a straight that turns", kStart, Track(R"({"type": "straight", "length": 30, "turn": 5})"),
       R"($.tracks[0].segments[0]: unknown key "turn")"},
  };
  for (const BadCourse& c : cases) {
    std::string error;
    // EXPECT lets the remaining cases run after one fails. "course.json" is only the label that
    // the message starts with; the text itself comes from memory.
    EXPECT_FALSE(CourseCatalogue::LoadCourseFromString(Edited(c.from, c.to), "course.json", error)) << c.name;
    EXPECT_EQ(error, "course.json: " + c.expected) << c.name;
  }
}

// A folder of course files, written for one test.
class CourseFolder : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  // Removing the folder first clears what an interrupted run with the same id may have left.
  // FolderProblemsNameTheFolderOrTheFile also calls this directly to get an empty folder for each
  // case.
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("stuntway-courses-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // remove_all does nothing when the path does not exist, so calling this twice is harmless.
  void TearDown() override { fs::remove_all(dir_); }
  // A course file for level `n`, or a course off the map when n < 0.
  void Write(const std::string& file, int n) {
    std::string text = kCourse;
    // Takes out the whole level entry together with the comma and line break before it, so the
    // JSON stays valid. The raw string really spans two lines and must match the sample's layout.
    if (n < 0) {
      text = Edited(R"(,
"level": {"LevelNoValue": 0, "BestTimeValue": 40.5, "CoinsValue": 2, "BonusValue": 300, "SuccessValue": 90})",
                    "");
    } else {
      // Only the level number changes: Write("a.json", 1) gives a course with "LevelNoValue": 1
      // and everything else as in the sample.
      text = Edited(R"("LevelNoValue": 0)", "\"LevelNoValue\": " + std::to_string(n));
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads the folder.
    std::ofstream(dir_ / file) << text;
  }
  std::string Dir() const { return dir_.string(); }

  fs::path dir_;
};

// The file order and the level order disagree on purpose: b.json is level 0 and a.json is level 1.
// all() must follow the names, a, b, c, while Level() follows the numbers. c.json has no level, so
// it is found by id but not counted as one, and notes.txt is passed over for its extension.
TEST_F(CourseFolder, CoursesComeInFileOrderAndLevelsByNumber) {
  Write("b.json", 0);
  Write("a.json", 1);
  Write("c.json", -1);
  std::ofstream(dir_ / "notes.txt") << "not a course";
  std::string error;
  auto catalogue = CourseCatalogue::Load(Dir(), error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->all().size(), 3u);
  EXPECT_EQ(catalogue->all()[0].id, "a");
  EXPECT_EQ(catalogue->LevelCount(), 2);
  ASSERT_NE(catalogue->Level(0), nullptr);
  EXPECT_EQ(catalogue->Level(0)->id, "b");
  EXPECT_EQ(catalogue->Level(1)->id, "a");
  EXPECT_EQ(catalogue->Level(2), nullptr);
  // Compares addresses: Find must point into all() and not at a copy.
  EXPECT_EQ(catalogue->Find("c"), &catalogue->all()[2]);
  EXPECT_EQ(catalogue->Find("d"), nullptr);
}

TEST_F(CourseFolder, FolderProblemsNameTheFolderOrTheFile) {
  struct Case {
    std::vector<std::pair<const char*, int>> files;
    std::string expected;  // after the folder's path
  };
  // Files are read in name order, so when two claim level 0 the later one, b.json, is blamed and
  // a.json is named as the holder. Levels 0 and 2 leave 1 missing; a lone level 1 leaves 0
  // missing.
  const Case cases[] = {
      {{}, ": expected at least one course (a .json file), found none"},
      {{{"a.json", 0}, {"b.json", 0}},
       "/b.json: $.level.LevelNoValue: level 0 is already the level of a.json"},
      {{{"a.json", 0}, {"b.json", 2}}, ": levels are numbered from 0 without a gap, but 1 is missing"},
      {{{"a.json", 1}}, ": levels are numbered from 0 without a gap, but 0 is missing"},
  };
  for (const Case& c : cases) {
    // The fixture prepares the folder once for the whole test, so each case has to empty it again
    // or it would see the files of the case before.
    TearDown();
    SetUp();
    for (const auto& [file, level] : c.files) Write(file, level);
    std::string error;
    EXPECT_FALSE(CourseCatalogue::Load(Dir(), error));
    EXPECT_EQ(error, Dir() + c.expected);
  }
  // Now the folder itself is gone, which must give a different error from a folder that is there
  // but empty. The fixture's own TearDown still runs after this.
  TearDown();
  std::string error;
  EXPECT_FALSE(CourseCatalogue::Load(Dir(), error));
  EXPECT_EQ(error, Dir() + ": cannot read the folder: No such file or directory");
}

TEST(ShippedCoursesTest, TheDriveTestRoadIsACourseWithDecorativeCoins) {
  EXPECT_EQ(CourseCatalogue::DefaultPath(), std::string(STUNTWAY_SOURCE_DIR) + "/content/courses");
  const Course* c = test::Content().courses.Find("drivetest");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->coinsAreProps);  // nothing collects them on the drive test
  EXPECT_EQ(c->coins.size(), 8u);
  EXPECT_EQ(c->lamps.size(), 16u);
  // Without a level entry the drive test takes no level number, so it does not disturb the count
  // of 30 below.
  EXPECT_FALSE(c->level);
}

// The level map's thirty courses: levels 0 to 29, each named for the map and distinct, each with
// at least its coin target to collect, and the levels' values rising with their number.
TEST(ShippedCoursesTest, ThirtyNamedLevelsWithTheirCoinsAndRisingValues) {
  const CourseCatalogue& courses = test::Content().courses;
  ASSERT_EQ(courses.LevelCount(), 30);
  std::set<std::string> names;
  // Values of the level before, null on the first pass because level 0 has nothing to be compared
  // with.
  const LevelValues* before = nullptr;
  for (int n = 0; n < 30; ++n) {
    const Course* c = courses.Level(n);
    ASSERT_NE(c, nullptr) << n;
    // Adds the course's id to any failure in the rest of this pass.
    SCOPED_TRACE(c->id);
    char id[16];
    // Ids count from 1 and levels from 0: level 0 is "level-01" and level 29 is "level-30".
    std::snprintf(id, sizeof id, "level-%02d", n + 1);
    EXPECT_EQ(c->id, id);
    ASSERT_TRUE(c->level);
    EXPECT_EQ(c->level->LevelNoValue, n);
    EXPECT_FALSE(c->name.empty());
    // insert reports false in `second` when the name is already in the set.
    EXPECT_TRUE(names.insert(c->name).second) << c->name << " names two levels";
    EXPECT_FALSE(c->coinsAreProps);
    EXPECT_GE(static_cast<int>(c->coins.size()), c->level->CoinsValue);
    EXPECT_TRUE(c->checkpoint && c->finish);
    EXPECT_FALSE(c->lamps.empty());
    if (before) {
      // Strictly greater, so two neighbouring levels may not share a value. BestTimeValue is left
      // out of the comparison.
      EXPECT_GT(c->level->CoinsValue, before->CoinsValue);
      EXPECT_GT(c->level->BonusValue, before->BonusValue);
      EXPECT_GT(c->level->SuccessValue, before->SuccessValue);
    }
    // Points at the value inside the catalogue's own course, which outlives this pass of the loop.
    before = &*c->level;
  }
}

}  // namespace
}  // namespace sw
