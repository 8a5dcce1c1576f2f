#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvanor::testing {

// A path of the running test's own in the temporary directory: named after
// the test and this process, so that runs of the same suite at once (ctest
// -j, or several checkouts on one machine) never share it.
inline std::filesystem::path ScratchPath(std::string_view prefix) {
  const std::string test =
      ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return std::filesystem::path(::testing::TempDir()) /
         (std::string(prefix) + test + "-" + std::to_string(::getpid()));
}

}  // namespace kelvanor::testing
