/*
 * Writes the plain-text report of a classic design or of a cascade as one string. Both run from
 * heading and parts to response, spread and op-amp, and break off after the parts with the reason
 * when the analysis is a fault. Tables are built by Row, which lines up a name and its cells, and
 * longer prose by WrappedLine, which breaks it at blanks; Signed and Unsigned round the figures.
 * The block helpers end their text with a newline, so that blocks can be joined directly or with
 * one more newline for a blank line between them.
 */
#include "cli/text_output.h"

#include <array>
#include <cmath>
#include <vector>

#include "analysis/engineering_text.h"
#include "cli/part_list.h"
#include "fit/sold_value_text.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

constexpr int kFrequencyDigits = 5;
// Every line fits 80 columns.
constexpr int kNameWidth = 30;
// After 30 columns of name and 25 of first cell, a second cell has 25 of the 80 columns left.
constexpr int kColumnWidth = 25;

// Columns are counted in characters; the ohm sign takes two bytes.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // In UTF-8 a continuation byte has the form 10xxxxxx, so counting the other bytes counts
  // characters: "10 kΩ" is 6 bytes but 5 characters.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Text that fills or exceeds the width comes back whole, never cut: the figures stay complete and
// the cells after it move to the right.
std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  const std::size_t length = CharacterCount(text);
  if (length < width) padded.append(width - length, ' ');
  return padded;
}

// A row of named columns, without trailing blanks.
std::string Row(std::string_view name, const std::vector<std::string>& cells) {
  // The two leading blanks are part of the name column, hence the 2 taken off its width.
  std::string row = "  " + Padded(name, kNameWidth - 2);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    row += i + 1 < cells.size() ? Padded(cells[i], kColumnWidth) : cells[i];
  }
  return row + "\n";
}

std::string Frequency(double hertz) {
  return FrequencyText(hertz, kFrequencyDigits);
}

// With its sign, but none on a value that rounds to zero ("0.00", not
// "-0.00").
std::string Signed(double value, int decimals) {
  // The test is made on the rounded text, not on the value: -0.004 with 2 decimals has no digit
  // from 1 to 9 left and is written anew from 0.0, while 0.25 becomes "+0.25".
  const std::string text = FixedText(value, decimals);
  if (text.find_first_of("123456789") == std::string::npos) {
    return FixedText(0.0, decimals);
  }
  return (value >= 0 ? "+" : "") + text;
}

// Drops the plus sign alone; a negative value keeps its minus. Going through Signed also keeps
// "-0.00" out.
std::string Unsigned(double value, int decimals) {
  const std::string text = Signed(value, decimals);
  return text.front() == '+' ? text.substr(1) : text;
}

// The last enumerator breaks out to the return below the switch, so that each path returns a word
// and a compiler can still warn of an enumerator without a case.
std::string_view OrderWord(FilterOrder order) {
  switch (order) {
    case FilterOrder::kFirst:
      return "First";
    case FilterOrder::kSecond:
      return "Second";
    case FilterOrder::kThird:
      break;
  }
  return "Third";
}

// A line of words after `label`, wrapped within 80 columns.
std::string WrappedLine(std::string_view label, std::string_view warning) {
  // Measured in bytes, not characters, so a line holding an ohm sign may break slightly early but
  // not late.
  constexpr std::size_t kWidth = 79;
  std::string lines;
  std::string line(label);
  std::size_t word = 0;
  while (word < warning.size()) {
    std::size_t wordEnd = warning.find(' ', word);
    if (wordEnd == std::string_view::npos) wordEnd = warning.size();
    const std::string_view next = warning.substr(word, wordEnd - word);
    // The 1 is the blank that goes before the word. A word too long for a line is not split: it
    // stands whole on a line of its own and runs past the limit.
    if (line.size() + 1 + next.size() > kWidth) {
      lines += line + "\n";
      // Three blanks, and the one added before each word makes four: continuation lines are
      // indented by four columns.
      line = "   ";
    }
    line += " ";
    line += next;
    word = wordEnd + 1;
  }
  return lines + line + "\n";
}

std::string WarningLine(std::string_view warning) {
  return WrappedLine("  warning:", warning);
}

