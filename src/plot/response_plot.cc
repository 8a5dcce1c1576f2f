#include "plot/response_plot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

using S = PlotScale;

// The frame of the schematic screen, the plot area and the panel box.
constexpr PlotBox kFrame{{1, 18}, {638, 463}, kWhite, kBlue};
constexpr PlotBox kPlotArea{
    {S::kLeft, S::kTop}, {S::kRight, S::kBottom}, kWhite, kBlack};
constexpr PlotBox kPanel{{8, 344}, {631, 455}, kWhite, kBlack};

constexpr int kScreenColumns = 80;
constexpr int kTitleRow = 1;
constexpr int kLegendRow = 3;
constexpr int kFrequencyLabelRow = 21;
constexpr int kDbLabelLastColumn = 11;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;
constexpr std::string_view kPrompt = "Press any key to return to the results.";

// The panel: two columns of label and value, then the warning.
constexpr int kPanelFirstRow = 23;
constexpr int kLeftLabelColumn = 3;
constexpr int kLeftValueColumn = 18;
constexpr int kRightLabelColumn = 42;
constexpr int kRightValueColumn = 57;
constexpr int kWarningFirstRow = 27;
constexpr int kWarningRows = 2;
constexpr int kWarningWidth = 76;

constexpr int kDashPixels = 4;
constexpr double kMinusThreeDb = -3.0102999566398120;

constexpr double PixelsPerDb() {
  return (S::kBottom - S::kTop) / (S::kTopDb - S::kBottomDb);
}

double YOfDb(double db) { return S::kTop + (S::kTopDb - db) * PixelsPerDb(); }

int XOfDecades(double decades) {
  return S::kLeft +
         static_cast<int>(std::lround(decades * S::kPixelsPerDecade));
}

double FrequencyAtX(double cutoffHz, int x) {
  return cutoffHz * S::kLowestRatio *
         std::pow(10.0,
                  static_cast<double>(x - S::kLeft) / S::kPixelsPerDecade);
}

// The column where `text` starts so that it centres on pixel column x.
int CentredColumn(int x, std::string_view text) {
  return static_cast<int>(
             std::lround((x - 4.0 * static_cast<double>(text.size())) / 8)) +
         1;
}

std::string CentredInScreen(std::string_view text) {
  const std::size_t before = (kScreenColumns - text.size()) / 2;
  std::string row(before, ' ');
  row += text;
  row.resize(kScreenColumns, ' ');
  return row;
}

std::string_view OrderWord(int order) {
  switch (order) {
    case 1:
      return "FIRST ORDER ";
    case 2:
      return "SECOND ORDER ";
    case 3:
      return "THIRD ORDER ";
    default:
      return "";
  }
}

// Words filled into lines of at most `width`, at most `maxLines` of them.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width,
                                 int maxLines) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      if (static_cast<int>(lines.size()) == maxLines) break;
      lines.emplace_back(word);
    } else {
      line += (line.empty() ? "" : " ") + std::string(word);
    }
    start = end + 1;
  }
  for (std::string& line : lines) line.resize(std::min(line.size(), width));
  return lines;
}

// The analysis's phrases as the panel's sentences.
std::string Capitalised(std::string text) {
  if (!text.empty()) {
    text.front() = static_cast<char>(std::toupper(text.front()));
  }
  return text;
}

void AddGrid(ResponsePlot& plot) {
  const int decades = static_cast<int>(
      std::lround(std::log10(S::kHighestRatio / S::kLowestRatio)));
  for (int decade = 0; decade < decades; ++decade) {
    for (int multiple = 1; multiple <= 9; ++multiple) {
      const int x = XOfDecades(decade + std::log10(multiple));
      if (x == S::kLeft) continue;  // on the outline
      plot.lines.push_back({{x, S::kTop + 1},
                            {x, S::kBottom - 1},
                            multiple == 1 ? kLightGrey : kDarkGrey});
    }
  }
  for (double db = S::kTopDb - S::kDbPerGridLine; db > S::kBottomDb;
       db -= S::kDbPerGridLine) {
    const int y = static_cast<int>(std::lround(YOfDb(db)));
    plot.lines.push_back({{S::kLeft + 1, y},
                          {S::kRight - 1, y},
                          db == 0 ? kLightGrey : kDarkGrey});
  }
  const int y = static_cast<int>(std::lround(YOfDb(kMinusThreeDb)));
  for (int x = S::kLeft + 1; x < S::kRight; x += 2 * kDashPixels) {
    plot.lines.push_back(
        {{x, y}, {std::min(x + kDashPixels - 1, S::kRight - 1), y}, kWhite});
  }
}

