#include "cli/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;
using kelvanor::testing::ScratchDirectory;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int EntryCount(const fs::path& directory) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) {
    ++count;
  }
  return count;
}

TEST(OutputFilesTest, NothingChangesBeforeTheCommit) {
  ScratchDirectory scratch;
  const fs::path path = scratch.path() / "filter.cir";
  WriteText(path, "old");
  OutputFiles files;
  ASSERT_EQ(files.Stage(path, "new netlist\n"), std::nullopt);
  EXPECT_EQ(Contents(path), "old");
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_EQ(Contents(path), "new netlist\n");
  EXPECT_EQ(EntryCount(scratch.path()), 1);
}

TEST(OutputFilesTest, AFileThatCannotBeWrittenStopsEveryFile) {
  ScratchDirectory scratch;
  OutputFiles files;
  ASSERT_EQ(files.Stage(scratch.path() / "bom.csv", "a"), std::nullopt);
  const fs::path missing = scratch.path() / "no-such-directory" / "plot.svg";
  EXPECT_EQ(files.Stage(missing, "b"),
            "cannot write " + missing.string() + ": No such file or directory");
  EXPECT_EQ(files.Stage(scratch.path(), "c"),
            "cannot write " + scratch.path().string() + ": Is a directory");
}

TEST(OutputFilesTest, UncommittedFilesLeaveNothingBehind) {
  ScratchDirectory scratch;
  {
    OutputFiles files;
    ASSERT_EQ(files.Stage(scratch.path() / "bom.csv", "a"), std::nullopt);
  }
  EXPECT_EQ(EntryCount(scratch.path()), 0);
}

TEST(OutputFilesTest, ANewFileGetsThePermissionsTheUmaskAllows) {
  ScratchDirectory scratch;
  const fs::path path = scratch.path() / "parts.csv";
  const mode_t previous = ::umask(022);
  OutputFiles files;
  ASSERT_EQ(files.Stage(path, "x"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(OutputFilesTest, WritesThroughASymbolicLink) {
  ScratchDirectory scratch;
  const fs::path target = scratch.path() / "real.csv";
  const fs::path link = scratch.path() / "link.csv";
  WriteText(target, "old");
  fs::create_symlink(target, link);
  OutputFiles files;
  ASSERT_EQ(files.Stage(link, "new"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target), "new");
}

TEST(OutputFilesTest, WritesIntoADeviceWithoutReplacingIt) {
  OutputFiles files;
  ASSERT_EQ(files.Stage("/dev/null", "discarded"), std::nullopt);
  ASSERT_EQ(files.Commit(), std::nullopt);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace kelvanor
