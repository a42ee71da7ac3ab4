// The loading scene "Loading" as the game builds it: on a headless engine with the shipped content,
// and through the console and the program, headless, on a fixed clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "platform/scene/EngineFixture.h"
#include "platform/system/Url.h"
#include "platform/ui/ButtonFocus.h"
#include "scenes/Scenes.h"
#include "startup/LoadingPage.h"
#include "startup/SelectLangauge.h"
#include "startup/Tips.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

const GameContent& Content() {
  static const std::optional<GameContent> content = [] {
    std::string error;
    auto c = LoadGameContent(error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return *content;
}

// The scene on a headless engine, with a stand-in garage so the page has somewhere to go.
struct Loading {
  test::TestEngine e;
  bool loaded = false;

  explicit Loading(bool garage = true) {
    RegisterScenes(*e, Content());
    if (garage && !e->HasScene(SceneNames::Upgrade)) e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine&) {});
  }
  bool Load() {
    std::vector<std::string> errors;
    loaded = e->LoadSceneNow(SceneNames::Loading, &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    return loaded;
  }
  GameObject* Object(const std::string& name) const { return e.engine->FindIncludingInactive(name); }
  bool Active(const std::string& name) const {
    GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) const { return Object(name)->GetComponent<Text>()->text; }
  void Key(const char* key) {
    e->input().SetKey(key, true);
    e.Frames(1);
    e->input().SetKey(key, false);
    e.Frames(1);
  }
};

struct BindingCase {
  std::string button;
  const char* component;
  const char* operation;
  OpArg arg;
};

// Every button calls its operation; the language buttons show the languages' own names and pass
// their numbers; the page's fields and the screen's are filled.
TEST(LoadingScene, EveryButtonIsBoundAndEveryFieldFilled) {
  Loading l;
  ASSERT_TRUE(l.Load());
  std::vector<BindingCase> cases = {
      {"PrivacyPolicyBtn", "LoadingPage", "PrivacyPolicy", {}},
      {"TermsBtn", "LoadingPage", "TermsConditions", {}},
      {"PrivacyContinue", "LoadingPage", "Run2", {}},
      {"LanguageNext", "LoadingPage", "Run", {}},
  };
  for (int k = 1; k <= kLanguageCount; ++k) cases.push_back({"SelectBtn" + std::to_string(k), "SelectLangauge", "Select", k});
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.button);
    GameObject* go = l.Object(c.button);
    ASSERT_TRUE(go);
    auto* button = go->GetComponent<Button>();
    ASSERT_TRUE(button);
    ASSERT_EQ(button->onClick.size(), 1u);
    const Binding& b = button->onClick[0];
    EXPECT_EQ(b.component, c.component);
    ASSERT_TRUE(b.resolvedOp);
    EXPECT_EQ(b.resolvedOp->name, c.operation);
    EXPECT_EQ(b.resolvedArg, c.arg);
  }
  for (int k = 1; k <= kLanguageCount; ++k)
    EXPECT_EQ(l.TextOf("SelectBtn" + std::to_string(k) + "Label"), LanguageName(k)) << k;

  auto* page = l.e->FindObjectOfType<LoadingPage>();
  ASSERT_TRUE(page);
  for (GameObject* field : {page->CompanyLogo, page->PRIVACY, page->LANGUAGE, page->LoadingPages, page->FillBar,
                            page->BGsound, page->TitleName, page->Tip, page->Ring, page->Blurtitle})
    EXPECT_TRUE(field);
  EXPECT_TRUE(page->TipsTxt);
  EXPECT_TRUE(page->FillBar->GetComponent<Image>());
  EXPECT_EQ(page->privacyPolicyUrl, Content().settings.privacyPolicyUrl);
  EXPECT_EQ(page->termsUrl, Content().settings.termsUrl);
  auto* select = l.e->FindObjectOfType<SelectLangauge>();
  ASSERT_TRUE(select);
  for (GameObject* button : select->SelectBtn) EXPECT_TRUE(button);
  EXPECT_TRUE(select->Point && select->SelLangauge && select->NextLC);
  // A first launch shows the screen in English, the pointer on English.
  EXPECT_EQ(select->SelLangauge->text, "SELECT YOUR LANGAUGE");
  EXPECT_EQ(select->NextLC->text, "NEXT");
  EXPECT_EQ(select->Point->transform.position(), select->SelectBtn[0]->transform.position());
}

