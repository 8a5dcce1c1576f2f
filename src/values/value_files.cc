#include "values/value_files.h"

#include <utility>

namespace kelvanor {
namespace {

std::filesystem::path& DirectoryStore() {
  static std::filesystem::path directory = ".";
  return directory;
}

}  // namespace

void SetDataDirectory(std::filesystem::path directory) {
  DirectoryStore() = std::move(directory);
}

const std::filesystem::path& DataDirectory() { return DirectoryStore(); }

}  // namespace kelvanor