// Each case of the warning, joined by "; ", on lines of its own.
std::string WarningLines(const std::string& warning) {
  std::string lines;
  std::size_t start = 0;
  while (start < warning.size()) {
    std::size_t end = warning.find("; ", start);
    if (end == std::string::npos) end = warning.size();
    lines += WarningLine(std::string_view(warning).substr(start, end - start));
    // Steps over the two characters of "; ". After the last case, start lands beyond the end and
    // stops the loop: for "a; b" it goes 0, 3, 6, with a size of 4.
    start = end + 2;
  }
  return lines;
}

std::string Heading(const FilterDesign& design) {
  const DesignRequest& request = design.request;
  return std::string(OrderWord(request.order)) +
         "-order high-pass filter, cutoff " +
         SoldValueText(request.cutoffHz, "Hz") + "\nResistors " +
         std::string(ResistorSeriesName(request.tolerancePercent)) + " (" +
         ShortestText(request.tolerancePercent) + " %, " +
         std::string(design.resistorFile) + "), capacitors " +
         std::string(kCapacitorSeriesName) + " (" +
         std::string(design.capacitorFile) + ")\n";
}

// A phrase without a newline, since FitText and CascadeHeading both set it into a sentence of
// their own.
std::string WindowText(const PartWindows& windows) {
  return "capacitors " + SoldValueText(windows.capacitorMinFarads, "F") +
         " to " + SoldValueText(windows.capacitorMaxFarads, "F") +
         ", resistors " + SoldValueText(windows.resistorMinOhms, "Ω") + " to " +
         SoldValueText(windows.resistorMaxOhms, "Ω");
}

// In nearest mode no window takes part in the choice, so neither windows nor widenings are
// mentioned. Otherwise each widening of each section gets its own warning line, for the windows
// named above it may not be the ones that gave the part.
std::string FitText(const DesignReport& report) {
  if (report.fit.mode == FitMode::kNearest) {
    return "Parts: each the nearest standard value, as the screens choose\n";
  }
  std::string text =
      "Parts: best fit within " + WindowText(report.fit.windows) + "\n";
  for (const SectionChoice& choice : report.sections) {
    for (const std::string& widening : choice.widenings) {
      text += WarningLine("windows widened: " + widening);
    }
  }
  return text;
}

std::string PartsTable(const DesignReport& report) {
  std::string text = Row("Part", {"Chosen", "Ideal"});
  for (const PartLine& part : PartLines(report)) {
    // Any unit but "F" is written with the ohm sign, whatever text the part line carries.
    text += Row(part.name,
                {SoldText(part),
                 SoldValueText(part.idealValue, part.unit == "F" ? "F" : "Ω")});
  }
  const bool twoOpAmps = report.design.request.order == FilterOrder::kThird;
  // These stand when the design has no op-amp report; with one, both name and range are replaced
  // below.
  std::string name = "NE531N", range = "+-5 to 22 Vdc";
  if (report.opAmp) {
    name = report.opAmp->name;
    if (const auto& part = report.opAmp->part) {
      // The part's limits span both supply rails, so half of each goes to a rail: 10 V and 44 V
      // would be written "+-5 to 22 Vdc".
      range = "+-" + ShortestText(part->supplyMinVolts / 2) + " to " +
              ShortestText(part->supplyMaxVolts / 2) + " Vdc";
    } else {
      // Without part data the limits are unknown, and the supply the report was made for is shown
      // instead.
      range = "+-" + ShortestText(report.opAmp->supplyVolts) + " Vdc";
    }
  }
  text += Row(twoOpAmps ? "IC1, IC2" : "IC1",
              {name, (twoOpAmps ? "followers, " : "follower, ") + range});
  if (report.fitWarning) text += WarningLine(*report.fitWarning);
  return text;
}

// A section without a Q shows its frequency alone. TargetText uses this too, so targets and
// results read alike.
std::string SectionText(const Section& section) {
  std::string text = "f0 " + Frequency(section.f0Hz);
  if (section.q) text += ", Q " + FixedText(*section.q, 4);
  return text;
}

