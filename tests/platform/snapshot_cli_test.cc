#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_fixture.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

using SnapshotCliTest = ProgramFixture;

// The title screen, then the main menu on which the keys run out.
TEST_F(SnapshotCliTest, WritesAPictureOfEachScreenTheKeysLeadTo) {
  const fs::path keys = directory / "keys";
  std::ofstream(keys) << "\n";
  const fs::path pictures = directory / "pictures";
  EXPECT_EQ(
      Run("--keys " + keys.string() + " --snapshots " + pictures.string()), 3);
  EXPECT_TRUE(fs::exists(pictures / "001-text.png"));
  EXPECT_TRUE(fs::exists(pictures / "002-text.png"));
  EXPECT_FALSE(fs::exists(pictures / "003-text.png"));
}

TEST_F(SnapshotCliTest, PicturesNeedAKeyScript) {
  EXPECT_EQ(Run("--terminal --snapshots " + directory.string()), 2);
  std::ifstream stderrFile(directory / "stderr");
  std::string message;
  std::getline(stderrFile, message);
  EXPECT_EQ(message, "kelvanor: --snapshots needs --keys");
}

}  // namespace
}  // namespace kelvanor::testing
