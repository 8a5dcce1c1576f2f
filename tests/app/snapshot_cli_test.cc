/*
 * Drives the program with scripted keys and checks what a run leaves behind: pictures, a
 * transcript, the first line of stderr and the exit status. The tests put their input into the
 * fixture's scratch directory, call Run and then read the results back. Run redirects into the
 * same two files each time, so a test that runs the program repeatedly has to read stderr or
 * stdout before its next run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

using SnapshotCliTest = ProgramFixture;

// The title screen, then the main menu on which the keys run out.
TEST_F(SnapshotCliTest, WritesAPictureOfEachScreenTheKeysLeadTo) {
  const fs::path keys = directory / "keys";
  // The temporary stream closes at the end of the statement, so the script is on disk before the
  // program starts. Its single newline is one press of Enter.
  std::ofstream(keys) << "\n";
  const fs::path pictures = directory / "pictures";
  EXPECT_EQ(
      Run("--keys " + keys.string() + " --snapshots " + pictures.string()), 3);
  EXPECT_TRUE(fs::exists(pictures / "001-text.png"));
  EXPECT_TRUE(fs::exists(pictures / "002-text.png"));
  // Two screens, two pictures: running out of keys, which ends the run with status 3, must not add
  // a third.
  EXPECT_FALSE(fs::exists(pictures / "003-text.png"));
}

// The title screen, then the main menu on which the keys run out.
TEST_F(SnapshotCliTest, WritesATranscriptOfEachScreenTheKeysLeadTo) {
  const fs::path keys = directory / "keys";
  std::ofstream(keys) << "\n";
  const fs::path transcript = directory / "transcript.txt";
  EXPECT_EQ(
      Run("--keys " + keys.string() + " --transcript " + transcript.string()),
      3);
  std::ifstream file(transcript);
  std::vector<std::string> headings;
  for (std::string line; std::getline(file, line);) {
    // A '|' as the third character marks a row of the screen's text; what remains are the
    // headings. The size test comes first so that short lines are not indexed.
    const bool screenRow = line.size() > 2 && line[2] == '|';
    if (!screenRow) headings.push_back(line);
  }
  // The keys listed are those that led to the screen: none for the first, Enter for the second.
  EXPECT_EQ(headings, (std::vector<std::string>{
                          "=== screen 1", "keys \"\"", "bells 0",
                          "text screen, cursor 25,55 shown", "=== screen 2",
                          "keys \"{Enter}\"", "bells 0",
                          "text screen, cursor 17,46 shown"}));
}

TEST_F(SnapshotCliTest, PicturesAndTranscriptsNeedAKeyScript) {
  // The element type is std::string, not auto, because the concatenations below would not compile
  // on two plain C strings.
  for (const std::string option : {"--snapshots", "--transcript"}) {
    EXPECT_EQ(Run("--terminal " + option + " " + directory.string()), 2);
    std::ifstream stderrFile(directory / "stderr");
    std::string message;
    std::getline(stderrFile, message);
    EXPECT_EQ(message, "kelvanor: " + option + " needs --keys");
  }
}

// A picture that cannot be written is a failure of the run, not of its
// command line: status 1, and the reason.
TEST_F(SnapshotCliTest, APictureThatCannotBeWrittenEndsTheRunWithStatus1) {
  const fs::path keys = directory / "keys";
  std::ofstream(keys) << "\n";
  const fs::path plainFile = directory / "plain-file";
  // A plain file as the parent makes creating the directory below it fail.
  std::ofstream(plainFile) << "";
  const fs::path blocked = directory / "blocked";
  // A directory that already bears the first picture's name blocks writing that picture.
  fs::create_directories(blocked / "001-text.png");
  // A picture left read-only is refused, also for root, and kept.
  const fs::path kept = directory / "kept";
  fs::create_directories(kept);
  std::ofstream(kept / "001-text.png") << "old";
  fs::permissions(kept / "001-text.png", fs::perms::owner_read);
  const struct {
    fs::path pictures;
    std::string message;
  } cases[] = {
      {plainFile / "pictures", "kelvanor: cannot make the directory " +
                                   (plainFile / "pictures").string() +
                                   ": Not a directory"},
      {blocked, "kelvanor: cannot write " +
                    (blocked / "001-text.png").string() + ": Is a directory"},
      {kept, "kelvanor: cannot write " + (kept / "001-text.png").string() +
                 ": Permission denied"},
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
  // Read after the runs: the refused write must not have truncated the old picture either.
  std::ifstream keptFile(kept / "001-text.png");
  std::string keptText;
  std::getline(keptFile, keptText);
  EXPECT_EQ(keptText, "old");
  // --help says so: --snapshots among the causes of status 1.
  ASSERT_EQ(Run("--help"), 0);
  const std::string help = Stdout();
  // Searching from npos finds nothing, so a missing heading or entry leaves `two` at npos. The
  // assertion on it therefore covers all three searches before substr is called.
  const std::size_t one = help.find("\n  1 ", help.find("Exit status:"));
  const std::size_t two = help.find("\n  2 ", one);
  ASSERT_NE(two, std::string::npos) << help;
  EXPECT_NE(help.substr(one, two - one).find("--snapshots"), std::string::npos)
      << help.substr(one, two - one);
}

}  // namespace
}  // namespace kelvanor::testing