std::string ResponseTable(const DesignSummary& summary) {
  const CircuitSummary& ideal = summary.ideal;
  const CircuitSummary& chosen = summary.chosen;
  std::string text =
      Row("Response, ideal op-amps", {"Ideal parts", "Chosen parts"});
  text +=
      Row("-3 dB point", {Frequency(ideal.f3dbHz), Frequency(chosen.f3dbHz)});
  text += Row("error against the cutoff",
              {Signed(ideal.f3dbErrorPercent, 2) + " %",
               Signed(chosen.f3dbErrorPercent, 2) + " %"});
  text +=
      Row("gain at the cutoff", {Unsigned(ideal.gainAtCutoffDb, 2) + " dB",
                                 Unsigned(chosen.gainAtCutoffDb, 2) + " dB"});
  // The deviations are stored in the order of kButterworthCheckRatios, and the shared index ties
  // each figure to its ratio.
  for (std::size_t i = 0; i < kButterworthCheckRatios.size(); ++i) {
    text += Row("against Butterworth, " +
                    ShortestText(kButterworthCheckRatios[i]) + " fc",
                {Signed(ideal.butterworthDeviationDb[i], 2) + " dB",
                 Signed(chosen.butterworthDeviationDb[i], 2) + " dB"});
  }
  // Counted by the chosen circuit but read from both, so the ideal one must list at least as many
  // sections, in the same order.
  for (std::size_t i = 0; i < chosen.sections.size(); ++i) {
    text +=
        Row("section " + std::to_string(i + 1),
            {SectionText(ideal.sections[i]), SectionText(chosen.sections[i])});
  }
  return text;
}

// The draw when it is not the uniform one, and the yield when asked for,
// with the level of its cutoff where that is not the -3 dB point.
std::string YieldText(const ToleranceSpread& spread) {
  std::string text;
  if (spread.distribution == SpreadDistribution::kNormal) {
    text += Row("parts drawn", {"normal, the tolerance as 3 sigma"});
  }
  if (const auto& yield = spread.yield) {
    // The share and its two bounds are fractions: 0.873 is written "87.3 % of the boards".
    text += Row("within +-" + ShortestText(yield->specPercent) + " %",
                {FixedText(100 * yield->share, 1) +
                 " % of the boards (95 %: " + FixedText(100 * yield->low, 1) +
                 " to " + FixedText(100 * yield->high, 1) + " %)"});
    if (yield->levelDb) {
      text += Row("", {"(each board's cutoff at " +
                       FixedText(*yield->levelDb, 3) + " dB)"});
    }
  }
  return text;
}

std::string SpreadText(const ToleranceSpread& spread) {
  // The 2.5th and 97.5th percentiles enclose the middle 95 % of the trials. The worst case is a
  // separate range, and the unnamed row under it says by which method it was found.
  return "Spread of the -3 dB point, " + std::to_string(spread.trials) +
         " trials, seed " + std::to_string(spread.seed) + ", resistors " +
         ShortestText(spread.resistorTolerancePercent) + " %, capacitors " +
         ShortestText(spread.capacitorTolerancePercent) + " %\n" +
         Row("mean", {Frequency(spread.meanHz)}) +
         Row("95 % between",
             {Frequency(spread.p2_5Hz) + " and " + Frequency(spread.p97_5Hz)}) +
         Row("worst case", {Frequency(spread.worstLowHz) + " to " +
                            Frequency(spread.worstHighHz)}) +
         Row("",
             {"(" + std::string(WorstCaseMethodName(spread.worstCaseMethod)) +
              ")"}) +
         YieldText(spread);
}

// None is left unsaid: the panel's op-amp has no figure.
std::string InputCapacitanceText(double farads) {
  if (farads == 0) return "";
  return Row("input capacitance",
             {FixedText(farads * 1e12, 1) + " pF at each + input"});
}

std::string OpAmpText(const OpAmpLimits& limits) {
  // The open-loop gain is a plain ratio turned into decibels: 100000 gives 20 * log10(100000) =
  // 100 dB. It must be above zero for the logarithm.
  std::string text =
      "Op-amp: one pole, gain-bandwidth " +
      Frequency(limits.opAmp.gainBandwidthHz) + ", open-loop gain " +
      FixedText(20 * std::log10(limits.opAmp.openLoopGain), 0) + " dB\n" +
      InputCapacitanceText(limits.opAmp.inputCapacitanceFarads);
  // The row says as much as is known: both edges with their distance in decades, else a single
  // edge, else nothing. From 10 Hz to 1 MHz would be 5 decades. If the distance alone is missing,
  // the lower edge is still given.
  if (limits.lowerF3dbHz && limits.upperF3dbHz && limits.passbandDecades) {
    text +=
        Row("passband", {Frequency(*limits.lowerF3dbHz) + " to " +
                         Frequency(*limits.upperF3dbHz) + ", " +
                         FixedText(*limits.passbandDecades, 2) + " decades"});
  } else if (limits.lowerF3dbHz) {
    text += Row("passband", {"from " + Frequency(*limits.lowerF3dbHz)});
  } else if (limits.upperF3dbHz) {
    text += Row("passband", {"up to " + Frequency(*limits.upperF3dbHz)});
  }
  if (limits.warning) text += WarningLines(*limits.warning);
  return text;
}

