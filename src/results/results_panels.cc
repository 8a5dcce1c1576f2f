#include "results/results_panels.h"

#include <array>
#include <span>
#include <string_view>

#include "console/text_console.h"
#include "results/value_display.h"
#include "schematic/graphics.h"

namespace kelvanor {
namespace {

constexpr int kPanelColour = 14;
constexpr int kTitleRow = 1;
constexpr int kLabelColumn = 3;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;

enum class RowContent { kResistor, kCapacitor, kCutoff, kText };

// One row of a results panel: a labelled value from the design record, or a
// fixed text at its own column.
struct PanelRow {
  int row;
  std::string_view label;
  RowContent content;
  float DesignRecord::*resistor;
  int textColumn;
  std::string_view text;
};

struct ResultsPanel {
  std::string_view title;
  std::span<const PanelRow> rows;
  std::string_view prompt;
};

constexpr PanelRow Resistor(int row, std::string_view label,
                            float DesignRecord::*field) {
  return {row, label, RowContent::kResistor, field, 0, {}};
}
constexpr PanelRow Capacitor(int row, std::string_view label) {
  return {row, label, RowContent::kCapacitor, nullptr, 0, {}};
}
constexpr PanelRow Cutoff(int row) {
  return {row, "Cut Off", RowContent::kCutoff, nullptr, 0, {}};
}
// The op-amp type starts one column right of the values, under their first
// digit rather than their sign position.
constexpr PanelRow OpAmp(int row, std::string_view label) {
  return {row, label, RowContent::kText, nullptr, 13, "NE531N"};
}
constexpr PanelRow Supply(int row) {
  return {row, "Vcc/ee", RowContent::kText, nullptr, 12, "+-5 to 22 Vdc"};
}

constexpr std::array kFirstOrderRows = {
    Resistor(19, "R1", &DesignRecord::chosenR1),
    Resistor(20, "R2", &DesignRecord::chosenR2),
    Capacitor(21, "C1"),
    OpAmp(22, "IC1"),
    Cutoff(23),
    Supply(24),
};

constexpr std::array kSecondOrderRows = {
    Resistor(19, "R1", &DesignRecord::chosenR1),
    Resistor(20, "R2", &DesignRecord::chosenR2),
    Resistor(21, "R3", &DesignRecord::chosenR3),
    Capacitor(22, "C1"),
    Capacitor(23, "C2"),
    OpAmp(24, "IC1"),
    Cutoff(25),
    Supply(26),
};

constexpr std::array kThirdOrderRows = {
    Resistor(17, "R1", &DesignRecord::chosenR1),
    Resistor(18, "R2", &DesignRecord::chosenR2),
    Resistor(19, "R3", &DesignRecord::chosenR3),
    Resistor(20, "R4", &DesignRecord::chosenR4),
    Resistor(21, "R5", &DesignRecord::chosenR5),
    Capacitor(22, "C1"),
    Capacitor(23, "C2"),
    Capacitor(24, "C3"),
    OpAmp(25, "IC1,2"),
    Cutoff(26),
    Supply(27),
};

constexpr std::string_view kReturnPrompt =
    "Press <ENTER> to return to the MAIN MENU.";

const std::array<ResultsPanel, 3> kPanels = {{
    {"                VORN - FIRST ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
     "               ",
     kFirstOrderRows, kReturnPrompt},
    {"               VORN - SECOND ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
     "               ",
     kSecondOrderRows, "Press <ENTER> to return to MAIN MENU."},
    {"                VORN - THIRD ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
     "               ",
     kThirdOrderRows, kReturnPrompt},
}};

void ShowPanelRow(const PanelRow& row, const DisplayValue& capacitance) {
  const DesignRecord& design = Design();
  switch (row.content) {
    case RowContent::kResistor:
      ShowValueRow(
          row.row, row.label,
          ScaleForDisplay(ValueKind::kResistance, design.*row.resistor));
      return;
    case RowContent::kCapacitor:
      ShowValueRow(row.row, row.label, capacitance);
      return;
    case RowContent::kCutoff:
      ShowValueRow(row.row, row.label,
                   ScaleForDisplay(ValueKind::kFrequency, design.cutoffHz));
      return;
    case RowContent::kText:
      Console().PrintAt(row.row, kLabelColumn, row.label);
      Console().PrintAt(row.row, row.textColumn, row.text);
      return;
  }
}

}  // namespace

void ShowResults(FilterOrder order) {
  if (PassAbandoned()) return;
  const ResultsPanel& panel = kPanels[static_cast<int>(order) - 1];
  SetColour(kPanelColour);
  Console().PrintAt(kTitleRow, 1, panel.title);
  // One capacitance serves every capacitor of the circuit: scaled once, it
  // shows the same text on each of their rows.
  const DisplayValue capacitance =
      ScaleForDisplay(ValueKind::kCapacitance, Design().chosenC);
  for (const PanelRow& row : panel.rows) ShowPanelRow(row, capacitance);
  Console().ReadReply(kPromptRow, kPromptColumn, panel.prompt);
}

}  // namespace kelvanor
