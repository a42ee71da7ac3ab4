/*
 * Checks a URL and hands it to the desktop's browser launcher. OpenUrl first runs IsOpenableUrl,
 * then calls the test opener if one is set, and otherwise goes to Launch, which starts xdg-open
 * and leaves the child to ReapInBackground. The test opener is the one piece of shared state, and
 * a mutex guards it. Failures go through Fail, so the message is optional for the caller.
 */
#include "platform/system/Url.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace sw {

namespace {

// Guards testOpener, which one thread may replace while another opens a URL.
std::mutex openerMutex;
std::function<bool(std::string_view)> testOpener;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// RFC 3986: unreserved, reserved and '%'. Everything else must arrive percent-encoded.
bool IsUrlChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the zero that ends its string, so a zero byte has to be ruled out
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// The result is always false, so a caller can set the message and return in one statement.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string Describe(unsigned char c) {
  if (c == ' ') return "a space";
  if (c < 0x20 || c == 0x7F) {
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("control character 0x") + kHex[c >> 4] + kHex[c & 0xF];
  }
  if (c >= 0x80) return "a non-ASCII byte";
  return std::string("'") + static_cast<char>(c) + "'";
}

void ReapInBackground(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt the wait before the child has ended, so EINTR means wait again.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: reap now if it is already done; at worst one zombie remains, which
    // beats blocking the game until the browser closes.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
}

bool Launch(const std::string& url, std::string* error) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  // Signals the game ignores or blocks would otherwise stay ignored in the browser.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;  // Ctrl-C in the game's terminal should not close the browser
#endif
  posix_spawnattr_setflags(&attr, flags);

  char program[] = "xdg-open";
  // argv needs writable characters, so the URL is copied; it stays one argument, and no shell
  // splits or expands it.
  std::string arg = url;
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number instead of setting errno. Zero means
  // that the process started, not that a page was opened.
  const int rc = posix_spawnp(&pid, program, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  if (rc == ENOENT) {
    return Fail(error, "cannot open " + url + ": xdg-open was not found (install xdg-utils)");
  }
  if (rc != 0) {
    return Fail(error, "cannot open " + url + ": starting xdg-open failed: " + std::strerror(rc));
  }
  ReapInBackground(pid);
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
  // This test comes first because front() on an empty view is undefined.
  if (url.empty()) return Fail(why, "the URL is empty");
  if (url.front() == '-') return Fail(why, "a URL may not begin with '-'");
  if (url.size() > kMaxUrlLength) return Fail(why, "the URL is longer than " + std::to_string(kMaxUrlLength));
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return Fail(why, "only http:// and https:// URLs are opened");
  }
  // The unsigned type keeps bytes from 0x80 up positive, as the comparisons in IsUrlChar and
  // Describe expect.
  for (unsigned char c : url) {
    if (!IsUrlChar(c)) return Fail(why, "the URL contains " + Describe(c) + " (percent-encode it)");
  }
  if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') {
    return Fail(why, "the URL has no host");
  }
  return true;
}

bool OpenUrl(std::string_view url, std::string* error) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) return Fail(error, "refused to open URL: " + why);
  std::function<bool(std::string_view)> opener;
  {
    std::lock_guard<std::mutex> lock(openerMutex);
    // The opener is copied under the lock and called after its release, so it may itself call
    // SetUrlOpenerForTests without a deadlock.
    opener = testOpener;
  }
  if (opener) {
    if (opener(url)) return true;
    return Fail(error, "cannot open " + std::string(url) + ": the URL opener failed");
  }
  return Launch(std::string(url), error);
}

void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener) {
  std::lock_guard<std::mutex> lock(openerMutex);
  testOpener = std::move(opener);
}

}  // namespace sw
