// Opening a web page (store page, help, credits) in the user's browser.
//
// The URL may come from content or saved data, so it is treated as untrusted: only http(s) URLs
// made of the characters a URL may hold unescaped are accepted (no spaces, quotes, control or
// non-ASCII bytes: percent-encode those), and the browser is started through xdg-open with an
// argument vector, never through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sw {

inline constexpr size_t kMaxUrlLength = 8192;

// True when OpenUrl would hand `url` on; otherwise `why` (if given) says what is wrong with it.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

// Starts `xdg-open url` and returns without waiting for the browser; the child is reaped in the
// background, so none is left as a zombie. Its standard input and output are /dev/null, so it
// can neither eat console input nor write into the JSON lines on stdout. False with `error` (if
// given) for a refused URL, a missing xdg-open, or a failed start.
bool OpenUrl(std::string_view url, std::string* error);

// While set, OpenUrl calls `opener` with each accepted URL instead of starting a process, and
// returns what it returns. An empty function restores the real launcher.
void SetUrlOpenerForTests(std::function<bool(std::string_view)> opener);

}  // namespace sw
