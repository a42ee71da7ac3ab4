// The drive-test scene through the console, as a tester would use it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// What one run leaves to check: the status RunGame returned and, from its output, the vehicle
// lines alone. They keep their printing order, so lines[n] belongs to the script's `print vehicle`
// number n, counted from 0.
struct DriveRun {
  int status = 0;
  std::vector<std::string> lines;
};

// Runs the whole game inside the test process: the script goes to a file, the options come from
// the real command line parser, and the output is caught in memory. The folder is removed at the
// end, so the next call starts without the save of this one.
DriveRun Drive(const std::string& vehicle, const std::string& script, bool touch = false,
               bool autopilot = false) {
  fs::path dir = fs::temp_directory_path() / ("stuntway-drive-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "drive.script";
  std::ofstream(file) << script;
  std::string error;
  auto options = ParseCommandLine({"--headless", "--save", (dir / "save.db").string(), "--seed", "1", "--scene",
                                   "DriveTest", "--vehicle", vehicle, "--script", file.string()},
                                  error);
  // These two are set on the parsed options and not passed as arguments, so a test using them does
  // not cover how the command line spells them.
  if (options) options->touch = touch;
  if (options) options->autopilot = autopilot;
  EXPECT_TRUE(options) << error;
  char* buf = nullptr;
  size_t len = 0;
  // With open_memstream, `buf` and `len` are only certain to be up to date after a flush or a
  // close, so the stream is closed before they are read. The buffer is then ours to free.
  std::FILE* out = open_memstream(&buf, &len);
  std::FILE* err = std::fopen("/dev/null", "w");
  DriveRun r;
  r.status = RunGame(*options, out, err);
  std::fclose(out);
  std::fclose(err);
  std::istringstream s(std::string(buf, len));
  for (std::string line; std::getline(s, line);)
    if (line.find("\"what\":\"vehicle\"") != std::string::npos) r.lines.push_back(line);
  std::free(buf);
  fs::remove_all(dir);
  return r;
}

// A number after "key": in a JSON line (the lines are ours, flat and simple).
double Field(const std::string& line, const std::string& key) {
  // The quotes and the colon are part of the search, so a key cannot match inside a longer one.
  // The 3 skips those same characters: in "gear":2 the key has 4 letters, and 4 + 3 = 7 lands on
  // the digit. std::stod stops at the first character that is not part of the number, so the comma
  // after it does no harm.
  size_t at = line.find("\"" + key + "\":");
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return std::stod(line.substr(at + key.size() + 3));
}

double PositionZ(const std::string& line) {
  size_t at = line.find("\"position\":[");
  // The searched text is 12 characters long. From "position":[1.5,0.2,30.0] the rest is
  // 1.5,0.2,30.0] and two cuts at a comma leave 30.0], of which std::stod reads 30.
  std::string rest = line.substr(at + 12);
  rest = rest.substr(rest.find(',') + 1);
  rest = rest.substr(rest.find(',') + 1);
  return std::stod(rest);
}

// The parameter is handed to --vehicle as it stands.
class DriveTestScene : public ::testing::TestWithParam<const char*> {};

TEST_P(DriveTestScene, FullThrottleDrivesDownTheRoadAndPrintsTheVehicle) {
  // The first print comes after one frame and before the throttle, which gives a position at rest
  // to measure from. The axis then stays at 1 for the whole of `run 8`.
  DriveRun r = Drive(GetParam(), "frames 1\nprint vehicle\naxis Vertical 1\nrun 8\nprint vehicle\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 2u);
  const std::string& before = r.lines[0];
  const std::string& after = r.lines[1];
  EXPECT_NEAR(Field(before, "speed"), 0, 0.5);
  EXPECT_GE(Field(after, "gear"), 2) << after;
  EXPECT_GT(Field(after, "speed"), 60) << after;
  // The distance is the difference of two prints, so the test does not depend on where the scene
  // places the vehicle.
  EXPECT_GT(PositionZ(after) - PositionZ(before), 25) << after;
  EXPECT_NE(after.find("\"crash\":false"), std::string::npos);
  // Heading stays near straight ahead (0 or just under 360).
  double heading = Field(after, "heading");
  // The heading wraps at 360: a drift of 3 degrees one way reads 3 and the other way 357, so both
  // ends of the range have to pass.
  EXPECT_TRUE(heading < 10 || heading > 350) << after;
}

INSTANTIATE_TEST_SUITE_P(Categories, DriveTestScene, ::testing::Values("1:1", "2:1", "3:1", "1:15", "2:10"),
                         [](const auto& info) {
                           // GoogleTest allows no colon in a test name, so "2:10" becomes
                           // vehicle_2_10.
                           std::string n = info.param;
                           n[n.find(':')] = '_';
                           return "vehicle_" + n;
                         });

// One stored layout and the script lines that work its controls. The lines end in a line break so
// they can be joined into a script as they are. The two fingers have different ids, 1 and 2, and
// neither is lifted, so steering and accelerating overlap.
struct TouchCase {
  int layout;
  const char* steerRight;  // pointer commands that steer right and hold there
  const char* accelerate;  // a finger on the accelerator
};

TEST(DriveTestSceneTouch, FingersOnTheStoredLayoutsControlsDriveTheVehicle) {
  // Keys do nothing in touch mode. A: the wheel, grabbed at the top and turned a quarter round
  // to the right; D: the right arrow of pair D and the accelerator of the second set.
  const TouchCase cases[] = {
      {0, "pointer down 170 270 1\nrun 0.05\npointer move 252 236 1\nrun 0.05\npointer move 286 154 1\n",
       "pointer down 1165 140 2\n"},
      {3, "pointer down 329 84 1\n", "pointer down 1175 275 2\n"},
  };
  for (const TouchCase& c : cases) {
    // The script has three stages, with a print after each. First the axis is pushed for 2 to show
    // that it moves nothing, and it is set back to 0 so it cannot help later. Then the accelerator
    // finger goes down alone, and last the steering finger joins it while it is still held.
    const std::string script = "store set int Stearing " + std::to_string(c.layout) +
                               "\naxis Vertical 1\nrun 2\nprint vehicle\naxis Vertical 0\n" + c.accelerate +
                               "run 3\nprint vehicle\n" + c.steerRight + "run 2\nprint vehicle\n";
    DriveRun r = Drive("3:1", script, true);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_LT(Field(r.lines[0], "speed"), 1) << r.lines[0];
    EXPECT_GT(Field(r.lines[1], "speed"), 20) << "layout " << c.layout << ": " << r.lines[1];
    double heading = Field(r.lines[2], "heading");
    // A right turn raises the heading from 0, while a left turn wraps to just under 360 and falls
    // outside this range.
    EXPECT_TRUE(heading > 10 && heading < 180) << "layout " << c.layout << " turned right: " << r.lines[2];
  }
}

// The up key goes down once and is never released, so a vehicle that stands still between the
// first two prints does so because of the pause and not for want of throttle. Escape is let go
// between its presses so that the second one counts as a new press.
TEST(DriveTestScenePause, EscapeHoldsTheVehicleAndASecondPressLetsItGo) {
  DriveRun r = Drive("1:1",
                     "key down up\nrun 1\nkey down escape\nframes 1\nkey up escape\nprint vehicle\nrun 2\n"
                     "print vehicle\nkey down escape\nframes 1\nkey up escape\nrun 1\nprint vehicle\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  // Exact equality is meant: both numbers are read from printed text, and nothing may move during
  // the `run 2` between them.
  EXPECT_EQ(PositionZ(r.lines[0]), PositionZ(r.lines[1])) << r.lines[1];
  EXPECT_GT(PositionZ(r.lines[2]), PositionZ(r.lines[1]) + 3) << r.lines[2];
}

// The console switches the autopilot on and off; the command line switches it on from the start.
TEST(DriveTestSceneAutopilot, ConsoleAndCommandLineLetItDriveAndOffLetsGo) {
  DriveRun r = Drive("1:1", "frames 1\nprint vehicle\nautopilot on\nrun 4\nprint vehicle\nautopilot off\nrun 4\n"
                            "print vehicle\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_GT(PositionZ(r.lines[1]), PositionZ(r.lines[0]) + 20) << r.lines[1];
  // With the autopilot off and no other input in the script, the vehicle has to be slower than it
  // was while being driven.
  EXPECT_LT(Field(r.lines[2], "speed"), Field(r.lines[1], "speed")) << r.lines[2];
  // This script never mentions the autopilot, so the distance covered can only come from the
  // option set before the start.
  DriveRun flag = Drive("1:1", "run 4\nprint vehicle\n", false, true);
  ASSERT_EQ(flag.status, 0);
  ASSERT_EQ(flag.lines.size(), 1u);
  EXPECT_GT(PositionZ(flag.lines[0]), 20) << flag.lines[0];
  std::string error;
  // Drive sets the option directly, so the argument's spelling is checked here by itself.
  EXPECT_TRUE(ParseCommandLine({"--autopilot"}, error)->autopilot);
}

TEST(DriveTestSceneErrors, UnknownVehicleFailsTheSceneWithAClearMessage) {
  // Drive sends the error stream to /dev/null, so the status is what tells of the failure here.
  DriveRun r = Drive("2:11", "print vehicle\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

TEST(OffscreenRun, ScreenshotWritesAPngOfTheFrameAndHeadlessRefuses) {
  fs::path dir = fs::temp_directory_path() / ("stuntway-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Runs the same script in the given mode and returns the status with the error text. Both modes
  // share the folder, the save and the picture's path, so the order of the two calls below
  // matters.
  auto run = [&](const std::string& mode) {
    fs::path file = dir / "shot.script";
    std::ofstream(file) << "frames 2\nscreenshot " << (dir / "frame.png").string() << "\n";
    std::string error;
    auto options = ParseCommandLine({mode, "--size", "320x180", "--save", (dir / "save.db").string(), "--scene",
                                     "DriveTest", "--script", file.string()},
                                    error);
    EXPECT_TRUE(options) << error;
    std::FILE* out = std::fopen("/dev/null", "w");
    char* errBuf = nullptr;
    size_t errLen = 0;
    std::FILE* err = open_memstream(&errBuf, &errLen);
    int status = RunGame(*options, out, err);
    std::fclose(out);
    std::fclose(err);
    std::string errText(errBuf, errLen);
    std::free(errBuf);
    return std::make_pair(status, errText);
  };
  // The headless run comes first, while the folder holds no picture, so finding none afterwards
  // shows that this run wrote none.
  auto [headlessStatus, headlessErr] = run("--headless");
  EXPECT_EQ(headlessStatus, 1);
  EXPECT_FALSE(fs::exists(dir / "frame.png"));

  auto [status, errText] = run("--offscreen");
  // Only this one message counts as a machine without offscreen rendering; a different failure
  // goes on to the ASSERT below. The folder is removed first because GTEST_SKIP leaves the test at
  // once.
  if (status == 1 && errText.find("cannot render offscreen") != std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << errText;
  }
  ASSERT_EQ(status, 0) << errText;
  std::ifstream png(dir / "frame.png", std::ios::binary);
  // These 24 bytes hold the 8-byte PNG signature, the length and type of the first chunk, then the
  // width at byte 16 and the height at byte 20. They start as zeros, so a file that is too short
  // fails the comparisons.
  char head[24] = {};
  png.read(head, sizeof head);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  // PNG stores its numbers with the highest byte first: 320 is 0, 0, 1, 64, which gives 1 * 256 +
  // 64. The casts matter for bytes over 127, such as the 180 of the height, which would turn
  // negative where char is signed and spoil the other bits.
  auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 320);
  EXPECT_EQ(be32(20), 180);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sw