// The sound bank is made here, its clips over the first frames (the first frame waits for none),
// before any sound is asked for; it outlives the scene, and the page's music plays when it opens.
TEST(LoadingScene, TheSoundBankIsFilledOverTheFirstFramesAndKept) {
  Loading l;
  l.e->store().SetInt(keys::Langauge, 1);
  l.e->store().SetInt(keys::totalCoins, 1);
  ASSERT_TRUE(l.Load());
  l.e.Frames(1);
  SoundManager2* bank = SoundManager2::instance;
  ASSERT_TRUE(bank);
  l.e.Frames(12);
  for (const ClipRef* clip : {&bank->ButtonClick, &bank->Coin, &bank->Complete, &bank->Flash, &bank->Blast, &bank->Star,
                              &bank->TikCoin, &bank->Zup})
    EXPECT_TRUE(*clip);
  ASSERT_TRUE(bank->BG);
  EXPECT_FALSE(bank->BG->activeSelf()) << "the garage switches its music on";
  EXPECT_TRUE(bank->BG->GetComponent<AudioSource>()->clip);
  l.e.Seconds(1.6);
  auto* music = l.Object("BGsound")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isActiveAndEnabled());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, bank->BG->GetComponent<AudioSource>()->clip) << "one music clip, made once";
  l.e.Seconds(8);
  EXPECT_EQ(l.e->activeSceneName(), SceneNames::Upgrade);
  EXPECT_EQ(SoundManager2::instance, bank);
}

// Keys and a pad work both screens: Enter (or the pad's A) presses continue, the arrows (or the
// d-pad) move over the language buttons, and the tip after choosing Arabic is Arabic.
TEST(LoadingScene, KeysAndPadWorkThePrivacyNoticeAndTheLanguageScreen) {
  Loading l;
  ASSERT_TRUE(l.Load());
  l.e.Seconds(1.6);
  ASSERT_TRUE(l.Active("PRIVACY"));
  l.Key("return");
  EXPECT_TRUE(l.Active("LANGUAGE"));
  EXPECT_FALSE(l.Active("PRIVACY"));
  auto* focus = l.Object("LoadingCanvas")->GetComponent<ButtonFocus>();
  ASSERT_TRUE(focus);
  EXPECT_EQ(&focus->focused()->gameObject(), l.Object("LanguageNext"));
  l.Key("right");  // wraps from continue to the first language
  l.e->input().SetButton("Focus Right", true);
  l.e.Frames(1);
  l.e->input().SetButton("Focus Right", false);
  l.e.Frames(1);
  EXPECT_EQ(&focus->focused()->gameObject(), l.Object("SelectBtn2"));
  l.Key("enter");
  EXPECT_EQ(l.e->store().GetInt(keys::Langauge), 2);
  EXPECT_EQ(l.TextOf("SelLangauge"), "ختر لغتك");
  l.Key("left");
  l.Key("up");
  EXPECT_EQ(&focus->focused()->gameObject(), l.Object("LanguageNext"));
  l.e->input().SetButton("Submit", true);
  l.e.Frames(1);
  l.e->input().SetButton("Submit", false);
  EXPECT_TRUE(l.Active("LoadingPages"));
  EXPECT_EQ(l.TextOf("TipsTxt"), TipText(1, 2));
}

// ---- through the console and the program

// A text as a script's quoted string.
std::string Quoted(std::string_view text) {
  std::string q = "\"";
  for (const char c : text) {
    if (c == '\n') q += "\\n";
    else if (c == '"' || c == '\\') q += std::string("\\") + c;
    else q += c;
  }
  return q + "\"";
}

