/*
 * Turns a filter design into the texts and the picture of its results screen. A constant row table
 * per filter order says what stands on which row; ResultsPanelTexts and PartRows walk the table of
 * the design's order and format its values through ScaleForDisplay and ValueRowText. ResultsScreen
 * draws the schematic and these texts on a console of its own, and BestFitResultsScreen writes
 * other part values over that picture. ShowResults and ShowResultsScreen put a picture on the
 * caller's console, then add the prompt, which they take from the back of the text list.
 */
#include "results/results_panels.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "graphics/palette.h"
#include "results/value_display.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

constexpr int kPanelColour = kYellow;
constexpr int kTitleRow = 1;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;

enum class RowContent { kResistor, kCapacitor, kCutoff, kText };

// One row of a results panel: a labelled value of the design, or a fixed
// text at its own column.
struct PanelRow {
  int row;
  std::string_view label;
  RowContent content;
  // Names the resistor's field, so that one constant table serves every design. Null except in
  // kResistor rows, the only ones where ValueTextOf dereferences it.
  float FilterDesign::*resistor;
  int textColumn;
  std::string_view text;
};

struct ResultsPanel {
  std::string_view title;
  // The span and the views own nothing; they point at constant tables and string literals that
  // last as long as the program.
  std::span<const PanelRow> rows;
  std::string_view prompt;
};

constexpr PanelRow Resistor(int row, std::string_view label,
                            float FilterDesign::*field) {
  return {row, label, RowContent::kResistor, field, kValueColumn, {}};
}
constexpr PanelRow Capacitor(int row, std::string_view label) {
  return {row, label, RowContent::kCapacitor, nullptr, kValueColumn, {}};
}
constexpr PanelRow Cutoff(int row) {
  return {row, "Cut Off", RowContent::kCutoff, nullptr, kValueColumn, {}};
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
    Resistor(19, "R1", &FilterDesign::chosenR1),
    Resistor(20, "R2", &FilterDesign::chosenR2),
    Capacitor(21, "C1"),
    OpAmp(22, "IC1"),
    Cutoff(23),
    Supply(24),
};

constexpr std::array kSecondOrderRows = {
    Resistor(19, "R1", &FilterDesign::chosenR1),
    Resistor(20, "R2", &FilterDesign::chosenR2),
    Resistor(21, "R3", &FilterDesign::chosenR3),
    Capacitor(22, "C1"),
    Capacitor(23, "C2"),
    OpAmp(24, "IC1"),
    Cutoff(25),
    Supply(26),
};

constexpr std::array kThirdOrderRows = {
    Resistor(17, "R1", &FilterDesign::chosenR1),
    Resistor(18, "R2", &FilterDesign::chosenR2),
    Resistor(19, "R3", &FilterDesign::chosenR3),
    Resistor(20, "R4", &FilterDesign::chosenR4),
    Resistor(21, "R5", &FilterDesign::chosenR5),
    Capacitor(22, "C1"),
    Capacitor(23, "C2"),
    Capacitor(24, "C3"),
    OpAmp(25, "IC1,2"),
    Cutoff(26),
    Supply(27),
};

constexpr std::string_view kReturnPrompt =
    "Press <ENTER> to return to the MAIN MENU.";

// The entries must follow the filter orders, because PanelOf indexes by them. The blanks round a
// title belong to its text, which is written from column 1.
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

// The order's numeric value must lie in 1 to 3; a value of 2 picks entry 1, the second-order
// panel.
const ResultsPanel& PanelOf(FilterOrder order) {
  return kPanels[static_cast<int>(order) - 1];
}

// What the row shows in its value column. One capacitance serves every
// capacitor of the circuit, so each of their rows shows the same text.
std::string ValueTextOf(const PanelRow& row, const FilterDesign& design) {
  switch (row.content) {
    case RowContent::kResistor:
      return ValueRowText(
          ScaleForDisplay(ValueKind::kResistance, design.*row.resistor));
    case RowContent::kCapacitor:
      return ValueRowText(
          ScaleForDisplay(ValueKind::kCapacitance, design.chosenC));
    case RowContent::kCutoff:
      // This is the requested cutoff, not one worked out from the chosen parts, so it does not
      // change with them.
      return ValueRowText(
          ScaleForDisplay(ValueKind::kFrequency, design.request.cutoffHz));
    case RowContent::kText:
      break;
  }
  return std::string(row.text);
}

// Separates the rows whose values BestFitResultsScreen replaces from the op-amp, cutoff and supply
// rows, which keep what ResultsScreen wrote.
bool IsPart(const PanelRow& row) {
  return row.content == RowContent::kResistor ||
         row.content == RowContent::kCapacitor;
}

// The marker of the best-fit parts: on the blue field under the drawing,
// clear of every order's panel and pin-out.
constexpr int kBestFitMarkerRow = 28;
constexpr int kBestFitMarkerColumn = 27;
constexpr std::string_view kBestFitMarker = "BEST-FIT PARTS - F3: CLASSIC";
// A value written over another is padded with blanks to the panel's inner
// edge, so that no cell of a longer one stays.
constexpr std::size_t kValueCells = 12;

