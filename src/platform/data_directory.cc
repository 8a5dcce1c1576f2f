#include "platform/data_directory.h"

#include <system_error>

namespace kelvanor {
namespace {

// The directory above the bin directory that holds the running executable.
std::filesystem::path InstallationRoot() {
  std::error_code error;
  const auto executable =
      std::filesystem::read_symlink("/proc/self/exe", error);
  const auto binDirectory =
      error ? std::filesystem::current_path() : executable.parent_path();
  return binDirectory.parent_path();
}

}  // namespace

std::filesystem::path ProgramDataDirectory() {
  return InstallationRoot() / "share" / "kelvanor";
}

std::filesystem::path ProgramPluginDirectory() {
  return InstallationRoot() / KELVANOR_PLUGIN_SUBDIR;
}

}  // namespace kelvanor
