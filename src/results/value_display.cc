#include "results/value_display.h"

#include <array>
#include <limits>
#include <span>

#include "results/number_format.h"

namespace kelvanor {
namespace {

constexpr char kOhmSign = '\xEA';

// The thousandth and millionth are held in single precision, so they are a
// little off their decimals (0.001f is slightly above one thousandth); the
// powers of ten above one are exact.
constexpr double kThousandth = 0.001f;
constexpr double kMillionth = 0.000001f;
constexpr double kPico = 1e12;
constexpr double kMicro = 1e6;
constexpr double kUnscaled = 1;
constexpr float kEverything = std::numeric_limits<float>::infinity();

// One row of a kind's scale: it holds for values below `limit`, or at it
// when `limitIncluded`. The first row that holds decides.
struct ScaleRow {
  float limit;
  bool limitIncluded;
  double factor;
  std::string_view unitText;
};

constexpr std::array<ScaleRow, 4> kResistanceScale = {{
    {999, false, kUnscaled, ""},
    {999999, true, kThousandth, "K"},
    {22100000, false, kMillionth, "M"},
    {kEverything, true, kUnscaled, ""},
}};

constexpr std::array<ScaleRow, 3> kCapacitanceScale = {{
    {9.1e-9f, true, kPico, "pf"},
    {0.01f, true, kMicro, "uf"},
    {kEverything, true, kUnscaled, "farads"},
}};

constexpr std::array<ScaleRow, 3> kFrequencyScale = {{
    {1000, false, kUnscaled, "Hz"},
    {1000000, false, kThousandth, "KHz"},
    {kEverything, true, kMillionth, "MHz"},
}};

std::span<const ScaleRow> ScaleOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::kResistance:
      return kResistanceScale;
    case ValueKind::kCapacitance:
      return kCapacitanceScale;
    case ValueKind::kFrequency:
      break;
  }
  return kFrequencyScale;
}

bool RowHolds(const ScaleRow& row, float value) {
  return row.limitIncluded ? value <= row.limit : value < row.limit;
}

}  // namespace

DisplayValue ScaleForDisplay(ValueKind kind, float value) {
  const std::span<const ScaleRow> scale = ScaleOf(kind);
  const ScaleRow* row = &scale.back();
  for (const ScaleRow& candidate : scale) {
    if (RowHolds(candidate, value)) {
      row = &candidate;
      break;
    }
  }
  // A float times one of the factors fits a double exactly, so the shown
  // number is the exact product rounded once to single precision.
  const float shown =
      static_cast<float>(static_cast<double>(value) * row->factor);
  return {shown, row->unitText, kind == ValueKind::kResistance};
}

std::string ValueRowText(const DisplayValue& value) {
  std::string text = FormatNumber(value.shownNumber) + " ";
  text += value.unitText;
  if (value.ohmSign) text += kOhmSign;
  return text;
}

}  // namespace kelvanor
