#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvanor::testing {

// Runs the built program (bin/kelvanor of the build that ctest runs) with a
// scratch directory of its own for each test. The directory's name is made
// unique, so that suites of several build trees can run at once.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() : directory(UniqueDirectory()) {
    const char* buildDirectory = std::getenv("KELVANOR_BUILD_DIR");
    EXPECT_NE(buildDirectory, nullptr) << "run the tests through ctest";
    program = std::filesystem::path(buildDirectory ? buildDirectory : "") /
              "bin" / "kelvanor";
  }
  ~ProgramFixture() override { std::filesystem::remove_all(directory); }

  // Runs the program with `arguments` (shell words); returns its exit
  // status, or -1 when it did not exit. Its output goes to the files that
  // Stdout() and Stderr() read.
  int Run(const std::string& arguments) const {
    const std::string command = program.string() + " " + arguments + " >" +
                                (directory / "stdout").string() + " 2>" +
                                (directory / "stderr").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Stdout() const { return Contents(directory / "stdout"); }
  std::string Stderr() const { return Contents(directory / "stderr"); }

  std::filesystem::path directory;
  std::filesystem::path program;

 private:
  static std::filesystem::path UniqueDirectory() {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) /
         ("kelvanor-cli-" +
          std::string(
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "-XXXXXX"))
            .string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    return pattern;
  }

  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
  }
};

}  // namespace kelvanor::testing