void AddAxisLabels(ResponsePlot& plot, double cutoffHz) {
  for (double db = S::kTopDb; db >= S::kBottomDb; db -= S::kDbPerGridLine) {
    const std::string text =
        (db > 0 ? "+" : "") + std::to_string(static_cast<int>(db));
    const int row = static_cast<int>(std::lround(YOfDb(db) + 8)) / 16;
    plot.texts.push_back(
        {row, kDbLabelLastColumn + 1 - static_cast<int>(text.size()), text,
         kWhite});
  }
  plot.texts.push_back({kLegendRow, kDbLabelLastColumn - 1, "dB", kWhite});
  for (double ratio = S::kLowestRatio; ratio <= S::kHighestRatio * 1.001;
       ratio *= 10) {
    const std::string text = FrequencyText(ratio * cutoffHz, 3);
    const int x = XOfDecades(std::log10(ratio / S::kLowestRatio));
    // The last one ends inside the frame.
    const int column = std::min(CentredColumn(x, text),
                                kScreenColumns - static_cast<int>(text.size()));
    plot.texts.push_back({kFrequencyLabelRow, column, text, kWhite});
  }
}

// The samples of a curve at every pixel column, cut to the plot area.
PlotCurve Curve(std::string name, std::uint8_t colour,
                const CircuitResponse& response, double cutoffHz) {
  PlotCurve curve{std::move(name), colour, {}};
  std::optional<std::pair<double, double>> last;  // x, y before rounding
  bool lastInside = false;
  for (int x = S::kLeft; x <= S::kRight; ++x) {
    const auto point = response.At(FrequencyAtX(cutoffHz, x));
    if (!point) {
      last.reset();
      continue;
    }
    const double y = YOfDb(point->magnitudeDb);
    const bool inside = y >= S::kTop && y <= S::kBottom;
    if (last) {
      // Where the segment from the last sample crosses the top or bottom.
      const double x0 = last->first;
      const double y0 = last->second;
      const auto crossing = [&](double edge) {
        const double t = (edge - y0) / (y - y0);
        return PlotPoint{static_cast<int>(std::lround(x0 + t * (x - x0))),
                         static_cast<int>(edge)};
      };
      const double edge = (inside ? y0 : y) < S::kTop ? S::kTop : S::kBottom;
      if (inside && !lastInside) curve.pieces.push_back({crossing(edge)});
      if (!inside && lastInside) curve.pieces.back().push_back(crossing(edge));
    } else if (inside) {
      curve.pieces.emplace_back();
    }
    if (inside) {
      curve.pieces.back().push_back({x, static_cast<int>(std::lround(y))});
    }
    last = {static_cast<double>(x), y};
    lastInside = inside;
  }
  return curve;
}

std::string WithSign(double percent) {
  return (percent >= 0 ? "+" : "") + FixedText(percent, 2) + " %";
}

std::string Range(double lowHz, double highHz) {
  return FrequencyText(lowHz, 4) + " to " + FrequencyText(highHz, 4);
}

void AddPanelRow(ResponsePlot& plot, int row, int labelColumn,
                 std::string label, int valueColumn, std::string value) {
  plot.texts.push_back({row, labelColumn, std::move(label), kYellow});
  plot.texts.push_back({row, valueColumn, std::move(value), kYellow});
}

void AddPanel(ResponsePlot& plot, double cutoffHz,
              const DesignAnalysis& analysis,
              const std::optional<std::string>& fitWarning,
              const std::optional<std::string>& opAmpLine) {
  const DesignSummary& summary = analysis.summary;
  const OpAmpLimits& opAmp = summary.opAmp;
  int row = kPanelFirstRow;
  AddPanelRow(plot, row, kLeftLabelColumn, "Cut off", kLeftValueColumn,
              FrequencyText(cutoffHz, 4));
  AddPanelRow(plot, row++, kRightLabelColumn, "95 % spread", kRightValueColumn,
              analysis.spread
                  ? Range(analysis.spread->p2_5Hz, analysis.spread->p97_5Hz)
                  : "-");
  AddPanelRow(plot, row, kLeftLabelColumn, "-3 dB ideal", kLeftValueColumn,
              FrequencyText(summary.ideal.f3dbHz, 4) + " " +
                  WithSign(summary.ideal.f3dbErrorPercent));
  AddPanelRow(plot, row++, kRightLabelColumn, "Worst case", kRightValueColumn,
              analysis.spread ? Range(analysis.spread->worstLowHz,
                                      analysis.spread->worstHighHz)
                              : "-");
  AddPanelRow(plot, row, kLeftLabelColumn, "-3 dB chosen", kLeftValueColumn,
              FrequencyText(summary.chosen.f3dbHz, 4) + " " +
                  WithSign(summary.chosen.f3dbErrorPercent));
  AddPanelRow(
      plot, row++, kRightLabelColumn, "Passband top", kRightValueColumn,
      opAmp.upperF3dbHz ? FrequencyText(*opAmp.upperF3dbHz, 3) : "none");
  AddPanelRow(plot, row, kLeftLabelColumn, "Op-amp GBW", kLeftValueColumn,
              FrequencyText(opAmp.opAmp.gainBandwidthHz, 3) +
                  (opAmpLine ? " " + *opAmpLine : ""));
  AddPanelRow(plot, row, kRightLabelColumn, "Passband", kRightValueColumn,
              opAmp.passbandDecades
                  ? FixedText(*opAmp.passbandDecades, 2) + " decades"
                  : "none");
  int warningRow = kWarningFirstRow;
  if (opAmp.warning || fitWarning) {
    const std::string warning = opAmp.warning && fitWarning
                                    ? *opAmp.warning + "; " + *fitWarning
                                    : opAmp.warning.value_or(*fitWarning);
    for (std::string& line :
         Wrapped(Capitalised(warning), kWarningWidth, kWarningRows)) {
      plot.texts.push_back(
          {warningRow++, kLeftLabelColumn, std::move(line), kLightRed});
    }
  }
}

