/*
 * Renders a finished report for standard output as text, JSON or CSV, and builds the contents of
 * the export files in memory. An export is made when its path is not empty, and the first one that
 * cannot be made returns its ExportFault in place of the list, so files built before it are
 * dropped with it. The plot and the schematic of one call share a FontForPictures, which puts off
 * reading the font until a picture needs it. Single designs and cascades take parallel routes
 * through the same helpers, and the fault lines for both are worded at the end.
 */
#include "cli/design_output.h"

#include <optional>

#include "cli/bom.h"
#include "cli/cascade_picture.h"
#include "cli/csv_output.h"
#include "cli/json_output.h"
#include "cli/plot_svg.h"
#include "cli/plot_views.h"
#include "cli/text_output.h"
#include "console/console_font.h"
#include "export/spice_netlist.h"
#include "fit/sold_value_text.h"
#include "graphics/picture.h"
#include "graphics/png_encoding.h"
#include "response/design_parts.h"
#include "response/response_screen.h"
#include "results/results_panels.h"

namespace kelvanor {
namespace {

constexpr const char* kPrefix = "kelvanor design: ";

std::string AnalysisMissing(std::string_view what, const DesignReport& report) {
  return kPrefix + std::string("cannot make ") + std::string(what) + ": " +
         std::get<AnalysisFault>(report.analysis).reason;
}

// The console font, read once and only for a picture.
class FontForPictures {
 public:
  // Gives the font, or null with `fault` set. The pointer is into this object, so it must not
  // outlive it. When the font is good, `fault` is left as it was, so callers pass one that is
  // still empty.
  const Font8x16* Get(std::optional<ExportFault>& fault) {
    if (!loaded_) {
      auto font = LoadPsfFont(kConsoleFontPath);
      if (auto* error = std::get_if<FontFault>(&font)) {
        error_ = UnreadableFontLine(kConsoleFontPath, *error);
      } else {
        font_ = std::get<Font8x16>(std::move(font));
      }
      // Set after a failure as well: a later call reports the kept error again and does not read
      // the file a second time.
      loaded_ = true;
    }
    if (!error_.empty()) fault = ExportFault{error_};
    return error_.empty() ? &font_ : nullptr;
  }