struct LaunchRun {
  int status = 0;
  std::vector<std::string> lines;
  std::string All() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  // The index of the first line holding `part`, or -1.
  int Find(const std::string& part) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

class LoadingConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("stuntway-loading-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A launch without --scene, headless, on the test's save and a fixed clock.
  LaunchRun Launch(const std::string& script) {
    fs::path file = dir / "run.script";
    std::ofstream(file) << script;
    std::string error;
    auto options = ParseCommandLine({"--headless", "--save", (dir / "save.db").string(), "--seed", "3", "--clock",
                                     "2024-05-17T14:03:09+02:00", "--script", file.string()},
                                    error);
    EXPECT_TRUE(options) << error;
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* out = open_memstream(&buf, &len);
    std::FILE* err = std::fopen("/dev/null", "w");
    LaunchRun r;
    r.status = RunGame(*options, out, err);
    std::fclose(out);
    std::fclose(err);
    std::istringstream s(std::string(buf, len));
    for (std::string line; std::getline(s, line);) r.lines.push_back(line);
    std::free(buf);
    return r;
  }

  fs::path dir;
};

// The first launch: the logo for 1.5 s, the defaults written before the notice shows, the notice
// and the language screen waiting for their buttons with no bar or tip, the Arabic choice and its
// tip. The second launch on the same save skips both and shows the next tip at 1.5 s.
TEST_F(LoadingConsole, FirstLaunchThenTheNextLaunchOnTheSameSave) {
  LaunchRun first = Launch(
      "expect scene Loading\n"
      "run 1.45\n"
      "expect active CompanyLogo true\nexpect active PRIVACY false\n"
      "expect store totalCoins 1000\nexpect store DayMode 1\nexpect store Langauge 1\n"
      "run 0.1\n"
      "expect active PRIVACY true\nexpect active CompanyLogo false\n"
      "run 60\n"
      "expect active PRIVACY true\nexpect active LANGUAGE false\nexpect active LoadingPages false\n"
      "press PrivacyContinue\n"
      "expect active LANGUAGE true\n"
      "run 60\n"
      "expect active LANGUAGE true\nexpect active LoadingPages false\nexpect active Tip false\n"
      "expect missing TipsCount1\n"
      "call SelectLangauge.Select 2\n"
      "expect store Langauge 2\n"
      "expect text SelLangauge \"ختر لغتك\"\nexpect text NextLC \"التالى\"\n"
      "press LanguageNext\n"
      "expect active LANGUAGE false\nexpect active LoadingPages true\nexpect active Tip true\n"
      "expect store TipsCount1 1\n"
      "expect text TipsTxt " + Quoted(TipText(1, 2)) + "\n");
  ASSERT_EQ(first.status, 0) << first.All();
  // Written before the notice showed: the store's lines come before the notice's check.
  EXPECT_LT(first.Find(R"("key":"Langauge","type":"int","value":1)"), first.Find(R"("line":9,"passed":true)"))
      << first.All();

  LaunchRun next = Launch(
      "run 1.45\n"
      "expect active CompanyLogo true\nexpect active LoadingPages false\n"
      "run 0.1\n"
      "expect active PRIVACY false\nexpect active LANGUAGE false\nexpect active LoadingPages true\n"
      "expect store TipsCount1 2\nexpect store Langauge 2\nexpect store totalCoins 1000\n"
      "expect text TipsTxt " + Quoted(TipText(2, 2)) + "\n"
      "run 7.9\n"
      "print scene\n"
      "run 0.1\n");
  ASSERT_EQ(next.status, 0) << next.All();
  // The garage is asked for 9.5 s after launch (8 s after the page): not registered yet here,
  // the request fails and names it; once it is, the scene changes.
  const int marker = next.Find(R"("what":"scene","value":"Loading")");
  ASSERT_GE(marker, 0) << next.All();
  const int asked = std::max(next.Find("no scene named 'Upgrade'"), next.Find(R"("event":"scene","name":"Upgrade")"));
  EXPECT_GT(asked, marker) << next.All();
}

// Every operation of the two components is reachable by name from the console.
TEST_F(LoadingConsole, EveryOperationIsReachableByName) {
  std::vector<std::string> opened;
  SetUrlOpenerForTests([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  LaunchRun r = Launch(
      "call LoadingPage.Run1\nexpect active PRIVACY true\n"
      "call LoadingPage.PrivacyPolicy\ncall LoadingPage.TermsConditions\n"
      "call LoadingPage.Run2\nexpect active LANGUAGE true\n"
      "call SelectLangauge.Select 2\nexpect store Langauge 2\n"
      "call SelectLangauge.Select 16\nexpect store Langauge 2\n"
      "call SelectLangauge.Select 1\n"
      "call LoadingPage.Run\nexpect active LoadingPages true\n"
      "call LoadingPage.Arrow\n"
      "call LoadingPage.OnBlast\nexpect active Blurtitle false\n"
      "call LoadingPage.Load\ncall LoadingPage.Load2\ncall LoadingPage.Load3\ncall LoadingPage.Load4\n"
      "call LoadingPage.Tips 7\n"
      "expect text TipsTxt " + Quoted(TipText(7, 1)) + "\n"
      "call LoadingPage.Run3\nframes 1\n");
  SetUrlOpenerForTests({});
  EXPECT_EQ(opened, (std::vector<std::string>{Content().settings.privacyPolicyUrl, Content().settings.termsUrl}));
  // Without a garage registered the last call reports the missing scene; with one it loads.
  const bool garage = r.Find(R"("event":"scene","name":"Upgrade")") >= 0;
  EXPECT_EQ(r.status, garage ? 0 : 1) << r.All();
  EXPECT_TRUE(garage || r.Find("no scene named 'Upgrade'") >= 0) << r.All();
  EXPECT_GE(r.Find(R"("line":22,"passed":true)"), 0) << "every call before the garage ran\n" << r.All();
}

// With no --scene the program starts on the loading scene, headless.
TEST(LoadingProgram, ALaunchWithoutASceneStartsOnTheLoadingScene) {
  const std::string save =
      (fs::temp_directory_path() / ("stuntway-loading-prog-" + std::to_string(::getpid()) + ".db")).string();
  const std::string cmd = std::string(STUNTWAY_BINARY) + " --headless --save " + save + " 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find(R"("event":"scene","name":"Loading")"), std::string::npos) << out;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
}

}  // namespace
}  // namespace sw
