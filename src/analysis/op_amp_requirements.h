#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/op_amp_table.h"
#include "analysis/section_parts.h"
#include "analysis/stage_network.h"

namespace kelvanor {

// The most an op-amp may move a stage's f0 and Q, in percent.
inline constexpr double kStageShiftLimitPercent = 1;

// The op-amp model of a part of the table: its gain-bandwidth as one pole
// (with SinglePoleOpAmp's open-loop gain), its input capacitance and its
// noise; a figure the data sheet does not print counts as none.
StageOpAmp StageOpAmpOf(const OpAmpPart& part);

// The natural frequency and Q of a stage's own poles with an op-amp of one
// pole and its input capacitance (none: ideal): the corner where it
// passes half the power (first order) or the pair of poles nearest those of
// the ideal follower (Sallen-Key), the op-amp's own pole left out. Parts
// that CascadeNoise::Of passes. Nothing when a first-order stage never
// passes half the power (a high-pass on an op-amp slower than about 2.4
// times its corner) or the parts are too far apart for doubles.
std::optional<SectionTarget> StageSectionWith(
    const SectionParts& parts, const std::optional<SinglePoleOpAmp>& gain);

// What one stage asks of its op-amp.
struct StageRequirement {
  std::string opAmp;  // "IC1"
  // The least gain-bandwidth with which the stage's f0 and Q move by under
  // kStageShiftLimitPercent (no input capacitance).
  double gainBandwidthHz = 0;
  // The largest gain from the cascade's input to this stage's output up to
  // the top of the band, and the slew rate at which a sine of the swing
  // times that gain at the band's top is still passed whole:
  // 2 pi f_top V_peak x gain.
  double peakGain = 0;
  double slewRateVoltsPerSecond = 0;
};

// The requirements of every stage for a swing of `swingVoltsPeak` at the
// cascade's input up to `topHz`. A fault when the parts are not ones
// CascadeNoise::Of passes, or the swing or the top is not a positive finite
// number.
std::variant<std::vector<StageRequirement>, AnalysisFault> StageRequirements(
    const CascadeParts& cascade, double swingVoltsPeak, double topHz);

// A part of the table that meets every stage, with the output noise it
// gives over the band (none when its data sheet prints no noise figures).
struct OpAmpSuggestion {
  const OpAmpPart* part = nullptr;
  std::optional<double> noiseVoltsRms;
};

// The parts of `table` whose gain-bandwidth and slew rate meet every
// stage's requirement and whose supply range holds `supplySpanVolts` (V+
// minus V-), quietest first over `lowHz` to `highHz`; parts without noise
// figures last, in the table's order. Empty when none fits or the cascade
// or band cannot be analysed.
std::vector<OpAmpSuggestion> SuggestOpAmps(
    const OpAmpTable& table, const CascadeParts& cascade,
    const std::vector<StageRequirement>& requirements, double supplySpanVolts,
    double lowHz, double highHz);

}  // namespace kelvanor
