#include "values/rounding.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "shell/design_record.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

struct ToleranceFile {
  float tolerancePercent;
  std::string_view name;
};

constexpr std::array<ToleranceFile, 3> kToleranceFiles = {{
    {1, kOnePercentResistorFile},
    {5, kFivePercentResistorFile},
    {10, kTenPercentResistorFile},
}};

struct Neighbour {
  float value;
  std::int64_t recordNumber;
};

// The first record whose value, narrowed, lies above the target. Every record
// read moves the scan on, so it ends at the end of the file at the latest.
Neighbour UpperNeighbour(const StandardValueFile& file, float target) {
  float upperCandidate = 0;
  std::int64_t recordNumber = 1;
  std::int64_t lastRecordRead = 0;
  do {
    const double value = file.Read(recordNumber);
    if (target < value) upperCandidate = static_cast<float>(value);
    lastRecordRead = recordNumber;
    ++recordNumber;
  } while (upperCandidate <= target);
  return {upperCandidate, lastRecordRead};
}

std::array<float*, 5> IdealResistors(DesignRecord& record) {
  return {&record.idealR1, &record.idealR2, &record.idealR3, &record.idealR4,
          &record.idealR5};
}

std::array<float*, 5> ChosenResistors(DesignRecord& record) {
  return {&record.chosenR1, &record.chosenR2, &record.chosenR3,
          &record.chosenR4, &record.chosenR5};
}

}  // namespace

std::filesystem::path SelectResistorFile(float tolerancePercent) {
  for (const ToleranceFile& entry : kToleranceFiles) {
    if (tolerancePercent == entry.tolerancePercent) {
      return DataDirectory() / entry.name;
    }
  }
  return DataDirectory() / kOnePercentResistorFile;
}

float RoundToStandard(const StandardValueFile& file, float target) {
  const Neighbour upper = UpperNeighbour(file, target);
  const auto upperDifference =
      static_cast<float>(double{upper.value} - double{target});
  const std::int64_t lowerRecord = upper.recordNumber - 1;
  const auto lower = static_cast<float>(file.Read(lowerRecord));
  const auto lowerDifference =
      static_cast<float>(double{target} - double{lower});
  if (upperDifference < lowerDifference) return upper.value;
  // A damaged file can hold NaN or an infinity at the lower neighbour; when
  // the comparison falls to it, it must not become a part value. (The upper
  // neighbour is finite whenever it wins.)
  if (!std::isfinite(lower)) file.ReportRecordError("Overflow", lowerRecord);
  return lower;
}

void RoundResistors(const std::filesystem::path& path, std::size_t count) {
  if (PassAbandoned()) return;
  DesignRecord& record = Design();
  const auto ideal = IdealResistors(record);
  const auto chosen = ChosenResistors(record);
  StandardValueFile file = StandardValueFile::Open(path, kResistorRecordBytes);
  for (std::size_t k = 0; k < count && k < ideal.size(); ++k) {
    *chosen[k] = RoundToStandard(file, *ideal[k]);
  }
  file.Close();
}

void RoundCapacitor() {
  if (PassAbandoned()) return;
  DesignRecord& record = Design();
  StandardValueFile file = StandardValueFile::Open(
      DataDirectory() / kCapacitorFile, kCapacitorRecordBytes);
  record.chosenC = RoundToStandard(file, record.idealC);
  file.Close();
}

}  // namespace kelvanor
