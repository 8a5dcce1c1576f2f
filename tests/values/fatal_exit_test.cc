/*
 * Runs the built program as a child process in a scratch installation and checks its exit status
 * and what it writes to stderr. Each fatal case first arranges the data directory, leaving files
 * out or damaging them, then plays the same keys and expects one exact report. The last test
 * installs good files and expects the run to end only because the keys run out.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "console/program_end.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

constexpr int kTimedOut = 124;  // the exit status of timeout(1)

// An installation in a scratch directory: the program in bin/ and, as the
// case prepares it, its data in share/kelvanor/.
class InstalledProgram {
 public:
  // Takes the program from KELVANOR_BUILD_DIR, or from the current directory when that is not set.
  // copy_file throws if there is no program to copy.
  InstalledProgram() {
    const char* buildDirectory = std::getenv("KELVANOR_BUILD_DIR");
    fs::create_directories(root_.path() / "bin");
    fs::copy_file(
        fs::path(buildDirectory ? buildDirectory : ".") / "bin" / "kelvanor",
        Program());
  }

  fs::path DataDirectory() const { return root_.path() / "share" / "kelvanor"; }
  void CreateDataDirectory() const { fs::create_directories(DataDirectory()); }
  void Ship(const char* name) const {
    CreateDataDirectory();
    fs::copy_file(testing::ShippedDataDirectory() / name,
                  DataDirectory() / name);
  }

  // Runs the program on `keys` (a line break is Enter); returns its exit
  // status and leaves what it wrote to stderr in `errors`. Run by root, it
  // runs as the user nobody, for whom file modes hold.
  int Run(const std::string& keys) {
    const fs::path script = root_.path() / "keys.txt";
    const fs::path errorFile = root_.path() / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // program opens them.
    std::ofstream(script) << keys;
    const std::string asUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                       : "";
    // The user nobody has to enter the scratch directory to reach the program and the keys. It
    // needs no write access, because the shell opens the stderr file before setpriv changes the
    // user.
    fs::permissions(root_.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec |
                                      fs::perms::others_read |
                                      fs::perms::others_exec);
    // timeout stands outermost, so a program that keeps waiting ends after 30 seconds with status
    // kTimedOut instead of hanging the test. No data path is passed; the program has to find
    // share/kelvanor itself.
    const std::string command =
        "timeout 30 " + asUser + "'" + Program().string() + "' --keys '" +
        script.string() + "' >/dev/null 2>'" + errorFile.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream file(errorFile);
    errors.assign(std::istreambuf_iterator<char>(file),
                  std::istreambuf_iterator<char>());
    // A command that did not exit normally gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string errors;

 private:
  fs::path Program() const { return root_.path() / "bin" / "kelvanor"; }
  ScratchDirectory root_;
};

// Title, first order at 1000 Hz and 5 %, then one key for the report.
constexpr const char* kFirstOrderPass = "\n1\n1000\n5\nx";

// The report is held without the "kelvanor: " prefix and the line break, which the test adds.
struct FatalCase {
  const char* title;
  std::function<void(const InstalledProgram&)> prepare;
  const char* keys;
  const char* report;
};

const FatalCase kFatalCases[] = {
    {"no data directory", [](const auto&) {}, kFirstOrderPass,
     "Path not found in module KELVANOR at address 5RESARY.DAT"},
    {"empty data directory",
     [](const auto& program) { program.CreateDataDirectory(); },
     kFirstOrderPass,
     "File not found in module KELVANOR at address 5RESARY.DAT"},
    {"resistor series above the target",
     [](const auto& program) {
       // Both values lie above the resistance searched for, so the search stops at record 1 and
       // has no lower neighbour: that would be record 0.
       program.CreateDataDirectory();
       testing::WriteValueFile(program.DataDirectory() / "5RESARY.DAT",
                               {2000, 3000}, 8);
     },
     kFirstOrderPass,
     "Bad record number in module KELVANOR at address 5RESARY.DAT record 0"},
    {"data directory that cannot be read",
     [](const auto& program) {
       // Both files are present, which leaves the directory's mode as the only cause of failure.
       program.Ship("5RESARY.DAT");
       program.Ship("CAPTRARY.DAT");
       fs::permissions(program.DataDirectory(), fs::perms::none);
     },
     kFirstOrderPass,
     "Permission denied in module KELVANOR at address 5RESARY.DAT"},
    {"truncated capacitor file",
     [](const auto& program) {
       // The resistor file is good, so the run gets as far as the capacitors.
       program.Ship("5RESARY.DAT");
       auto bytes = testing::RecordBytes({1e-12}, 12);
       // One record of 12 bytes grows to 20, so record 2 has only 8 of its 12 bytes and reading it
       // meets the end of the file.
       bytes.resize(20, 0);
       testing::WriteBytes(program.DataDirectory() / "CAPTRARY.DAT", bytes);
     },
     kFirstOrderPass,
     "Input past end of file in module KELVANOR at address CAPTRARY.DAT "
     "record 2"},
};

TEST(FatalExitTest, FileFailuresEndTheProgramWithTheReport) {
  for (const FatalCase& fatal : kFatalCases) {
    SCOPED_TRACE(fatal.title);
    InstalledProgram program;
    fatal.prepare(program);
    EXPECT_EQ(program.Run(fatal.keys), kExitFatalError);
    EXPECT_EQ(program.errors, std::string("kelvanor: ") + fatal.report + "\n");
  }
}

TEST(FatalExitTest, ShippedFilesCarryAPassBackToTheMainMenu) {
  InstalledProgram program;
  for (const char* name : {"5RESARY.DAT", "CAPTRARY.DAT"}) program.Ship(name);
  const int status = program.Run("\n1\n1000\n5\n");
  // Tells a program that hangs apart from one that ends with a wrong status.
  EXPECT_NE(status, kTimedOut);
  EXPECT_EQ(status, kExitEndOfInput) << program.errors;
  EXPECT_EQ(program.errors, "kelvanor: the keyboard input has ended\n");
}

}  // namespace
}  // namespace kelvanor