std::string TargetText(const SectionTarget& section) {
  return SectionText({section.f0Hz, section.q});
}

// A microsecond is a millionth of a second, so 13000000 V/s becomes "13.000 V/us".
std::string SlewText(double voltsPerSecond) {
  return FixedText(voltsPerSecond / 1e6, 3) + " V/us";
}

// The part, what each stage asks of it, and the warnings.
std::string PartText(const OpAmpReport& report) {
  std::string text;
  // An op-amp given without part data has no maker or slew rate to show, so the row says what it
  // is known by.
  if (const auto& part = report.part) {
    text += Row("part", {part->name + " (" + part->maker + "), " +
                         SlewText(part->slewRateVoltsPerSecond)});
  } else {
    text += Row("part", {report.name + ", known by its gain-bandwidth"});
  }
  text += Row("supply", {"+-" + ShortestText(report.supplyVolts) + " V"});
  if (report.fullPowerBandwidthHz) {
    text += Row("full-power bandwidth",
                {Frequency(*report.fullPowerBandwidthHz) + " at " +
                 ShortestText(report.swingVoltsPeak) + " V peak"});
  }
  for (std::size_t i = 0; i < report.stages.size(); ++i) {
    const StageRequirement& stage = report.stages[i];
    text += Row(stage.opAmp + " needs",
                {Frequency(stage.gainBandwidthHz) + " and " +
                 SlewText(stage.slewRateVoltsPerSecond)});
    // Stages and stageSections are read with one index and must match in length and order. An
    // empty entry means that the stage has no -3 dB point with this op-amp, which is said in words
    // so that the "needs" row keeps its counterpart.
    const auto& section = report.stageSections[i];
    text += Row(stage.opAmp + " gives",
                {section ? TargetText(*section) : "no -3 dB point"});
  }
  if (!report.suggested.empty()) {
    std::string list;
    for (const std::string& name : report.suggested) {
      // The names are joined with a comma and a blank, and WrappedLine breaks at blanks, so a long
      // list wraps between names when the names hold no blanks themselves.
      list += (list.empty() ? "" : ", ") + name;
    }
    text += WrappedLine("  suggested, quietest first:", list);
  }
  for (const std::string& warning : report.warnings) {
    text += WarningLine(warning);
  }
  for (const std::string& note : report.notes) {
    text += WrappedLine("  note:", note);
  }
  return text;
}

// Always speaks of a best fit, with no look at a fit mode as in FitText. The widenings of the
// windows come later, under the section table.
std::string CascadeHeading(const CascadeReport& report) {
  const CascadeRequest& request = report.request;
  return CascadeTitle(request) + " filter, cutoff " +
         SoldValueText(request.cutoffHz, "Hz") + "\nResistors " +
         std::string(ResistorSeriesName(request.tolerancePercent)) + " (" +
         ShortestText(request.tolerancePercent) + " %, " + report.resistorFile +
         "), capacitors " + std::string(kCapacitorSeriesName) + " (" +
         report.capacitorFile + ")\nParts: best fit within " +
         WindowText(report.fit.windows) + "\n";
}

