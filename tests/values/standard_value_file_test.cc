#include "values/standard_value_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using testing::Dialogue;
using testing::ScratchDirectory;
using testing::WriteBytes;
using testing::WriteValueFile;

class StandardValueFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const char* name) const {
    return scratch.path() / name;
  }
  ScratchDirectory scratch;
  Dialogue dialogue;
};

TEST_F(StandardValueFileTest, ReadsEachRecordFromItsOwnOffset) {
  WriteValueFile(File("R.DAT"), {10, 20, 30, 40}, 8);
  // Bytes 8 to 11 of a capacitor record are noise that a wrong offset would
  // read as part of a value.
  WriteValueFile(File("C.DAT"), {1e-12, 2e-12, 3e-12, 4e-12}, 12, 0xA5);
  dialogue.Run([&] {
    const auto resistors = StandardValueFile::Open(File("R.DAT"), 8);
    const auto capacitors = StandardValueFile::Open(File("C.DAT"), 12);
    EXPECT_EQ(resistors.recordCount(), 4);
    EXPECT_EQ(capacitors.recordCount(), 4);
    EXPECT_EQ(resistors.Read(3), 30);
    EXPECT_EQ(capacitors.Read(3), 3e-12);
    EXPECT_EQ(capacitors.Read(4), 4e-12);
    EXPECT_EQ(capacitors.Read(1), 1e-12);
    EXPECT_EQ(capacitors.Read(3), 3e-12);
  });
}

TEST_F(StandardValueFileTest, KeepsWhatItReadAtOpen) {
  WriteValueFile(File("R.DAT"), {10, 20}, 8);
  dialogue.Run([&] {
    const auto file = StandardValueFile::Open(File("R.DAT"), 8);
    WriteValueFile(File("R.DAT"), {99, 98, 97}, 8);
    std::filesystem::remove(File("R.DAT"));
    EXPECT_EQ(file.recordCount(), 2);
    EXPECT_EQ(file.Read(2), 20);
  });
}

struct FailureCase {
  const char* title;
  std::function<void(const std::filesystem::path& directory)> prepare;
  const char* openedName;
  std::size_t recordBytes;
  std::int64_t recordNumber;
  const char* report;
};

const FailureCase kFailureCases[] = {
    {"missing directory",
     [](const auto& directory) { std::filesystem::remove(directory); },
     "5RESARY.DAT", 8, 1,
     "Path not found in module KELVANOR at address 5RESARY.DAT"},
    {"missing file", [](const auto&) {}, "CAPTRARY.DAT", 12, 1,
     "File not found in module KELVANOR at address CAPTRARY.DAT"},
    {"directory in place of the file",
     [](const auto& directory) {
       std::filesystem::create_directory(directory / "1RESARY.DAT");
     },
     "1RESARY.DAT", 8, 1,
     "Path/File access error in module KELVANOR at address 1RESARY.DAT"},
    {"record 0",
     [](const auto& directory) {
       WriteValueFile(directory / "1RESARY.DAT", {1, 2}, 8);
     },
     "1RESARY.DAT", 8, 0,
     "Bad record number in module KELVANOR at address 1RESARY.DAT record 0"},
    {"negative record",
     [](const auto& directory) {
       WriteValueFile(directory / "1RESARY.DAT", {1, 2}, 8);
     },
     "1RESARY.DAT", 8, -3,
     "Bad record number in module KELVANOR at address 1RESARY.DAT record -3"},
    {"empty file",
     [](const auto& directory) { WriteBytes(directory / "CAPTRARY.DAT", {}); },
     "CAPTRARY.DAT", 12, 1,
     "Input past end of file in module KELVANOR at address CAPTRARY.DAT "
     "record 1"},
    {"record beyond a partial last record",
     [](const auto& directory) {
       auto bytes = testing::RecordBytes({1e-12, 2e-12}, 12);
       bytes.resize(bytes.size() + 11, 0);
       WriteBytes(directory / "CAPTRARY.DAT", bytes);
     },
     "CAPTRARY.DAT", 12, 3,
     "Input past end of file in module KELVANOR at address CAPTRARY.DAT "
     "record 3"},
};

TEST(StandardValueFileFailureTest, EndsTheProgramWithTheFatalReport) {
  for (const FailureCase& failure : kFailureCases) {
    SCOPED_TRACE(failure.title);
    ScratchDirectory local;
    const auto directory = local.path() / "data";
    std::filesystem::create_directory(directory);
    failure.prepare(directory);
    Dialogue run;
    run.keys.Check([&](const ScreenModel& screen) {
      const std::string report = failure.report;
      EXPECT_EQ(
          run.Text(screen.cursorRow() - 1, 1, static_cast<int>(report.size())),
          report);
      EXPECT_EQ(run.Text(screen.cursorRow(), 1, 31),
                "Hit any key to return to system");
    });
    run.keys.Type("x");
    const int status = run.Run([&] {
      const auto file = StandardValueFile::Open(directory / failure.openedName,
                                                failure.recordBytes);
      file.Read(failure.recordNumber);
    });
    EXPECT_EQ(status, kExitFatalError);
    EXPECT_EQ(run.endMessage, std::string("kelvanor: ") + failure.report);
    EXPECT_EQ(run.keys.keysRead(), 1);
  }
}

}  // namespace
}  // namespace kelvanor
