#include "analysis/circuit_parts.h"

#include <cmath>
#include <string>

#include "analysis/engineering_text.h"

namespace kelvanor {

int ResistorCount(int order) {
  switch (order) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 5;
    default:
      return 0;
  }
}

int CapacitorCount(int order) { return order >= 1 && order <= 3 ? order : 0; }

ResponsePartList ResponseParts(int order) {
  constexpr int c1 = kFirstCapacitorIndex;
  switch (order) {
    case 1:
      return {{0, c1}, 2};
    case 2:
      return {{0, 1, c1, c1 + 1}, 4};
    case 3:
      return {{0, 2, 3, c1, c1 + 1, c1 + 2}, 6};
    default:
      return {};
  }
}

double PartValue(const CircuitParts& parts, int index) {
  return index < kFirstCapacitorIndex
             ? parts.resistorsOhms[index]
             : parts.capacitorsFarads[index - kFirstCapacitorIndex];
}

void SetPartValue(CircuitParts& parts, int index, double value) {
  if (index < kFirstCapacitorIndex) {
    parts.resistorsOhms[index] = value;
  } else {
    parts.capacitorsFarads[index - kFirstCapacitorIndex] = value;
  }
}

std::string PartName(int index) {
  return index < kFirstCapacitorIndex
             ? "R" + std::to_string(index + 1)
             : "C" + std::to_string(index - kFirstCapacitorIndex + 1);
}

namespace {

std::optional<AnalysisFault> CheckPart(std::string_view which, int index,
                                       double value) {
  const std::string_view unit = index < kFirstCapacitorIndex ? "ohms" : "F";
  std::string what;
  if (std::isnan(value)) {
    what = "is not a number";
  } else if (std::isinf(value)) {
    what = value > 0 ? "is infinite" : "is minus infinity";
  } else if (value == 0) {
    what = "is 0 " + std::string(unit);
  } else if (value < 0) {
    what =
        "is negative (" + ShortestText(value) + " " + std::string(unit) + ")";
  } else {
    return std::nullopt;
  }
  return AnalysisFault{std::string(which) + " " + PartName(index) + " " + what};
}

}  // namespace

std::optional<AnalysisFault> CheckParts(const CircuitParts& parts,
                                        std::string_view which) {
  if (ResistorCount(parts.order) == 0) {
    return AnalysisFault{"the order " + std::to_string(parts.order) +
                         " is not 1, 2 or 3"};
  }
  for (int i = 0; i < ResistorCount(parts.order); ++i) {
    if (auto fault = CheckPart(which, i, parts.resistorsOhms[i])) return fault;
  }
  for (int i = 0; i < CapacitorCount(parts.order); ++i) {
    const int index = kFirstCapacitorIndex + i;
    if (auto fault = CheckPart(which, index, PartValue(parts, index))) {
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace kelvanor