// Each section: its kind, what it is to be and what its parts give, then
// its parts as sold.
std::string CascadeSections(const CascadeReport& report,
                            const std::vector<SectionTarget>& chosen) {
  // The parts, their names, the targets and the chosen sections are four lists read with one
  // index; each needs an entry for every section in parts.
  const CascadeParts& parts = report.fitted.chosen;
  const std::vector<SectionPartNames> names = PartNames(parts);
  std::string text = Row("Section", {"Target", "Chosen parts"});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SectionParts& section = parts[i];
    text += Row(std::to_string(i + 1) + " " +
                    std::string(SectionKindWords(section.kind)),
                {TargetText(report.targets[i]), TargetText(chosen[i])});
    std::string line;
    // The kind of section sets how many shaping resistors and capacitors it has, and entries past
    // that count are not read. The feedback resistor is held apart from them and is listed in
    // between.
    for (int k = 0; k < ShapingResistorCount(section.kind); ++k) {
      line += names[i].resistors[k] + " " +
              SoldValueText(section.resistorsOhms[k], "Ω") + ", ";
    }
    line += names[i].feedback + " " + SoldValueText(section.feedbackOhms, "Ω") +
            ", ";
    for (int k = 0; k < ShapingCapacitorCount(section.kind); ++k) {
      line += names[i].capacitors[k] + " " +
              SoldValueText(section.capacitorsFarads[k], "F") + ", ";
    }
    // Every part before it ended in ", ", so the op-amp follows directly and closes the list. The
    // six blanks set the line under its section's row.
    text += "      " + line + names[i].opAmp + " follower\n";
  }
  for (const std::string& warning : report.fitted.warnings) {
    text += WarningLine("windows widened: " + warning);
  }
  return text;
}

// Volts to microvolts: 0.0000123456 V is written "12.346 uV rms".
std::string MicroVolts(double volts) {
  return FixedText(volts * 1e6, 3) + " uV rms";
}

// The total holds only for the band named with it, so the limits of the integral go into the same
// line. Below it, each contribution has its own voltage and its share, a fraction turned into
// percent.
std::string NoiseText(const NoiseIntegral& noise) {
  std::string text = "Noise from " + Frequency(noise.lowHz) + " to " +
                     Frequency(noise.highHz) + ": " +
                     MicroVolts(noise.totalVoltsRms) + ", the most from " +
                     noise.dominant + "\n";
  for (const NoiseContribution& part : noise.contributions) {
    text += Row(part.part, {MicroVolts(part.voltsRms),
                            FixedText(100 * part.share, 1) + " %"});
  }
  return text;
}

// Each figure is a ratio of relative changes: -0.5 for the cutoff means that a part 1 % larger
// lowers the cutoff by about 0.5 %. The sign gives the direction, so it is always written unless
// the figure rounds to zero. Q is left off where the part has no such figure.
std::string SensitivityText(const std::vector<PartSensitivity>& parts) {
  std::string text =
      "Sensitivities (df / f) / (dx / x)\n" + Row("Part", {"cutoff, f0, Q"});
  for (const PartSensitivity& part : parts) {
    std::string cells = Signed(part.cutoff, 3) + ", " + Signed(part.f0, 3);
    if (part.q) cells += ", " + Signed(*part.q, 3);
    text += Row(part.part, {cells});
  }
  return text;
}

// The part, the noise and the sensitivities, when the design has them.
std::string OpAmpReportText(const std::optional<OpAmpReport>& report) {
  // An empty text lets both entry points append the result without a test. PartText comes first
  // with no blank line before it, so its rows continue the block that OpAmpText began.
  if (!report) return "";
  return PartText(*report) + "\n" + NoiseText(report->noise) + "\n" +
         SensitivityText(report->sensitivities);
}