// A part row's value from `parts`, by the number in its label ("R3": R3).
std::string ValueTextOf(const PanelRow& row, const PanelParts& parts) {
  // The second character of the label must be the part's number: "C2" gives '2' - '1' = 1, the
  // second capacitor. Only rows that pass IsPart may come here; "IC1" would give 'C' - '1' = 18,
  // past the end of both arrays.
  const auto index = static_cast<std::size_t>(row.label[1] - '1');
  if (row.content == RowContent::kResistor) {
    return ValueRowText(
        ScaleForDisplay(ValueKind::kResistance, parts.resistorsOhms[index]));
  }
  return ValueRowText(
      ScaleForDisplay(ValueKind::kCapacitance, parts.capacitorsFarads[index]));
}

void PrintTexts(TextConsole& console, const std::vector<PanelText>& texts) {
  for (const PanelText& text : texts) {
    console.SetTextColours(text.colour, kBlack);
    console.PrintAt(text.row, text.column, text.text);
  }
}

}  // namespace

// Writes the title, then a label and a value for each row, then the prompt: the six first-order
// rows give 1 + 12 + 1 = 14 texts. The prompt must stay last, since ResultsScreen drops the last
// text and the Show functions print it.
std::vector<PanelText> ResultsPanelTexts(const FilterDesign& design) {
  const ResultsPanel& panel = PanelOf(design.request.order);
  std::vector<PanelText> texts = {
      {kTitleRow, 1, std::string(panel.title), kPanelColour}};
  for (const PanelRow& row : panel.rows) {
    texts.push_back(
        {row.row, kLabelColumn, std::string(row.label), kPanelColour});
    texts.push_back(
        {row.row, row.textColumn, ValueTextOf(row, design), kPanelColour});
  }
  texts.push_back(
      {kPromptRow, kPromptColumn, std::string(panel.prompt), kPanelColour});
  return texts;
}

std::vector<PanelValueRow> PartRows(const FilterDesign& design) {
  std::vector<PanelValueRow> rows;
  for (const PanelRow& row : PanelOf(design.request.order).rows) {
    if (IsPart(row)) {
      rows.push_back({std::string(row.label), ValueTextOf(row, design)});
    }
  }
  return rows;
}

ScreenModel ResultsScreen(const FilterDesign& design, const Font8x16* font) {
  // A console without a front end: it draws, and nothing waits for a key.
  TextConsole console;
  console.SetFont(font);
  // The drawing comes first, so that the panel's texts land on top of it.
  DrawSchematicOf(console, design.request.order);
  std::vector<PanelText> texts = ResultsPanelTexts(design);
  texts.pop_back();  // the prompt, which only the screen shows
  PrintTexts(console, texts);
  return console.screen();
}

// Rounds to single precision because ScaleForDisplay takes a float and compares it with float
// limits. A capacitor of 9.1e-9 becomes 9.1e-9f, which still meets the included picofarad limit
// and shows as 9100 pf.
PanelParts PanelPartsOf(const std::array<double, 5>& resistorsOhms,
                        const std::array<double, 3>& capacitorsFarads) {
  PanelParts panel;
  for (std::size_t i = 0; i < resistorsOhms.size(); ++i) {
    panel.resistorsOhms[i] = static_cast<float>(resistorsOhms[i]);
  }
  for (std::size_t i = 0; i < capacitorsFarads.size(); ++i) {
    panel.capacitorsFarads[i] = static_cast<float>(capacitorsFarads[i]);
  }
  return panel;
}

ScreenModel BestFitResultsScreen(const FilterDesign& design,
                                 const PanelParts& parts,
                                 const Font8x16* font) {
  TextConsole console;
  console.SetFont(font);
  // Starting from the finished classic screen means only the part values and the marker need
  // writing; labels, cutoff and supply stay.
  console.ShowScreen(ResultsScreen(design, font));
  std::vector<PanelText> texts = {{kBestFitMarkerRow, kBestFitMarkerColumn,
                                   std::string(kBestFitMarker), kPanelColour}};
  for (const PanelRow& row : PanelOf(design.request.order).rows) {
    if (IsPart(row)) {
      std::string value = ValueTextOf(row, parts);
      // The size never shrinks, so a long value is not cut; a seven-character text gains five
      // blanks.
      value.resize(std::max(value.size(), kValueCells), ' ');
      texts.push_back({row.row, row.textColumn, value, kPanelColour});
    }
  }
  PrintTexts(console, texts);
  return console.screen();
}

void ShowResultsScreen(TextConsole& console, const FilterDesign& design,
                       const ScreenModel& screen) {
  console.ShowScreen(screen);
  // The prompt's wording depends on the order, so `design` must be the one `screen` was made from.
  const PanelText prompt = ResultsPanelTexts(design).back();
  console.SetTextColours(prompt.colour, kBlack);
  console.WriteAt(prompt.row, prompt.column, prompt.text);
}

// Draws with the console's own font, so that the picture matches the prompt. ReadReply gets the
// prompt's text and place together with both key actions, and its result is dropped because the
// reply only ends the wait.
void ShowResults(TextConsole& console, const FilterDesign& design,
                 const FunctionKeyAction& onF2, const FunctionKeyAction& onF3) {
  console.ShowScreen(ResultsScreen(design, console.font()));
  const PanelText prompt = ResultsPanelTexts(design).back();
  console.SetTextColours(prompt.colour, kBlack);
  console.ReadReply(prompt.row, prompt.column, prompt.text, onF2, onF3);
}

}  // namespace kelvanor
