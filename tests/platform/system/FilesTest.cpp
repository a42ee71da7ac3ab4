/*
 * Exercises EnsurePrivateFolder and WriteFileReplacing against real folders, links and permission
 * bits. Each test works in a scratch folder that the fixture creates before it and removes after
 * it. Results are judged by looking at the file system afterwards and by searching the error text
 * for the reason of a refusal.
 */
#include "platform/system/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

namespace sw {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "stuntway-files-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so root can only be taken from name after this
    // call.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root = name;
  }
  void TearDown() override { fs::remove_all(root); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root;
};

TEST_F(FilesTest, MadeFoldersAreOursAlone) {
  std::string error;
  const fs::path folder = root / "a" / "b" / "stuntway";
  ASSERT_TRUE(EnsurePrivateFolder(folder.string(), error)) << error;
  // The two parents are checked as well as the last folder: each level that had to be created gets
  // mode 0700.
  for (const fs::path& p : {root / "a", root / "a" / "b", folder}) {
    struct stat st {};
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  EXPECT_TRUE(EnsurePrivateFolder(folder.string(), error)) << error;  // again: already there
}

TEST_F(FilesTest, FoldersOthersCouldPlantFilesInAreRefused) {
  struct Case {
    const char* name;
    // Builds the folder, link or file and returns its path. It runs inside the loop, so each
    // obstacle is set up just before its check. The group-writable case uses chmod because the
    // mode given at creation is cut by the umask.
    std::function<fs::path()> make;
    const char* reason;
  } cases[] = {
      {"world-writable", [&] { fs::create_directory(root / "w"); fs::permissions(root / "w", fs::perms::all); return root / "w"; },
       "other users can write into it"},
      {"group-writable", [&] { fs::create_directory(root / "g"); ::chmod((root / "g").c_str(), 0770); return root / "g"; },
       "other users can write into it"},
      {"a link to a folder", [&] { fs::create_directory(root / "real"); fs::create_directory_symlink(root / "real", root / "l"); return root / "l"; },
       "it is a link"},
      {"a file", [&] { std::ofstream(root / "f") << "x"; return root / "f"; }, "not a folder"},
      {"relative", [] { return fs::path("stuntway"); }, "not an absolute path"},
  };
  for (const Case& c : cases) {
    // New for each case, so a reason left from the previous one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(c.make().string(), error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  if (::geteuid() == 0) {  // only root can give a folder away
    fs::create_directory(root / "theirs");
    ASSERT_EQ(::chown((root / "theirs").c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder((root / "theirs").string(), error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
  }
}

// The link itself has to be replaced by a regular file. Opening the target for writing would
// follow the link and overwrite victim.txt instead.
TEST_F(FilesTest, ReplacingAFileNeverWritesThroughALink) {
  const fs::path victim = root / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path target = root / "settings.ini";
  fs::create_symlink(victim, target);
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(target.string(), "width = 800\n", error)) << error;
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
  EXPECT_EQ(Read(target), "width = 800\n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing else is left beside it.
  int entries = 0;
  // Adds 1 for each name other than victim.txt, so the expected 1 is settings.ini alone.
  for (const auto& e : fs::directory_iterator(root)) entries += e.path().filename() != "victim.txt";
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  std::string error;
  EXPECT_FALSE(WriteFileReplacing((root / "missing" / "x.png").string(), "data", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  fs::create_directory(root / "dir");
  // Makes the folder non-empty, so nothing can simply take its place.
  std::ofstream(root / "dir" / "keep") << "k";
  // A folder where the file goes: the rename fails and the temporary file goes again.
  EXPECT_FALSE(WriteFileReplacing((root / "dir").string(), "data", error));
  int entries = 0;
  // Looks only at the top level of root, where "keep" does not count; a regular file here would be
  // a leftover.
  for (const auto& e : fs::directory_iterator(root)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 0);
}

}  // namespace
}  // namespace sw
