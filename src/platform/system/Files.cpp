/*
 * Finds the user's home folder, prepares a folder for private files, and puts new contents in
 * place of a file in one step. The functions share no state, and the two that can fail return
 * false with a one-line message in `error`. WriteFileReplacing does not check the folder it writes
 * into, so a caller that needs a private one runs EnsurePrivateFolder first and writes after it
 * succeeds.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sw {

namespace {

std::string Why(int error) { return std::strerror(error); }

// mkdir -p with 0700 for what it makes; an existing component is left as it is.
bool MakeFolders(const std::string& folder, std::string& error) {
  std::string path;
  // For "/a/b" the passes give an empty path (skipped), "/a" and "/a/b"; `at` is then 5, past the
  // size of 4, and the loop ends.
  size_t at = 0;
  while (at <= folder.size()) {
    size_t slash = folder.find('/', at);
    if (slash == std::string::npos) slash = folder.size();
    path = folder.substr(0, slash);
    at = slash + 1;
    if (path.empty()) continue;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + path + ": " + Why(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string UserHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

bool EnsurePrivateFolder(const std::string& folder, std::string& error) {
  if (folder.empty() || folder[0] != '/') {
    error = "no folder to write into (\"" + folder + "\" is not an absolute path)";
    return false;
  }
  if (!MakeFolders(folder, error)) return false;
  struct stat st {};
  // lstat describes a link itself where stat would describe its target, which the link test below
  // depends on.
  if (::lstat(folder.c_str(), &st) != 0) {
    error = "cannot use the folder " + folder + ": " + Why(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    error = "refusing to write into " + folder + ": it is a link, not a folder";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "refusing to write into " + folder + ": it is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    error = "refusing to write into " + folder + ": it belongs to another user";
    return false;
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    error = "refusing to write into " + folder + ": other users can write into it";
    return false;
  }
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  // mkstemp creates exclusively (O_EXCL), mode 0600: never an existing file or a link.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + Why(errno);
    return false;
  }
  const std::string temp(name.data());
  int failure = 0;
  for (size_t done = 0; done < bytes.size() && !failure;) {
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next pass offers the
    // remaining 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = n < 0 ? errno : EIO;
    else done += static_cast<size_t>(n);
  }
  // Flushing before the rename keeps `path` from naming data that has not yet reached the disk.
  if (!failure && ::fsync(fd) != 0) failure = errno;
  // close runs even after a failure, so the descriptor is not leaked, and the first error is the
  // one reported.
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure) {
    ::unlink(temp.c_str());
    error = "cannot write " + path + ": " + Why(failure);
    return false;
  }
  return true;
}

}  // namespace sw
