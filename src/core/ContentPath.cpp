/*
 * Resolves a content file at run time from the running binary's location, with a folder fixed at
 * compile time as the fallback.
 */
#include "core/ContentPath.h"

#include <filesystem>

#ifndef STUNTWAY_CONTENT_DIR
#define STUNTWAY_CONTENT_DIR "content"
#endif

namespace sw {

std::string ContentPath(std::string_view file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path() / ".." / "share" / "stuntway" / "content" / file;
    // Tested per file, so one missing from the installed folder falls back alone.
    if (fs::exists(installed, ec)) return installed.lexically_normal().string();
  }
  return std::string(STUNTWAY_CONTENT_DIR) + "/" + std::string(file);
}

}  // namespace sw
