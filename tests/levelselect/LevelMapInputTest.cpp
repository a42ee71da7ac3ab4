// Moving about the level map without touching a button by name: the arrow keys and the pad's
// d-pad step the selection through the open levels with the strip following it, Enter and the
// pad's A press play, Escape opens and closes the exit confirmation (whose buttons then take the
// keys), and pointers tap, drag and flick the strip.
#include <gtest/gtest.h>

#include "LevelMapFixture.h"
#include "core/SaveKeys.h"

namespace sw::test {
namespace {

constexpr float kRestX = Canvas::kReferenceWidth / 2 + LevelMapUi::kRestX;

LevelMap SixOpen() {
  return LevelMap([](SaveStore& s) { s.SetInt(keys::UnloackedLevelsCount, 6); });
}

TEST(LevelMapKeys, ArrowsAndTheDpadStepThroughTheOpenLevelsAndTheStripFollows) {
  LevelMap m([](SaveStore& s) { s.SetInt(keys::UnloackedLevelsCount, 6); });
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  ASSERT_EQ(m.map().LevelNumber, 6);
  m.Tap("right");  // level 7 is locked
  EXPECT_EQ(m.map().LevelNumber, 6);
  m.Tap("left");
  EXPECT_EQ(m.map().LevelNumber, 5);
  EXPECT_FLOAT_EQ(m.Scale(5), 0.8f);
  EXPECT_FLOAT_EQ(m.Scale(6), 0.6f);
  EXPECT_EQ(m.e->store().GetInt(keys::LevelToBeOpen), 5);
  // Level 5 stood left of the view: the strip glides just far enough to show it.
  m.Seconds(1);
  EXPECT_NEAR(m.ButtonX(5), kRestX, 1);
  m.Tap("Focus Left");
  m.Tap("Focus Left");
  EXPECT_EQ(m.map().LevelNumber, 3);
  m.Seconds(1);
  EXPECT_NEAR(m.ButtonX(3), kRestX, 1);
  m.Tap("Focus Right");
  EXPECT_EQ(m.map().LevelNumber, 4);
  m.Seconds(1);
  EXPECT_NEAR(m.ButtonX(4), kRestX + LevelMapUi::kButtonPitch, 1);  // in view already: no move
  for (int i = 0; i < 6; ++i) m.Tap("left");
  EXPECT_EQ(m.map().LevelNumber, 0);
}

TEST(LevelMapKeys, EnterAndThePadsAPressPlay) {
  for (const char* input : {"return", "Submit"}) {
    SCOPED_TRACE(input);
    LevelMap m;
    ASSERT_TRUE(m.loaded);
    m.Seconds(0.2);
    m.Tap(input);
    EXPECT_TRUE(m.Active("BG"));
    // Under the loading cover the keys do nothing more.
    m.Tap("escape");
    EXPECT_FALSE(m.Active("ExitPopup"));
    m.Seconds(4);
    EXPECT_EQ(m.e->activeSceneName(), SceneNames::InGame);
  }
}

TEST(LevelMapKeys, EscapeOpensTheConfirmationWhoseButtonsThenTakeTheKeys) {
  LevelMap m([](SaveStore& s) { s.SetInt(keys::UnloackedLevelsCount, 6); }, true);
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  m.Tap("escape");
  ASSERT_TRUE(m.Active("ExitPopup"));
  // The arrows move the confirmation's focus, not the selection; Enter answers it.
  m.Tap("left");
  EXPECT_EQ(m.map().LevelNumber, 6);
  m.Tap("escape");  // a step back
  EXPECT_FALSE(m.Active("ExitPopup"));
  m.Tap("escape");
  ASSERT_TRUE(m.Active("ExitPopup"));
  m.Tap("return");  // on "no", where the focus opens
  EXPECT_FALSE(m.Active("ExitPopup"));
  EXPECT_FALSE(m.Active("BG"));  // the key that closed it did not also press play
  m.Tap("escape");
  m.Tap("right");  // to "yes"
  m.Tap("return");
  m.Frames(1);
  EXPECT_EQ(m.e->activeSceneName(), SceneNames::Upgrade);
}

TEST(LevelMapPointers, ATapSelectsAnOpenLevelAndALockedOneIsNotPressed) {
  LevelMap m = SixOpen();
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  const float y = LevelMap::StripY();
  m.Mouse(m.ButtonX(5), y, true);
  m.Mouse(m.ButtonX(5), y, false);
  EXPECT_EQ(m.map().LevelNumber, 5);
  m.Seconds(1);
  m.Mouse(m.ButtonX(8), y, true);  // under its lock cover
  m.Mouse(m.ButtonX(8), y, false);
  EXPECT_EQ(m.map().LevelNumber, 5);
  EXPECT_FLOAT_EQ(m.Scale(8), 0.6f);
}

TEST(LevelMapPointers, ADragMovesTheStripAndPressesNothingAFlickCoastsAndStopsWithinTheEnds) {
  LevelMap m = SixOpen();
  ASSERT_TRUE(m.loaded);
  m.Seconds(0.2);
  const float y = LevelMap::StripY();
  const float start = m.ButtonX(5);
  // Down on level 5's button, dragged 300 pixels to the right slowly, let go over another one.
  m.Mouse(start, y, true);
  for (int i = 1; i <= 30; ++i) m.Mouse(start + 10.0f * static_cast<float>(i), y, true);
  for (int i = 0; i < 10; ++i) m.Mouse(start + 300, y, true);
  m.Mouse(start + 300, y, false);
  EXPECT_NEAR(m.ButtonX(5), start + 300, 1);
  EXPECT_EQ(m.map().LevelNumber, 6);
  EXPECT_EQ(m.e->store().GetInt(keys::LevelToBeOpen), 6);
  m.Seconds(0.5);
  EXPECT_NEAR(m.ButtonX(5), start + 300, 1);  // let go still: no coast

  // A hard flick to the right coasts, slowing, and stops with the first level no further right
  // than the middle.
  m.Mouse(200, y, true);
  for (int i = 1; i <= 5; ++i) m.Mouse(200 + 100.0f * static_cast<float>(i), y, true);
  m.Mouse(700, y, false);
  const DragScroll& strip = *m.Object("LevelStrip")->GetComponent<DragScroll>();
  EXPECT_TRUE(strip.coasting());
  int frames = 0;
  while (strip.coasting() && frames < 600) {
    m.Frames(1);
    ++frames;
  }
  EXPECT_FALSE(strip.coasting());
  EXPECT_NEAR(m.ButtonX(0), Canvas::kReferenceWidth / 2, 1);
  // And to the left, the last level no further left than the middle.
  for (int k = 0; k < 4; ++k) {
    m.Mouse(1100, y, true);
    for (int i = 1; i <= 5; ++i) m.Mouse(1100 - 150.0f * static_cast<float>(i), y, true);
    m.Mouse(350, y, false);
    m.Seconds(2);
  }
  EXPECT_NEAR(m.ButtonX(29), Canvas::kReferenceWidth / 2, 1);
  EXPECT_EQ(m.map().LevelNumber, 6);
  // The next selection brings its button back into view.
  m.Tap("left");
  m.Seconds(1.5);
  EXPECT_NEAR(m.ButtonX(5), kRestX, 1);  // it stood far left: it comes in at the left edge
}

}  // namespace
}  // namespace sw::test
