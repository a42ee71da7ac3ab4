// The loading flow's controller on a small scene of its own: the first-launch values and the two
// paths, the loading page's steps in game time, the tip, the garage at the end, the links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "platform/audio/Audio.h"
#include "platform/scene/EngineFixture.h"
#include "platform/system/Url.h"
#include "platform/tween/Tween.h"
#include "startup/LoadingPage.h"
#include "startup/Tips.h"

namespace sw {
namespace {

// Every field of the page filled with an object of its name, the screens hidden but the logo,
// and a sound bank with a stand-in click.
struct Page {
  test::TestEngine e;
  LoadingPage* page = nullptr;
  SoundManager2* bank = nullptr;

  explicit Page(bool withBank = true) {
    e->RegisterScene("Page", [this, withBank](Engine& en) {
      if (withBank) {
        GameObject* b = en.CreateObject("Bank");
        b->AddComponent<AudioSource>();
        bank = b->AddComponent<SoundManager2>();
        bank->ButtonClick = MakeClip("ButtonClick", 0.2f);
      }
      page = en.CreateObject("LoadingPage")->AddComponent<LoadingPage>();
      auto object = [&en](const char* name, bool active) {
        GameObject* go = en.CreateObject(name);
        go->SetActive(active);
        return go;
      };
      page->CompanyLogo = object("CompanyLogo", true);
      page->PRIVACY = object("PRIVACY", false);
      page->LANGUAGE = object("LANGUAGE", false);
      page->LoadingPages = object("LoadingPages", false);
      page->FillBar = object("FillBar", true);
      page->FillBar->AddComponent<Image>()->fillAmount = 0;
      page->BGsound = object("BGsound", false);
      page->TitleName = object("TitleName", true);
      page->TitleName->transform.localPosition = {-1000, 40, 0};
      page->Tip = object("Tip", false);
      page->Tip->transform.localScale = {0, 0, 0};
      page->Ring = object("Ring", false);
      page->Blurtitle = object("Blurtitle", true);
      page->TipsTxt = object("TipsTxt", true)->AddComponent<Text>();
      page->TipsTxt->text = "scene text";
    });
  }
  bool Load() { return e->LoadSceneNow("Page"); }
  bool Active(const char* name) const {
    GameObject* go = e.engine->FindIncludingInactive(name);
    return go && go->activeInHierarchy();
  }
  float Fill() const { return page->FillBar->GetComponent<Image>()->fillAmount; }
  bool Logged(const std::string& part) const {
    for (const std::string& line : e.events)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

struct LaunchCase {
  const char* name;
  bool hasLangauge, hasCoins;
  bool returning;  // straight to the loading page
};

// Start-up: the values a store lacks, then after 1.5 s the privacy notice (first launch) or the
// loading page (returning player). A store with "Langauge" but no coins gets the coins and goes
// straight to the loading page; stored values are never overwritten.
TEST(LoadingPageTest, StartWritesWhatTheStoreLacksAndChoosesThePath) {
  const LaunchCase cases[] = {
      {"first launch", false, false, false},
      {"language but no coins", true, false, true},
      {"coins but no language", false, true, false},
      {"returning player", true, true, true},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    SaveStore& s = p.e->store();
    if (c.hasLangauge) s.SetInt(keys::Langauge, 6);
    if (c.hasCoins) {
      s.SetInt(keys::totalCoins, 37);
      s.SetInt(keys::DayMode, 0);
    }
    p.e->time().SetTimeScale(0);  // left over from a paused level: the page runs at 1
    ASSERT_TRUE(p.Load());
    p.e.Frames(1);
    EXPECT_EQ(p.e->time().timeScale(), 1.0f);
    EXPECT_EQ(s.GetInt(keys::totalCoins), c.hasCoins ? 37 : 1000);
    EXPECT_EQ(s.GetInt(keys::DayMode), c.hasCoins ? 0 : 1);
    EXPECT_EQ(s.GetInt(keys::Langauge), c.hasLangauge ? 6 : 1);
    p.e.Seconds(1.45);
    EXPECT_TRUE(p.Active("CompanyLogo"));
    EXPECT_FALSE(p.Active("PRIVACY"));
    EXPECT_FALSE(p.Active("LoadingPages"));
    p.e.Seconds(0.1);
    EXPECT_EQ(p.Active("PRIVACY"), !c.returning);
    EXPECT_EQ(p.Active("LoadingPages"), c.returning);
    // The logo goes only on the first launch's path; a returning player's page covers it.
    EXPECT_EQ(p.Active("CompanyLogo"), c.returning);
    EXPECT_FALSE(s.HasKey(keys::TipsCount1) && !c.returning) << "no tip before the loading page";
  }
}

// The privacy notice waits for its button however long it stays; Run2 opens the language screen
// with a click; neither shows the bar nor the tip.
TEST(LoadingPageTest, ThePrivacyNoticeAndTheLanguageScreenWaitForTheirButtons) {
  Page p;
  ASSERT_TRUE(p.Load());
  p.e.Seconds(60);
  EXPECT_TRUE(p.Active("PRIVACY"));
  EXPECT_FALSE(p.Active("LANGUAGE"));
  EXPECT_FALSE(p.bank->source()->isPlaying());
  p.page->Run2();
  EXPECT_FALSE(p.Active("PRIVACY"));
  EXPECT_TRUE(p.Active("LANGUAGE"));
  EXPECT_TRUE(p.bank->source()->isPlaying()) << "the click";
  p.e.Seconds(60);
  EXPECT_TRUE(p.Active("LANGUAGE"));
  EXPECT_FALSE(p.Active("LoadingPages"));
  EXPECT_FALSE(p.Active("Tip"));
  EXPECT_EQ(p.Fill(), 0.0f);
  EXPECT_FALSE(p.e->store().HasKey(keys::TipsCount1));
  EXPECT_EQ(p.page->TipsTxt->text, "scene text");
}

struct StepCase {
  double afterRun;  // seconds of game time
  float fill;
  bool blurtitle;
  float titleX;       // < -999: not moved yet
  bool tipScaledUp;
};

// After "Run": the bar's four steps, the blurred title going at 2 s, the title sliding in from
// 1.3 s to 1.8 s, the tip panel growing in from 2.5 s; all in game time.
TEST(LoadingPageTest, TheLoadingPageRunsItsStepsInGameTime) {
  const StepCase cases[] = {
      {0.25, 0.0f, true, -1000, false}, {0.35, 0.3f, true, -1000, false}, {0.65, 0.3f, true, -1000, false},
      {0.75, 0.5f, true, -1000, false}, {1.05, 0.5f, true, -1000, false}, {1.15, 0.7f, true, -1000, false},
      {1.45, 0.7f, true, -999, false},  {1.55, 1.0f, true, -999, false},  {1.95, 1.0f, true, 0, false},
      {2.05, 1.0f, false, 0, false},    {3.5, 1.0f, false, 0, true},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.afterRun << " s after Run");
    Page p;
    p.e->store().SetInt(keys::Langauge, 1);
    ASSERT_TRUE(p.Load());
    p.e.Frames(1);
    p.page->CancelInvoke();
    p.page->Run();
    EXPECT_FALSE(p.Active("LANGUAGE"));
    EXPECT_TRUE(p.Active("LoadingPages"));
    EXPECT_TRUE(p.Active("BGsound"));
    EXPECT_TRUE(p.Active("Tip"));
    EXPECT_TRUE(p.Active("Ring"));
    p.e.Seconds(c.afterRun);
    EXPECT_FLOAT_EQ(p.Fill(), c.fill);
    EXPECT_EQ(p.Active("Blurtitle"), c.blurtitle);
    const Vec3 title = p.page->TitleName->transform.localPosition;
    if (c.titleX < -999) EXPECT_EQ(title.x, -1000.0f);
    else if (c.titleX < -998) EXPECT_TRUE(title.x > -1000 && title.x < 0) << title.x;
    else EXPECT_NEAR(title.x, 0.0f, 1e-3f);
    EXPECT_EQ(title.y, 40.0f) << "only x moves";
    const Vec3 scale = p.page->Tip->transform.localScale;
    if (c.tipScaledUp) EXPECT_NEAR(scale.x, 0.86f, 1e-4f);
    else EXPECT_EQ(scale.x, 0.0f);
  }
}

// "Run3" loads the garage eight seconds after "Run": a returning player gets there 9.5 s after
// the scene started. Without a garage registered the request fails, named, and the page stays.
TEST(LoadingPageTest, TheGarageLoadsEightSecondsAfterTheLoadingPageOpens) {
  for (const bool garage : {true, false}) {
    SCOPED_TRACE(garage ? "with a garage" : "without a garage");
    Page p;
    if (garage) p.e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine&) {});
    p.e->store().SetInt(keys::Langauge, 1);
    p.e->store().SetInt(keys::totalCoins, 1);
    ASSERT_TRUE(p.Load());
    p.e.Seconds(9.45);
    EXPECT_EQ(p.e->activeSceneName(), "Page");
    EXPECT_FALSE(p.Logged("no scene named"));
    p.e.Seconds(0.1);
    EXPECT_EQ(p.e->activeSceneName(), garage ? std::string(SceneNames::Upgrade) : std::string("Page"));
    EXPECT_EQ(p.Logged("no scene named 'Upgrade'"), !garage);
  }
}

// Each loading page shows the next tip: 1 on the first launch, wrapping from 15 to 1.
TEST(LoadingPageTest, EveryLoadingPageShowsTheNextTip) {
  Page p;
  ASSERT_TRUE(p.Load());
  p.e.Frames(1);
  std::vector<int> shown;
  for (int visit = 0; visit < 17; ++visit) {
    p.page->Run();
    shown.push_back(p.e->store().GetInt(keys::TipsCount1));
    EXPECT_EQ(p.page->TipsTxt->text, TipText(shown.back(), 1));
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}));
}

