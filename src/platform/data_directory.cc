#include "platform/data_directory.h"

#include <system_error>

namespace kelvanor {

std::filesystem::path ProgramDataDirectory() {
  std::error_code error;
  const auto executable =
      std::filesystem::read_symlink("/proc/self/exe", error);
  const auto binDirectory =
      error ? std::filesystem::current_path() : executable.parent_path();
  return binDirectory.parent_path() / "share" / "kelvanor";
}

}  // namespace kelvanor
