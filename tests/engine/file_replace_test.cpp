// Whole-file writes: a file is replaced all at once or left as it was, never in a folder made
// on the way, and never when the target is not a regular file.
#include "engine/platform/file_replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bunstack_replace_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Everything in the folder besides `file`: a temporary file left behind would show here.
  std::size_t OthersBeside(const fs::path& file) const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path() == file ? 0 : 1;
    return n;
  }
  fs::path dir;
};

TEST_F(FileReplaceTest, ReplacesARegularFileWholeAndLeavesNothingBeside) {
  const fs::path file = dir / "a.png";
  std::string error;
  ASSERT_TRUE(engine::ReplaceFile(file, "first", error)) << error;
  ASSERT_TRUE(engine::ReplaceFile(file, "second, longer", error)) << error;
  EXPECT_EQ(Read(file), "second, longer");
  EXPECT_EQ(OthersBeside(file), 0u);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(FileReplaceTest, RefusesWhatIsNotAFileInAnExistingFolder) {
  fs::create_directories(dir / "folder");
  struct Case {
    fs::path file;
    const char* reason;
  } cases[] = {{dir / "missing" / "a.png", "there is no folder"},
               {dir / "folder", "is not a regular file"},
               {dir / "folder/", "names a folder"},
               {"/dev/full", "is not a regular file"},
               {"/dev/null", "is not a regular file"},
               {"/proc/version", "cannot create a file in /proc"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::ReplaceFile(c.file, "x", error)) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A write that runs out of room (here the file size limit, as a full disk would) keeps the old
// file and removes the partial one.
TEST_F(FileReplaceTest, AFailedWriteKeepsTheOldFile) {
  const fs::path file = dir / "kept.png";
  std::string error;
  ASSERT_TRUE(engine::ReplaceFile(file, "old picture", error)) << error;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = engine::ReplaceFile(file, std::string(100000, 'x'), error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Read(file), "old picture");
  EXPECT_EQ(OthersBeside(file), 0u);
}

}  // namespace