std::string CascadeResponse(const CascadeReport& report,
                            const CascadeAnalysis& analysis) {
  const CascadeSummary& ideal = analysis.ideal;
  const CascadeSummary& chosen = analysis.chosen;
  // Makes the two cells of a row, ideal and chosen, with the same decimals and unit. `sign` is
  // true for errors and deviations, where the direction matters, and false for plain amounts.
  const auto both = [](double a, double b, int decimals, std::string_view unit,
                       bool sign) {
    const auto one = [&](double v) {
      return (sign ? Signed(v, decimals) : Unsigned(v, decimals)) + " " +
             std::string(unit);
    };
    return std::vector<std::string>{one(a), one(b)};
  };
  std::string text =
      Row("Response, ideal op-amps", {"Ideal parts", "Chosen parts"});
  // A power ratio of 2 is 10 * log10(2) = 3.01 dB, so the cutoff is then the -3 dB point itself
  // and needs no rows of its own. The comparison is exact, so the ratio must be set to 2 itself,
  // not computed to something near it.
  const bool edge = report.parts.cutoffPowerRatio != 2;
  if (edge) {
    // A shape with a ripple has its cutoff where the response leaves the ripple band; the other
    // case that gets here is labelled as -6 dB, a power ratio of about 4.
    text += Row(report.request.shape.rippleDb ? "cutoff (ripple band's edge)"
                                              : "cutoff (-6 dB)",
                {Frequency(ideal.cutoffHz), Frequency(chosen.cutoffHz)});
    text += Row("error against the cutoff",
                both(ideal.cutoffErrorPercent, chosen.cutoffErrorPercent, 2,
                     "%", true));
  }
  text +=
      Row("-3 dB point", {Frequency(ideal.f3dbHz), Frequency(chosen.f3dbHz)});
  // With a cutoff defined elsewhere, the -3 dB point is expected to lie off it, so the distance is
  // not called an error.
  text +=
      Row(edge ? "-3 dB against the cutoff" : "error against the cutoff",
          both(ideal.f3dbErrorPercent, chosen.f3dbErrorPercent, 2, "%", true));
  for (std::size_t i = 0; i < kButterworthCheckRatios.size(); ++i) {
    text +=
        Row("against the family, " + ShortestText(kButterworthCheckRatios[i]) +
                " fc",
            both(ideal.deviationDb[i], chosen.deviationDb[i], 2, "dB", true));
  }
  // Written only when both circuits have the figure, since the row compares the two.
  if (ideal.rippleDb && chosen.rippleDb) {
    text += Row("passband ripple",
                both(*ideal.rippleDb, *chosen.rippleDb, 3, "dB", false));
  }
  // A high-pass filter's step response jumps up and settles back to zero, so its excursion past
  // the final value goes below it. The figure is the same field for both kinds; only the word
  // changes.
  text += Row(report.request.kind == FilterKind::kHighPass ? "step: undershoot"
                                                           : "step: overshoot",
              both(ideal.step.overshootPercent, chosen.step.overshootPercent, 2,
                   "%", false));
  text += Row("step: settled to 1 %",
              {SoldValueText(ideal.step.settlingTimeS, "s"),
               SoldValueText(chosen.step.settlingTimeS, "s")});
  return text;
}

}  // namespace

// Stands outside the unnamed namespace, unlike the helpers above, and so has external linkage;
// CascadeSections names its rows with it.
std::string_view SectionKindWords(SectionKind kind) {
  switch (kind) {
    case SectionKind::kFirstOrderHighPass:
      return "first-order high-pass";
    case SectionKind::kSallenKeyHighPass:
      return "Sallen-Key high-pass";
    case SectionKind::kFirstOrderLowPass:
      return "first-order low-pass";
    case SectionKind::kSallenKeyLowPass:
      break;
  }
  return "Sallen-Key low-pass";
}

std::string CascadeText(const CascadeReport& report) {
  std::string text = CascadeHeading(report);
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  // The section table is due even when the analysis failed: the sections are then worked out from
  // the fitted parts by SectionsOf instead of being taken from the analysis.
  text += "\n" +
          CascadeSections(report, analysis ? analysis->chosen.sections
                                           : SectionsOf(report.fitted.chosen));
  if (analysis == nullptr) {
    return text +
           "\nNo response: " + std::get<AnalysisFault>(report.analysis).reason +
           "\n";
  }
  text += "\n" + CascadeResponse(report, *analysis);
  if (analysis->spread) text += "\n" + SpreadText(*analysis->spread);
  // The op-amp block closes the report and follows the spread, which is left out together with its
  // blank line when none was drawn.
  text += "\n" + OpAmpText(analysis->opAmp) + OpAmpReportText(report.opAmp);
  return text;
}

std::string DesignText(const DesignReport& report) {
  // Heading, fit and parts do not depend on the analysis, so they are written before it is looked
  // at and still appear when it is a fault.
  std::string text =
      Heading(report.design) + FitText(report) + "\n" + PartsTable(report);
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    return text +
           "\nNo response: " + std::get<AnalysisFault>(report.analysis).reason +
           "\n";
  }
  text += "\n" + ResponseTable(analysis->summary);
  if (analysis->spread) text += "\n" + SpreadText(*analysis->spread);
  text +=
      "\n" + OpAmpText(analysis->summary.opAmp) + OpAmpReportText(report.opAmp);
  return text;
}

}  // namespace kelvanor
