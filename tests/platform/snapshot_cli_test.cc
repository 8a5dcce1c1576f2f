/*
 * Runs the built kelvanor program through the shell and checks its exit status, the pictures it
 * writes and the first line of its error output. The fixture locates the program by the
 * environment variable KELVANOR_BUILD_DIR and gives each test a fresh directory, removed
 * afterwards. Run replaces the file "stderr" there on each call, so a test must read it before
 * running the program again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

class SnapshotCliTest : public ::testing::Test {
 protected:
  // The directory carries the test's name, so tests run in parallel do not share files. It is
  // cleared first, since an interrupted run may have left some behind.
  SnapshotCliTest()
      : directory(
            fs::path(::testing::TempDir()) /
            ("kelvanor-cli-" + std::string(::testing::UnitTest::GetInstance()
                                               ->current_test_info()
                                               ->name()))) {
    const char* buildDirectory = std::getenv("KELVANOR_BUILD_DIR");
    // A fatal assertion cannot be used in a constructor, so the code goes on, and the path below
    // must cope with a null pointer.
    EXPECT_NE(buildDirectory, nullptr) << "run the tests through ctest";
    program =
        fs::path(buildDirectory ? buildDirectory : "") / "bin" / "kelvanor";
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~SnapshotCliTest() override { fs::remove_all(directory); }

  int Run(const std::string& arguments) const {
    const std::string command = program.string() + " " + arguments +
                                " >/dev/null 2>" +
                                (directory / "stderr").string();
    const int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path directory;
  fs::path program;
};

// The title screen, then the main menu on which the keys run out.
TEST_F(SnapshotCliTest, WritesAPictureOfEachScreenTheKeysLeadTo) {
  const fs::path keys = directory / "keys";
  // One Enter leads from the first screen to the second, where the input ends; hence two pictures
  // and status 3, not 0.
  std::ofstream(keys) << "\n";
  const fs::path pictures = directory / "pictures";
  EXPECT_EQ(
      Run("--keys " + keys.string() + " --snapshots " + pictures.string()), 3);
  EXPECT_TRUE(fs::exists(pictures / "001-text.png"));
  EXPECT_TRUE(fs::exists(pictures / "002-text.png"));
  EXPECT_FALSE(fs::exists(pictures / "003-text.png"));
}

TEST_F(SnapshotCliTest, PicturesNeedAKeyScript) {
  // Status 2 marks a fault in the command line itself.
  EXPECT_EQ(Run("--terminal --snapshots " + directory.string()), 2);
  std::ifstream stderrFile(directory / "stderr");
  std::string message;
  std::getline(stderrFile, message);
  EXPECT_EQ(message, "kelvanor: --snapshots needs --keys");
}

// A picture that cannot be written is a failure of the run, not of its
// command line: status 1, and the reason.
TEST_F(SnapshotCliTest, APictureThatCannotBeWrittenEndsTheRunWithStatus1) {
  const fs::path keys = directory / "keys";
  std::ofstream(keys) << "\n";
  const fs::path plainFile = directory / "plain-file";
  // A plain file cannot have a directory made inside it.
  std::ofstream(plainFile) << "";
  const fs::path blocked = directory / "blocked";
  // A directory already bearing the first picture's name keeps the file from being opened. Both
  // obstacles work even for a user whom file permissions would not stop.
  fs::create_directories(blocked / "001-text.png");
  const struct {
    fs::path pictures;
    std::string message;
  } cases[] = {
      {plainFile / "pictures", "kelvanor: cannot make the directory " +
                                   (plainFile / "pictures").string() +
                                   ": Not a directory"},
      {blocked, "kelvanor: cannot write " +
                    (blocked / "001-text.png").string() + ": Is a directory"},
  };
  for (const auto& fault : cases) {
    EXPECT_EQ(Run("--keys " + keys.string() + " --snapshots " +
                  fault.pictures.string()),
              1);
    std::ifstream stderrFile(directory / "stderr");
    std::string message;
    std::getline(stderrFile, message);
    EXPECT_EQ(message, fault.message);
  }
}

}  // namespace
}  // namespace kelvanor::testing