struct TipCase {
  int storedLanguage;
  int num;
  int shownLanguage;  // 0: the text is left as it was
};

// Tips(Num): the tip in the stored language; a tip number outside 1-15 leaves the text, a stored
// language outside 1-14 shows Vietnamese (15) and never reads past the table.
TEST(LoadingPageTest, TipsShowsTheTipInTheStoredLanguage) {
  const TipCase cases[] = {
      {1, 1, 1},   {2, 3, 2},   {10, 15, 10}, {14, 7, 14}, {15, 2, 15}, {0, 4, 15},
      {16, 4, 15}, {-3, 4, 15}, {1, 0, 0},    {1, 16, 0},  {2, -1, 0},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Langauge " << c.storedLanguage << ", tip " << c.num);
    Page p;
    p.e->store().SetInt(keys::Langauge, c.storedLanguage);
    ASSERT_TRUE(p.Load());
    p.page->Tips(c.num);
    EXPECT_EQ(p.page->TipsTxt->text, c.shownLanguage ? std::string(TipText(c.num, c.shownLanguage)) : "scene text");
  }
}

// The privacy notice's links open the configured pages, and only web pages: anything else is
// refused with a warning and nothing is started; a link with no page opens nothing.
TEST(LoadingPageTest, TheLinksOpenOnlyWebPages) {
  std::vector<std::string> opened;
  SetUrlOpenerForTests([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
    bool warns;
  };
  const Case cases[] = {{"https://stuntway.example/privacy", true, false},
                        {"http://stuntway.example/terms?v=2", true, false},
                        {"", false, false},  // none configured: nothing to open
                        {"file:///etc/passwd", false, true},
                        {"javascript:alert(1)", false, true},
                        {"--help", false, true},
                        {"https://stuntway.example/a b", false, true}};
  for (const Case& c : cases) {
    for (const bool terms : {false, true}) {
      SCOPED_TRACE(testing::Message() << (terms ? "terms " : "privacy ") << c.url);
      opened.clear();
      Page p;
      ASSERT_TRUE(p.Load());
      (terms ? p.page->termsUrl : p.page->privacyPolicyUrl) = c.url;
      terms ? p.page->TermsConditions() : p.page->PrivacyPolicy();
      EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
      EXPECT_EQ(p.Logged("page was not opened"), c.warns);
      EXPECT_TRUE(p.Active("CompanyLogo")) << "the notice stays as it was";
    }
  }
  SetUrlOpenerForTests({});
}

// A scene without a sound bank (or with fields left empty) still runs the whole flow.
TEST(LoadingPageTest, EmptyFieldsAndNoSoundBankAreSkipped) {
  test::TestEngine e;
  e->RegisterScene("Bare", [](Engine& en) { en.CreateObject("LoadingPage")->AddComponent<LoadingPage>(); });
  ASSERT_TRUE(e->LoadSceneNow("Bare"));
  auto* page = e->FindObjectOfType<LoadingPage>();
  ASSERT_TRUE(page);
  e.Seconds(1.6);
  page->Run2();
  page->Run();
  page->Tips(3);
  e.Seconds(9);
  EXPECT_EQ(e->store().GetInt(keys::TipsCount1), 1);
}

}  // namespace
}  // namespace sw