void AddLegend(ResponsePlot& plot, const SinglePoleOpAmp& opAmp) {
  const std::array<std::pair<std::string, std::uint8_t>, 4> entries = {{
      {"IDEAL", kLightCyan},
      {"CHOSEN", kYellow},
      {"OP-AMP " + FrequencyText(opAmp.gainBandwidthHz, 3), kLightRed},
      {"-3 dB", kWhite},
  }};
  int column = S::kLeft / 8 + 1;
  for (const auto& [text, colour] : entries) {
    plot.texts.push_back({kLegendRow, column, text, colour});
    column += static_cast<int>(text.size()) + 3;
  }
}

void AddFault(ResponsePlot& plot, double cutoffHz, const AnalysisFault& fault) {
  constexpr int kFirstColumn = S::kLeft / 8 + 1;
  constexpr int kWidth = (S::kRight - S::kLeft) / 8 - 2;
  const int middleX = (S::kLeft + S::kRight) / 2;
  constexpr std::string_view kNotice = "THE RESPONSE CANNOT BE COMPUTED";
  int row = (S::kTop + S::kBottom) / 32 - 1;
  plot.texts.push_back(
      {row, CentredColumn(middleX, kNotice), std::string(kNotice), kLightRed});
  row += 2;
  for (std::string& line : Wrapped(Capitalised(fault.reason), kWidth, 3)) {
    const int column = std::max(CentredColumn(middleX, line), kFirstColumn);
    plot.texts.push_back({row++, column, std::move(line), kWhite});
  }
  AddPanelRow(plot, kPanelFirstRow, kLeftLabelColumn, "Cut off",
              kLeftValueColumn, FrequencyText(cutoffHz, 4));
}

}  // namespace

ResponsePlot LayOutResponsePlot(
    int order, double cutoffHz,
    const std::variant<DesignAnalysis, AnalysisFault>& analysis,
    const std::optional<std::string>& fitWarning,
    const std::optional<std::string>& opAmpLine) {
  ResponsePlot plot;
  plot.boxes = {kFrame, kPlotArea, kPanel};
  plot.texts.push_back(
      {kTitleRow, 1,
       CentredInScreen("VORN - " + std::string(OrderWord(order)) +
                       "HIGH-PASS FILTER RESPONSE"),
       kYellow});
  if (const auto* fault = std::get_if<AnalysisFault>(&analysis)) {
    AddFault(plot, cutoffHz, *fault);
  } else {
    const auto& result = std::get<DesignAnalysis>(analysis);
    plot.computable = true;
    AddGrid(plot);
    // Where they coincide, the chosen parts' curve shows on top.
    plot.curves.push_back(Curve("chosen with the op-amp", kLightRed,
                                result.chosenWithOpAmp, cutoffHz));
    plot.curves.push_back(Curve("ideal", kLightCyan, result.ideal, cutoffHz));
    plot.curves.push_back(Curve("chosen", kYellow, result.chosen, cutoffHz));
    AddLegend(plot, result.summary.opAmp.opAmp);
    AddAxisLabels(plot, cutoffHz);
    AddPanel(plot, cutoffHz, result, fitWarning, opAmpLine);
  }
  plot.prompt = {kPromptRow, kPromptColumn, std::string(kPrompt), kYellow};
  return plot;
}

}  // namespace kelvanor
