// A level's record outside the map's flow: the target time as the panel writes it, the driving
// scene's level-info object writing the level's values when it wakes (there only), and the
// course pictures the buttons show, one for every course at the size the map lays out.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ContentPath.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "levelselect/InfoChangeBtnScript.h"
#include "levelselect/LevelSelection.h"
#include "platform/scene/EngineFixture.h"
#include "platform/ui/Picture.h"
#include "support/TestContent.h"
#include "LevelMapFixture.h"

namespace sw::test {
namespace {

TEST(LevelRecord, ATargetTimeIsShownInItsShortestDecimalForm) {
  const std::pair<float, const char*> cases[] = {
      {45, "45"}, {37.5f, "37.5"}, {40.5f, "40.5"}, {0.1f, "0.1"}, {120.25f, "120.25"}, {0, "0"}, {1e-3f, "0.001"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(InfoChangeBtnScript::FloatText(value), text) << value;
  // Whatever it shows reads back as the same float.
  for (float v : {33.3f, 59.99f, 1.1f}) EXPECT_EQ(std::stof(InfoChangeBtnScript::FloatText(v)), v);
}

TEST(LevelRecord, TheLevelInfoObjectWritesItsValuesWhenItWakesInTheDrivingSceneOnly) {
  for (const char* scene : {"InGame", "LevelSelection", "Other"}) {
    SCOPED_TRACE(scene);
    TestEngine e;
    e->RegisterScene(scene, [](Engine& en) {
      auto* record = en.CreateObject("LevelInfo")->AddComponent<InfoChangeBtnScript>();
      record->LevelNoValue = 4;
      record->CoinsValue = 23;
      record->BonusValue = 350;
      record->BestTimeValue = 37.5f;
    });
    e->store().SetInt(keys::CoinsToBeCollected, 9);
    ASSERT_TRUE(e->LoadSceneNow(scene));
    const bool inGame = std::string(scene) == SceneNames::InGame;
    SaveStore& s = e->store();
    EXPECT_EQ(s.GetInt(keys::CoinsToBeCollected), inGame ? 23 : 9);
    EXPECT_EQ(s.HasKey(keys::BonusValue), inGame);
    EXPECT_EQ(s.GetFloat(keys::BestTime), inGame ? 37.5f : 0.0f);
    e.Seconds(0.5);
    // The driving scene's record never selects anything.
    EXPECT_FALSE(s.HasKey(keys::LevelToBeOpen));
  }
}

TEST(LevelRecord, EveryCourseHasItsPictureAndEachButtonShowsIts) {
  for (const Course& course : Content().courses.all()) {
    std::string error;
    const auto picture = LoadPicture(ContentPath("courses/pictures/" + course.id + ".png"), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 256) << course.id;
    EXPECT_EQ(picture->height, 144) << course.id;
  }
  LevelMap m;
  ASSERT_TRUE(m.loaded);
  m.Frames(1);
  ASSERT_TRUE(LevelSelection::instance);
  ASSERT_EQ(m.map().LevelsUnlocked.size(), static_cast<size_t>(Content().courses.LevelCount()));
  for (int i = 0; i < Content().courses.LevelCount(); ++i) {
    const Transform* picture = m.Button(i)->transform.Find("Tile/Picture");
    ASSERT_TRUE(picture) << i;
    EXPECT_EQ(picture->gameObject().GetComponent<Image>()->picture,
              ContentPath("courses/pictures/" + Content().courses.Level(i)->id + ".png"));
  }
}

}  // namespace
}  // namespace sw::test
