#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/cascade_noise.h"
#include "analysis/design_analysis.h"
#include "analysis/op_amp_requirements.h"
#include "analysis/op_amp_table.h"
#include "analysis/part_sensitivity.h"

namespace kelvanor {

// The word of --opamp that asks the table for the quietest part that fits.
inline constexpr std::string_view kSuggestOpAmp = "suggest";

// The op-amp a design asks for and the conditions it works in.
struct OpAmpRequest {
  // --opamp: a name of the table or kSuggestOpAmp; none: the classic
  // NE531N, from the table when it loaded, else as the panel gives it (the
  // --gbw figure, nothing else known).
  std::optional<std::string> name;
  // --gbw was given: a part outside the table, known by that figure alone.
  bool gainBandwidthGiven = false;
  double supplyVolts = 15;  // split, +-V
  double swingVoltsPeak = 1;
  std::optional<std::pair<double, double>> noiseBandHz;
};

// What the chosen op-amp does in the design.
struct OpAmpReport {
  // The part of the table in use; none for one known by --gbw alone.
  std::optional<OpAmpPart> part;
  std::string name;  // the part's, or "NE531N"/"custom" without one
  // For --opamp suggest: every part that fits, quietest first.
  std::vector<std::string> suggested;
  double supplyVolts = 0;
  double swingVoltsPeak = 0;
  // The slew rate's full-power bandwidth at the swing: SR / (2 pi V_peak);
  // none without a slew rate.
  std::optional<double> fullPowerBandwidthHz;
  // The top of the band the op-amp must carry the swing up to: 2 x the
  // cutoff for a low-pass, the passband's top for a high-pass.
  double bandTopHz = 0;
  std::vector<StageRequirement> stages;
  // Each stage's f0 and Q (a first-order stage's -3 dB point) with the
  // op-amp in use, its gain-bandwidth and input capacitance
  // (StageSectionWith); none where a first-order stage never passes half
  // the power.
  std::vector<std::optional<SectionTarget>> stageSections;
  NoiseIntegral noise;
  std::vector<PartSensitivity> sensitivities;
  // Each a phrase: the supply outside the part's range, the full-power
  // bandwidth below the band's top, a stage that asks for more than the
  // part has.
  std::vector<std::string> warnings;
  // Figures the data sheet does not print, which the noise leaves out.
  std::vector<std::string> notes;
  // What the noise was computed from, for its density over the band.
  CascadeParts cascade;
  StageOpAmp model;
};

// Why a design cannot have the op-amp it asked for: "no op-amp LM9 in
// opamps.txt", "opamps.txt line 4: ...", "no op-amp of opamps.txt meets
// every stage".
struct OpAmpFault {
  std::string reason;
};

// The op-amp a design asks for and the table to find it in.
struct OpAmpChoice {
  const OpAmpRequest& request;
  const LoadedOpAmpTable& table;
};

// A design as the op-amp's report sees it.
struct OpAmpDesign {
  CascadeParts chosen;
  bool highPass = true;
  double requestedCutoffHz = 0;
  // Where the chosen parts' gain crosses the cutoff's level (ideal
  // op-amps), and the passband's edge the op-amp sets (the upper edge);
  // neither is known before the analysis.
  double cutoffHz = 0;
  std::optional<double> upperEdgeHz;
};

// The design of the three circuits, analysed.
OpAmpDesign ClassicOpAmpDesign(const DesignParts& parts,
                               const DesignAnalysis& analysis);

// The part a request names (or the one suggested for `design`), as the
// analysis will model it: its gain-bandwidth goes into the settings.
struct OpAmpInUse {
  std::optional<OpAmpPart> part;
  std::vector<std::string> suggested;
};
std::variant<OpAmpInUse, OpAmpFault> ResolveOpAmp(const OpAmpRequest& request,
                                                  const LoadedOpAmpTable& table,
                                                  const OpAmpDesign& design);

// The report of `inUse` in the analysed `design`.
std::variant<OpAmpReport, AnalysisFault> OpAmpReportOf(
    const OpAmpInUse& inUse, const OpAmpRequest& request,
    const OpAmpDesign& design, const AnalysisSettings& settings);

}  // namespace kelvanor
