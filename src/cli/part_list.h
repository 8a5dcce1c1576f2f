#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/design_report.h"

namespace kelvanor {

// One part of a designed circuit as every output lists it.
struct PartLine {
  std::string name;  // "R1" to "R5", "C1" to "C3"
  double idealValue = 0;
  double chosenValue = 0;
  std::string_view unit;  // "ohm" or "F"
  bool operator==(const PartLine&) const = default;
};

// The results panel's text for the part's chosen value, in UTF-8: " 1.8 KΩ".
// Computed on demand, since each output wants one text of the two and a
// batch writes hundreds of thousands of parts.
std::string ShownText(const PartLine& part);

// The shown texts of the values already met: a batch's parts come from the
// few thousand values of the series files, and a text costs more than the
// rest of a part's JSON, so each is made once.
class ShownTextMemo {
 public:
  // ShownText(part), made once for each kind and value; the reference holds
  // until the next call.
  const std::string& Of(const PartLine& part);

 private:
  std::unordered_map<double, std::string> resistors_;
  std::unordered_map<double, std::string> capacitors_;
};

// The part's chosen value as parts are sold: "1.8 kΩ", "120 nF".
std::string SoldText(const PartLine& part);

// Every part of the report's circuit, R1 onward, then C1 onward, with the
// values of its fit.
std::vector<PartLine> PartLines(const DesignReport& report);

// Every part of a cascade, R1 onward (each section's shaping resistors,
// then its feedback resistor), then C1 onward, as PartNames names them.
std::vector<PartLine> CascadePartLines(const CascadeParts& ideal,
                                       const CascadeParts& chosen);

// A section's kind as the JSON and the CSV name it: "first_order_highpass",
// "sallen_key_highpass", "first_order_lowpass", "sallen_key_lowpass".
std::string_view SectionKindKey(SectionKind kind);

// A text of code page 437, as the screens hold it, in UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace kelvanor
