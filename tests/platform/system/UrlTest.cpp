// Opening URLs: untrusted text must never become a command or an option, and the real launcher
// is exercised against a stand-in xdg-open so no browser starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/system/Url.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class UrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUrlOpenerForTests([this](std::string_view url) {
      opened.emplace_back(url);
      return openerResult;
    });
  }
  void TearDown() override { SetUrlOpenerForTests({}); }

  std::vector<std::string> opened;
  bool openerResult = true;
};

TEST_F(UrlTest, RefusesAnythingButPlainHttpUrls) {
  using namespace std::string_view_literals;
  const std::string_view refused[] = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.com/",
      "mailto:someone@example.com",
      "-x",
      "--help",
      "http:/example.com",
      "http://",
      "https:///path-without-host",
      "https://example.com/a b",
      "https://example.com/\nhttps://other.example",
      "https://example.com/\t",
      "https://example.com/\0rest"sv,
      "https://example.com/\x7f",
      "https://example.com/\"quoted\"",
      "https://example.com/<script>",
      "https://example.com/back\\slash",
      "https://example.com/`cmd`",
      "https://example.com/caf\xc3\xa9",
      " https://example.com/",
  };
  for (auto url : refused) {
    std::string error;
    EXPECT_FALSE(OpenUrl(url, &error)) << url;
    EXPECT_FALSE(error.empty()) << url;
    EXPECT_FALSE(IsOpenableUrl(url)) << url;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(OpenUrl(std::string(kMaxUrlLength + 1, 'a').insert(0, "https://x/"), nullptr));
  EXPECT_FALSE(OpenUrl("file:///x", nullptr));  // a null error pointer is allowed
}

TEST_F(UrlTest, AcceptedUrlsReachTheOpenerUnchanged) {
  const std::vector<std::string> good = {
      "http://example.com",
      "https://example.com/games/stuntway?ref=menu&lang=de#top",
      "HTTPS://Example.COM/",
      "https://example.com/caf%C3%A9",
      "https://[::1]:8080/x",
      "https://example.com/a;b=$(touch%20x)'&c=!*+,",
  };
  for (const auto& url : good) {
    std::string error;
    EXPECT_TRUE(OpenUrl(url, &error)) << url << ": " << error;
  }
  EXPECT_EQ(opened, good);
}

TEST_F(UrlTest, OpenerFailureIsReported) {
  openerResult = false;
  std::string error;
  EXPECT_FALSE(OpenUrl("https://example.com/", &error));
  EXPECT_NE(error.find("https://example.com/"), std::string::npos) << error;
}

// Points this process's stdin and stdout at `file` while alive.
class StdioSwap {
 public:
  explicit StdioSwap(const fs::path& file) {
    std::fflush(stdout);
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    dup2(fd, STDIN_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdioSwap() {
    std::fflush(stdout);
    dup2(savedIn_, STDIN_FILENO);
    dup2(savedOut_, STDOUT_FILENO);
    close(savedIn_);
    close(savedOut_);
  }
  StdioSwap(const StdioSwap&) = delete;
  StdioSwap& operator=(const StdioSwap&) = delete;

 private:
  int savedIn_, savedOut_;
};

// Runs the real launcher with PATH pointing at a folder of our own.
class UrlLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUrlOpenerForTests({});
    std::string tmpl = (fs::temp_directory_path() / "sw-url-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    const char* path = std::getenv("PATH");
    if (path) oldPath = path;
    setenv("PATH", dir.c_str(), 1);  // nothing but this folder: no xdg-open to be found
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Found first on PATH, ahead of any real xdg-open; the tools it uses come after it.
  void WriteFakeXdgOpen() {
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    const fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1)\n"
                             "d=$(dirname \"$0\")\n"
                             "printf '%s\\n' \"$#\" \"$1\" \"$in\" \"$out\" > \"$d/args.tmp\"\n"
                             "mv \"$d/args.tmp\" \"$d/args\"\n";
    chmod(script.c_str(), 0755);
  }

  // Bounded wait for the stand-in to finish; not a timing assertion.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  }

  // Children of this process, zombies included; nullopt where /proc does not tell.
  static std::optional<int> ChildCount() {
    int count = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
      std::ifstream in(task.path() / "children");
      if (!in) return std::nullopt;
      int pid;
      while (in >> pid) ++count;
    }
    if (ec) return std::nullopt;
    return count;
  }

  fs::path dir;
  std::string oldPath;
};

TEST_F(UrlLauncherTest, MissingXdgOpenIsAClearFailure) {
  std::string error;
  EXPECT_FALSE(OpenUrl("https://example.com/", &error));
  EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}

TEST_F(UrlLauncherTest, PassesTheUrlAsOneArgumentWithoutAShellAndLeavesNoZombie) {
  WriteFakeXdgOpen();
  const std::string url = "https://example.com/a;b=$(touch%20pwned)&c='x'|";
  // '|' is refused; the rest are shell metacharacters that a URL may hold.
  EXPECT_FALSE(OpenUrl(url, nullptr));
  const std::string good = url.substr(0, url.size() - 1);
  std::string error;
  bool opened;
  {
    // Our own stdin and stdout may already be /dev/null; give them to a file so that an
    // inherited descriptor would show.
    const StdioSwap swap(dir / "parent-stdio");
    opened = OpenUrl(good, &error);
  }
  ASSERT_TRUE(opened) << error;

  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "args"); })) << "the stand-in xdg-open never ran";
  std::ifstream in(dir / "args");
  std::string argc, arg, stdinPath, stdoutPath;
  std::getline(in, argc);
  std::getline(in, arg);
  std::getline(in, stdinPath);
  std::getline(in, stdoutPath);
  EXPECT_EQ(argc, "1");
  EXPECT_EQ(arg, good);
  EXPECT_EQ(stdinPath, "/dev/null");   // cannot read the console's script
  EXPECT_EQ(stdoutPath, "/dev/null");  // cannot write into the JSON lines
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  if (!ChildCount()) GTEST_SKIP() << "/proc does not list children here";
  EXPECT_TRUE(WaitFor([] { return ChildCount().value_or(0) == 0; })) << "the finished child was not reaped";
}

}  // namespace
}  // namespace sw
