#pragma once

#include <string>

namespace kelvanor {

inline constexpr const char* kAbandoned = "TRUE";

// The order of a filter: the number typed at the main menu.
enum class FilterOrder { kFirst = 1, kSecond = 2, kThird = 3 };

// The state of one design pass; the stages talk only through it.
struct DesignRecord {
  std::string menuSelection;
  std::string abandonFlag;
  float cutoffHz = 0;
  float tolerancePercent = 0;
  float idealR1 = 0, idealR2 = 0, idealR3 = 0, idealR4 = 0, idealR5 = 0;
  float idealC = 0;
  float chosenR1 = 0, chosenR2 = 0, chosenR3 = 0, chosenR4 = 0, chosenR5 = 0;
  float chosenC = 0;
};

// The program-wide design record.
DesignRecord& Design();

void ResetDesignRecord();

// The abandon test with which every stage after parameter entry begins.
bool PassAbandoned();

}  // namespace kelvanor
