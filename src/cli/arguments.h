#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/design_analysis.h"
#include "cli/cascade_report.h"
#include "cli/design_report.h"
#include "cli/op_amp_report.h"
#include "console/program_end.h"
#include "design/filter_design.h"
#include "export/spice_netlist.h"
#include "plot/view_plot.h"

namespace kelvanor {

enum class DesignFormat { kText, kJson, kCsv };

// How --plot draws the response, by the file's ending.
enum class PlotFormat { kPng, kSvg };

// The files `kelvanor design` writes besides its output; empty: not asked.
struct DesignExports {
  std::string spicePath;
  SpiceDialect spiceDialect = SpiceDialect::kNgspice;
  std::string bomPath;
  std::string plotPath;
  PlotFormat plotFormat = PlotFormat::kPng;
  PlotView plotView = PlotView::kMagnitude;  // --view
  std::string responsePath;
  std::string noisePath;  // the noise density, CSV
  std::string schematicPath;
  PlotFormat schematicFormat = PlotFormat::kPng;  // SVG for a cascade only
  int scale = 1;  // whole-number zoom of the pictures
};

struct DesignArguments {
  // The classic circuits' request: set for orders 1 to 3, Butterworth,
  // high-pass.
  DesignRequest request;
  // Any other filter: the cascade to design (the best fit only).
  std::optional<CascadeRequest> cascade;
  DesignFormat format = DesignFormat::kText;
  FitSettings fit;
  AnalysisSettings analysis;
  OpAmpRequest opAmp;
  DesignExports exports;
};

enum class BatchFormat { kJsonLines, kCsv };

struct BatchArguments {
  std::string inputPath;  // empty or "-": standard input
  BatchFormat format = BatchFormat::kJsonLines;
  FitSettings fit;
  AnalysisSettings analysis;
  // Only when an op-amp option was given: the op-amp's report (its noise,
  // what the stages ask) costs a batch several times its designs.
  std::optional<OpAmpRequest> opAmp;
  bool gainBandwidthGiven = false;  // --gbw: a part outside the table
  // What the lines without their own kind, family and ripple take; the
  // ripple (--ripple) serves the Chebyshev lines, 1 dB unless given.
  FilterKind kind = FilterKind::kHighPass;
  FilterFamily family = FilterFamily::kButterworth;
  std::optional<double> rippleDb;
};

// Asked for --help: the text to print, status 0.
struct HelpRequested {
  std::string text;
};

// A command line that cannot be run: one line naming the problem and the
// accepted form, status 2.
struct UsageFault {
  std::string message;
};

// The arguments after "design" or "batch"; `files` serve the cutoff's check
// (see ReadCutoffHz).
std::variant<DesignArguments, HelpRequested, UsageFault> ParseDesignArguments(
    const std::vector<std::string>& arguments, const ValueFiles& files);
std::variant<BatchArguments, HelpRequested, UsageFault> ParseBatchArguments(
    const std::vector<std::string>& arguments);

// Ends a command that asked for its help (printed on `out`, status 0) or
// could not be parsed (the fault on `err`, status 2); nothing when the
// command is to run.
template <typename Parsed>
std::optional<int> EndEarly(
    const std::variant<Parsed, HelpRequested, UsageFault>& parsed,
    std::ostream& out, std::ostream& err) {
  if (const auto* help = std::get_if<HelpRequested>(&parsed)) {
    out << help->text;
    return kExitSuccess;
  }
  if (const auto* fault = std::get_if<UsageFault>(&parsed)) {
    err << fault->message << '\n';
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace kelvanor