 private:
  bool loaded_ = false;
  Font8x16 font_;
  std::string error_;
};

std::optional<ExportFault> AddPng(const std::string& path,
                                  const Picture& picture, int scale,
                                  std::vector<ExportFile>& files) {
  std::string png;
  // Scaling comes before encoding, so `scale` enlarges the pixels of the finished picture. The
  // file joins the list only once its PNG is complete, which keeps a failed encoding out of
  // `files`.
  if (auto error = EncodePng(Scaled(picture, scale), png)) {
    return ExportFault{kPrefix + ("cannot make " + path + ": ") + *error};
  }
  files.push_back({path, std::move(png)});
  return std::nullopt;
}

// The view the exports ask for as the picture of their plot's format.
std::optional<ExportFault> AddPlot(
    const std::variant<ResponsePlot, ViewFault>& laidOut,
    const DesignExports& exports, FontForPictures& font,
    std::vector<ExportFile>& files) {
  if (const auto* fault = std::get_if<ViewFault>(&laidOut)) {
    return ExportFault{kPrefix + std::string("cannot make the plot: ") +
                       fault->reason};
  }
  const ResponsePlot& plot = std::get<ResponsePlot>(laidOut);
  // The SVG is made from the plot alone, so this way out comes before the font is asked for and
  // works without a readable font file.
  if (exports.plotFormat == PlotFormat::kSvg) {
    files.push_back({exports.plotPath, ResponseSvg(plot, exports.scale)});
    return std::nullopt;
  }
  std::optional<ExportFault> fault;
  // A null font has already filled `fault`, which is then returned as it is. Otherwise `fault`
  // takes the result of AddPng, empty on success.
  if (const Font8x16* glyphs = font.Get(fault)) {
    fault = AddPng(exports.plotPath, ResponseScreen(plot, glyphs).framebuffer(),
                   exports.scale, files);
  }
  return fault;
}

}  // namespace

std::string DesignOutput(const DesignReport& report, DesignFormat format) {
  switch (format) {
    case DesignFormat::kText:
      return DesignText(report);
    case DesignFormat::kJson:
      return DesignJson(report) + "\n";
    // CSV leaves the switch for the return below it, so the function has a return on every path
    // without a default case.
    case DesignFormat::kCsv:
      break;
  }
  return PartsCsv(report);
}

std::variant<std::vector<ExportFile>, ExportFault> ExportFiles(
    const DesignReport& report, const DesignExports& exports) {
  // The list keeps the order of the blocks below: netlist, bill of materials, plot, schematic,
  // response, noise. When several exports would fail, the earliest of them in this order is the
  // one reported.
  std::vector<ExportFile> files;
  std::optional<ExportFault> fault;
  FontForPictures font;
  if (!exports.spicePath.empty()) {
    // The netlist takes the op-amp from the report's settings, where ReportOf has already put the
    // gain of a named part, so it describes the same circuit as the analysis.
    auto netlist = SpiceNetlist(report.parts.chosen, report.settings.opAmp,
                                exports.spiceDialect);
    if (auto* error = std::get_if<AnalysisFault>(&netlist)) {
      return ExportFault{kPrefix + std::string("cannot make the netlist: ") +
                         error->reason};
    }
    files.push_back({exports.spicePath, std::get<std::string>(netlist)});
  }
  if (!exports.bomPath.empty()) {
    files.push_back({exports.bomPath, BomCsv(report)});
  }
  if (!exports.plotPath.empty()) {
    fault = AddPlot(ClassicViewPlot(report, exports.plotView), exports, font,
                    files);
    if (fault) return *fault;
  }
  if (!exports.schematicPath.empty()) {
    // `fault` is still empty here, because a plot that failed has returned above. It can now be
    // set by the font or by AddPng, and the one test after this block covers both.
    if (const Font8x16* glyphs = font.Get(fault)) {
      // The best fit's parts are the screen that F3 shows.
      const CircuitParts& chosen = report.parts.chosen;
      const ScreenModel screen =
          report.fit.mode == FitMode::kBest
              ? BestFitResultsScreen(
                    report.design,
                    PanelPartsOf(chosen.resistorsOhms, chosen.capacitorsFarads),
                    glyphs)
              : ResultsScreen(report.design, glyphs);
      fault = AddPng(exports.schematicPath, screen.framebuffer(), exports.scale,
                     files);
    }
    if (fault) return *fault;
  }
  if (!exports.responsePath.empty()) {
    // The response table is made from the analysis, so a report that holds an AnalysisFault gives
    // the reason of that fault in place of a file.
    if (!std::holds_alternative<DesignAnalysis>(report.analysis)) {
      return ExportFault{AnalysisMissing("the response", report)};
    }
    files.push_back({exports.responsePath, ResponseCsv(report)});
  }
  if (!exports.noisePath.empty()) {
    if (!report.opAmp) return ExportFault{AnalysisMissing("the noise", report)};
    files.push_back({exports.noisePath, NoiseCsv(*report.opAmp)});
  }
  return files;
}

std::string CascadeOutput(const CascadeReport& report, DesignFormat format) {
  switch (format) {
    case DesignFormat::kText:
      return CascadeText(report);
    case DesignFormat::kJson:
      return CascadeJson(report) + "\n";
    // The line end is added here because CascadeJson returns the bare object; the other two
    // formats are passed on as they come.
    case DesignFormat::kCsv:
      break;
  }
  return CascadePartsCsv(report);
}

std::variant<std::vector<ExportFile>, ExportFault> CascadeExportFiles(
    const CascadeReport& report, const DesignExports& exports) {
  // The order differs from ExportFiles: the two pictures come first, then the netlist, the bill of
  // materials, the response and the noise. This decides which fault is reported when several
  // exports fail.
  std::vector<ExportFile> files;
  FontForPictures font;
  if (!exports.plotPath.empty()) {
    if (auto fault = AddPlot(CascadeViewPlot(report, exports.plotView), exports,
                             font, files)) {
      return *fault;
    }
  }
  if (!exports.schematicPath.empty()) {
    // The layout is worked out once from the chosen parts and is the same for SVG and PNG. Only
    // the PNG branch asks for the font.
    const CascadeSchematic schematic =
        LayOutCascadeSchematic(SchematicSectionsOf(report.fitted.chosen));
    if (exports.schematicFormat == PlotFormat::kSvg) {
      files.push_back({exports.schematicPath,
                       CascadeSchematicSvg(schematic, exports.scale)});
    } else {
      std::optional<ExportFault> fault;
      // Without glyphs the drawing is skipped and `fault` already says why, so the single test
      // below serves a bad font and a failed encoding alike.
      const Font8x16* glyphs = font.Get(fault);
      if (glyphs) {
        fault = AddPng(exports.schematicPath,
                       CascadeSchematicPicture(schematic, *glyphs),
                       exports.scale, files);
      }
      if (fault) return *fault;
    }
  }
  if (!exports.spicePath.empty()) {
    // The netlist holds the chosen parts, not the ideal ones, with the op-amp of the settings and
    // the power ratio that defines this cascade's cutoff.
    auto netlist = CascadeSpiceNetlist(
        {"kelvanor " + CascadeTitle(report.request) + " filter",
         report.fitted.chosen, report.settings.opAmp,
         report.parts.cutoffPowerRatio, false});
    if (auto* error = std::get_if<AnalysisFault>(&netlist)) {
      return ExportFault{kPrefix + std::string("cannot make the netlist: ") +
                         error->reason};
    }
    files.push_back({exports.spicePath, std::get<std::string>(netlist)});
  }
  if (!exports.bomPath.empty()) {
    files.push_back({exports.bomPath, CascadeBomCsv(report)});
  }
  if (!exports.responsePath.empty()) {
    if (const auto* fault = std::get_if<AnalysisFault>(&report.analysis)) {
      return ExportFault{kPrefix + std::string("cannot make the response: ") +
                         fault->reason};
    }
    files.push_back({exports.responsePath, CascadeResponseCsv(report)});
  }
  if (!exports.noisePath.empty()) {
    if (!report.opAmp) {
      return ExportFault{kPrefix + std::string("cannot make the noise: the "
                                               "response cannot be computed")};
    }
    files.push_back({exports.noisePath, NoiseCsv(*report.opAmp)});
  }
  return files;
}

namespace {

std::string NoPartsFitLine(double cutoffHz) {
  return "no standard parts of the series fit a cutoff of " +
         SoldValueText(cutoffHz, "Hz");
}

}  // namespace

std::string FitFaultLine(const DesignFault& fault,
                         const DesignRequest& request) {
  // The fault is recognised by its message, so the text of kNoPartsFit must stay the same wherever
  // such a fault is made. Any other fault gets the line of the console's fatal report.
  if (fault.message != kNoPartsFit) return FatalReportLine(fault);
  return NoPartsFitLine(request.cutoffHz);
}

std::string CascadeFaultLine(const DesignFault& fault,
                             const CascadeRequest& request) {
  if (fault.message == kNoPartsFit) return NoPartsFitLine(request.cutoffHz);
  // An empty place means that no data file is involved, as when the synthesis refuses a shape; the
  // message then stands alone without an address.
  return fault.place.empty() ? fault.message : FatalReportLine(fault);
}

std::string FatalReportLine(const DesignFault& fault) {
  return FatalReportText(fault.message, fault.place);
}

}  // namespace kelvanor
