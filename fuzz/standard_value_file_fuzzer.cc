// Arbitrary file bytes and an arbitrary target through the standard-value
// file and the nearest-value search: the search must end with a value of
// the file or with the console's fatal report, never crash or hang.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/program_end.h"
#include "console/text_console.h"
#include "values/rounding.h"
#include "values/standard_value_file.h"

namespace {

const std::filesystem::path& FuzzFilePath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kelvanor-fuzz-" + std::to_string(getpid()) + ".DAT");
  return path;
}

bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The result must be one of the file's values, narrowed.
bool IsAValueOfTheFile(const kelvanor::StandardValueFile& file, float value) {
  for (std::int64_t n = 1; n <= file.recordCount(); ++n) {
    if (SameFloat(static_cast<float>(file.Read(n)), value)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 5) return 0;
  float target;
  std::memcpy(&target, data, sizeof target);
  const std::size_t recordBytes = (data[4] & 1) ? 12 : 8;
  {
    std::ofstream out(FuzzFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 5),
              static_cast<std::streamsize>(size - 5));
  }
  try {
    auto file = kelvanor::StandardValueFile::Open(FuzzFilePath(), recordBytes);
    const float chosen = kelvanor::RoundToStandard(file, target);
    if (!IsAValueOfTheFile(file, chosen)) std::abort();
    file.Close();
  } catch (const kelvanor::ProgramEnd& end) {
    if (end.exitStatus != kelvanor::kExitFatalError) std::abort();
  }
  return 0;
}
