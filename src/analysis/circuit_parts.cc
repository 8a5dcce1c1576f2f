/*
 * Maps the circuits of order 1 to 3 onto a flat part index and onto the general list of sections.
 * The order decides which array slots count, and an index leads to a value or a name, from which
 * CheckParts builds its faults. Any other order gives zero counts and empty lists instead of an
 * error, so only CheckParts reports it.
 */
#include "analysis/circuit_parts.h"

#include <cmath>
#include <string>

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
      // R2 and R5 (indexes 1 and 4) are left out as feedback resistors; with c1 = 5 the list reads
      // R1, R3, R4, C1, C2, C3.
      return {{0, 2, 3, c1, c1 + 1, c1 + 2}, 6};
    default:
      return {};
  }
}

double PartValue(const CircuitParts& parts, int index) {
  // The index must lie in 0 to 7, as nothing checks it here; 6 reads capacitorsFarads[1], which
  // PartName calls C2.
  return index < kFirstCapacitorIndex
             ? parts.resistorsOhms[index]
             : parts.capacitorsFarads[index - kFirstCapacitorIndex];
}

std::string PartName(int index) {
  return index < kFirstCapacitorIndex
             ? "R" + std::to_string(index + 1)
             : "C" + std::to_string(index - kFirstCapacitorIndex + 1);
}

namespace {

std::optional<AnalysisFault> CheckPart(std::string_view which, int index,
                                       double value) {
  return CheckPartValue(which, PartName(index), value,
                        index < kFirstCapacitorIndex ? "ohms" : "F");
}

}  // namespace

std::optional<AnalysisFault> CheckParts(const CircuitParts& parts,
                                        std::string_view which) {
  // Has to come first: with another order both loops below would run zero times and report no
  // fault.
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

CascadeParts CascadeOf(const CircuitParts& parts) {
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  const auto firstOrder = [](double rr, double cc, double feedback) {
    return SectionParts{
        SectionKind::kFirstOrderHighPass, {rr, 0}, {cc, 0}, feedback};
  };
  // Takes the capacitors before the resistors, the reverse of SectionParts; every argument is a
  // double, so a swapped pair would still compile.
  const auto sallenKey = [](double ca, double cb, double rf, double rg,
                            double feedback) {
    return SectionParts{
        SectionKind::kSallenKeyHighPass, {rf, rg}, {ca, cb}, feedback};
  };
  switch (parts.order) {
    case 1:
      return {firstOrder(r[0], c[0], r[1])};
    case 2:
      return {sallenKey(c[0], c[1], r[0], r[1], r[2])};
    case 3:
      return {firstOrder(r[0], c[0], r[1]),
              sallenKey(c[1], c[2], r[2], r[3], r[4])};
    default:
      return {};
  }
}

}  // namespace kelvanor
