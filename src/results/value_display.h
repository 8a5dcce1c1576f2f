#pragma once

#include <string>
#include <string_view>

namespace kelvanor {

enum class ValueKind { kResistance, kCapacitance, kFrequency };

// What one value row of a results panel shows.
struct DisplayValue {
  float shownNumber = 0;
  // "K", "M", "pf", "uf", "farads", "Hz", "KHz", "MHz" or empty.
  std::string_view unitText;
  bool ohmSign = false;
  bool operator==(const DisplayValue&) const = default;
};

// Scales a value in ohms, farads or hertz to the engineering unit it is
// shown in.
DisplayValue ScaleForDisplay(ValueKind kind, float value);

// The number, one blank, the unit text and the ohm sign (code page 437).
std::string ValueRowText(const DisplayValue& value);

// Where a value row stands on the graphics grid: the label, then the value.
inline constexpr int kLabelColumn = 3;
inline constexpr int kValueColumn = 12;

}  // namespace kelvanor
