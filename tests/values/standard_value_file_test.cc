/*
 * Checks how fixed-size records on disk become doubles, and how failures become DesignFault
 * values. The fixture tests write small files into a scratch directory, load them through Load and
 * read them back by record number. The table-driven test at the end prepares a new directory for
 * each case and takes the fault from Load or, if loading succeeds, from Read. Both stages are then
 * compared with the same kind of report text.
 */
#include "values/standard_value_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;
using testing::WriteValueFile;

class StandardValueFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File(const char* name) const {
    return scratch.path() / name;
  }
  // The file at `name`, which the test expects to load.
  StandardValueFile Load(const char* name, std::size_t recordBytes) const {
    auto loaded = StandardValueFile::Load(File(name), recordBytes);
    // An EXPECT does not stop the test, so after a fault this names the file and the std::get
    // below throws std::bad_variant_access.
    EXPECT_TRUE(std::holds_alternative<StandardValueFile>(loaded)) << name;
    return std::get<StandardValueFile>(std::move(loaded));
  }
  // GoogleTest builds a new fixture object for each test, so names such as R.DAT can be reused
  // without seeing another test's files.
  ScratchDirectory scratch;
};

// Throws std::bad_variant_access if the read gave a fault.
double ValueOf(const std::variant<double, DesignFault>& read) {
  return std::get<double>(read);
}

TEST_F(StandardValueFileTest, ReadsEachRecordFromItsOwnOffset) {
  WriteValueFile(File("R.DAT"), {10, 20, 30, 40}, 8);
  // Bytes 8 to 11 of a capacitor record are noise that a wrong offset would
  // read as part of a value.
  WriteValueFile(File("C.DAT"), {1e-12, 2e-12, 3e-12, 4e-12}, 12, 0xA5);
  const auto resistors = Load("R.DAT", 8);
  const auto capacitors = Load("C.DAT", 12);
  EXPECT_EQ(resistors.recordCount(), 4);
  EXPECT_EQ(capacitors.recordCount(), 4);
  // Records count from 1, so record 3 starts at byte 2 x 8 = 16 here and at byte 2 x 12 = 24 in
  // the capacitor file.
  EXPECT_EQ(ValueOf(resistors.Read(3)), 30);
  EXPECT_EQ(ValueOf(capacitors.Read(3)), 3e-12);
  // Reading 4, then 1, then 3 again would expose a result that depends on where the previous read
  // ended.
  EXPECT_EQ(ValueOf(capacitors.Read(4)), 4e-12);
  EXPECT_EQ(ValueOf(capacitors.Read(1)), 1e-12);
  EXPECT_EQ(ValueOf(capacitors.Read(3)), 3e-12);
}

TEST_F(StandardValueFileTest, KeepsWhatItReadAtOpen) {
  WriteValueFile(File("R.DAT"), {10, 20}, 8);
  const auto file = Load("R.DAT", 8);
  // The new content differs in both count and values, so going back to the disk would show as 3
  // records or as 98.
  WriteValueFile(File("R.DAT"), {99, 98, 97}, 8);
  std::filesystem::remove(File("R.DAT"));
  EXPECT_EQ(file.recordCount(), 2);
  EXPECT_EQ(ValueOf(file.Read(2)), 20);
}

struct FailureCase {
  const char* title;
  std::function<void(const std::filesystem::path& directory)> prepare;
  const char* openedName;
  std::size_t recordBytes;
  // Used only when the load succeeds.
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
       // The name exists but is no regular file, which must not be reported as a missing one.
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
       // Two records take 24 bytes and 11 more make 35, one short of the 36 that three need. The
       // value bytes of record 3 are all there, yet the record must count as absent.
       bytes.resize(bytes.size() + 11, 0);
       WriteBytes(directory / "CAPTRARY.DAT", bytes);
     },
     "CAPTRARY.DAT", 12, 3,
     "Input past end of file in module KELVANOR at address CAPTRARY.DAT "
     "record 3"},
    {"larger than any series",
     [](const auto& directory) {
       const auto path = directory / "5RESARY.DAT";
       WriteBytes(path, {});
       // resize_file needs an existing file, hence the empty write before it. It extends the file
       // with zeros, so the test never builds that content in memory.
       std::filesystem::resize_file(path, kLargestValueFileBytes + 8);
     },
     "5RESARY.DAT", 8, 1,
     "Out of memory in module KELVANOR at address 5RESARY.DAT"},
};

TEST(StandardValueFileFailureTest, GivesTheFaultOfTheFatalReport) {
  for (const FailureCase& failure : kFailureCases) {
    SCOPED_TRACE(failure.title);
    ScratchDirectory local;
    // A subdirectory lets a case remove the whole data directory while the scratch directory stays
    // in place.
    const auto directory = local.path() / "data";
    std::filesystem::create_directory(directory);
    failure.prepare(directory);
    auto loaded = StandardValueFile::Load(directory / failure.openedName,
                                          failure.recordBytes);
    std::optional<DesignFault> fault;
    if (auto* error = std::get_if<DesignFault>(&loaded)) {
      fault = *error;
    } else {
      auto read =
          std::get<StandardValueFile>(loaded).Read(failure.recordNumber);
      // Leaves the whole test on failure, so the cases after this one do not run.
      ASSERT_TRUE(std::holds_alternative<DesignFault>(read));
      fault = std::get<DesignFault>(read);
    }
    // The fault supplies only the message and the place, which is a file name with or without a
    // record number; the words between them are added here.
    EXPECT_EQ(fault->message + " in module KELVANOR at address " + fault->place,
              failure.report);
  }
}

}  // namespace
}  // namespace kelvanor
