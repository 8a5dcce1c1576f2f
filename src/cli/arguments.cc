/*
 * Turns the arguments of `design` and `batch` into typed settings, a help request or a usage
 * fault. Each parser first registers its options with an OptionParser and keeps the slots it gets
 * back, then lets Parse fill them, and only then reads the slots' text through small readers that
 * return a value or a FieldFault. The first fault ends the parse, so the caller receives complete
 * settings or one complaint. Options common to both commands go through paired Add and Read
 * helpers, tied by structs of slot pointers. In `design` the order of reading matters: the
 * filter's shape decides whether the order and cutoff go to the plain request or to a cascade, and
 * later checks depend on that choice.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "analysis/engineering_text.h"
#include "cli/filter_fields.h"
#include "cli/option_parser.h"
#include "graphics/picture.h"
#include "notation/engineering_number.h"
#include "notation/request_fields.h"
#include "synthesis/filter_synthesis.h"

namespace kelvanor {
namespace {

// A format among fixed words ("text", "json", "csv").
template <typename Format>
auto FormatReader(std::vector<std::pair<std::string_view, Format>> formats,
                  std::string form, std::string problem = "is not a format") {
  // The lambda owns the list and both strings, so it can be returned and called after this
  // function has ended. The words themselves are views, so they must point to storage that
  // outlives the reader, as the literals at the calls do.
  return [formats = std::move(formats), form = std::move(form),
          problem = std::move(problem)](
             std::string_view text) -> std::variant<Format, FieldFault> {
    // The match is exact and case-sensitive: "json" is found, "JSON" falls through to the fault.
    for (const auto& [word, format] : formats) {
      if (text == word) return format;
    }
    return FieldFault{problem, form};
  };
}

// ReadCount enforces the upper bound but lets 0 through, so 0 is refused here. Both failures give
// the same fault, which replaces ReadCount's own so that the hint can name 1 as the lowest scale.
std::variant<std::uint64_t, FieldFault> ReadScale(std::string_view text) {
  auto scale = ReadCount(text, std::uint64_t{kLargestScale});
  // The fault test has to stand first: std::get on a variant that holds a FieldFault would throw.
  if (std::holds_alternative<FieldFault>(scale) ||
      std::get<std::uint64_t>(scale) == 0) {
    return FieldFault{
        "is not a whole number in range",
        "give a whole number from 1 to " + std::to_string(kLargestScale)};
  }
  return scale;
}

// The picture --plot draws, told by the file's ending in any case.
bool EndsWithIgnoringCase(std::string_view path, std::string_view ending) {
  // Compares from the last character backwards. The size test comes first because std::equal takes
  // its length from `ending` and would otherwise run past the start of a shorter path. Only the
  // path's characters are lowered, so `ending` must be given in lower case: "PLOT.PNG" matches
  // ".png", but no path would match ".PNG".
  return path.size() >= ending.size() &&
         std::equal(ending.rbegin(), ending.rend(), path.rbegin(),
                    [](char a, char b) { return a == std::tolower(b); });
}

// Serves --plot and --schematic alike. It judges the name alone and yields only the format; the
// path itself is copied from the slot at the end of ParseDesignArguments.
std::variant<PlotFormat, FieldFault> ReadPlotFormat(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".png")) return PlotFormat::kPng;
  if (EndsWithIgnoringCase(path, ".svg")) return PlotFormat::kSvg;
  return FieldFault{"has no picture type",
                    "give a FILE ending in .png or .svg"};
}

// A window MIN..MAX in engineering notation with the unit allowed after
// each: "1n..470n", "100pF..1uF", "1k..100k".
std::variant<std::pair<double, double>, FieldFault> ReadRange(
    std::string_view text, std::string_view unit, const std::string& form) {
  // One fault serves every way the text can fail, so the user sees the whole rule whichever part
  // was broken. MIN equal to MAX is allowed; a caller that needs a real width must check for it.
  const FieldFault refused{"is not a range MIN..MAX with 0 < MIN <= MAX", form};
  // Splits at the first pair of dots. In "1n..470n" they start at index 2, so the halves are "1n"
  // and, from index 4, "470n". A single decimal point, as in "4.7k..10k", is not taken for the
  // separator.
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) return refused;
  const auto min = ParseEngineeringNumber(text.substr(0, dots), unit);
  const auto max = ParseEngineeringNumber(text.substr(dots + 2), unit);
  if (!std::holds_alternative<double>(min) ||
      !std::holds_alternative<double>(max)) {
    return refused;
  }
  const double low = std::get<double>(min), high = std::get<double>(max);
  // The comparisons are negated so that a NaN, which fails every comparison, is refused too. With
  // `high` finite and `low` at most `high`, both ends are finite.
  if (!(low > 0) || !(low <= high) || !std::isfinite(high)) return refused;
  return std::pair{low, high};
}

// The options of the parts' choice that `design` and `batch` share.
struct FitSlots {
  // These point at the slots that Add returned. They are taken before Parse and read after it, so
  // a slot has to keep its address while further options are registered.
  OptionSlot* fit;
  OptionSlot* capacitorRange;
  OptionSlot* resistorRange;
};

// The initializers must follow the order of FitSlots' members, since they are matched by position.
// The defaults in these help texts are written out by hand, so a change to the default windows in
// FitSettings has to be repeated here.
FitSlots AddFitOptions(OptionParser& command) {
  return {
      &command.Add("--fit", "FIT", "nearest",
                   "best (each section's best standard parts within the "
                   "windows) or nearest (each part rounded, as the screens "
                   "do); default best"),
      &command.Add("--cap-range", "MIN..MAX", "1n..470n",
                   "the capacitors' window of the best fit (default "
                   "100p..1u)"),
      &command.Add("--resistor-range", "MIN..MAX", "1k..100k",
                   "the resistors' window of the best fit (default 1k..100k)"),
  };
}

// Writes into `fit` as it goes, so after a fault some fields may already have changed; both
// callers then drop the whole result. The windows are read in either fit mode, so a malformed
// range is refused even with --fit nearest.
std::optional<UsageFault> ReadFitOptions(const OptionParser& command,
                                         const FitSlots& slots,
                                         FitSettings& fit) {
  if (auto fault = ReadGiven(command, *slots.fit, fit.mode, &ReadFitMode)) {
    return fault;
  }
  // Scratch space for both ranges, starting as {0, 0}. It is copied into the windows only under a
  // Given() test, so an absent option leaves the window's default alone.
  std::pair<double, double> range;
  if (slots.capacitorRange->Given()) {
    if (auto fault = ReadGiven(command, *slots.capacitorRange, range,
                               [](std::string_view text) {
                                 return ReadRange(text, "F",
                                                  "give MIN..MAX in farads, "
                                                  "for example 1n..470n");
                               })) {
      return fault;
    }
    // The range arrives in base units: 1n..470n becomes 1e-9 and 470e-9 farads.
    fit.windows.capacitorMinFarads = range.first;
    fit.windows.capacitorMaxFarads = range.second;
  }
  // Without this test, a command line with only --cap-range would copy the capacitors' farads,
  // still held in `range`, into the resistors' window.
  if (slots.resistorRange->Given()) {
    if (auto fault = ReadGiven(command, *slots.resistorRange, range,
                               [](std::string_view text) {
                                 return ReadRange(text, "ohm",
                                                  "give MIN..MAX in ohms, for "
                                                  "example 1k..100k");
                               })) {
      return fault;
    }
    fit.windows.resistorMinOhms = range.first;
    fit.windows.resistorMaxOhms = range.second;
  }
  return std::nullopt;
}

// The analysis options that `design` and `batch` share.
struct AnalysisSlots {
  // Also handed to ReadOpAmpOptions, which refuses it beside --opamp and records whether it was
  // given.
  OptionSlot* gainBandwidth;
  OptionSlot* capacitorTolerance;
  OptionSlot* trials;
  OptionSlot* seed;
  // The one option here whose help states no default: without it the settings' yield band stays as
  // it was.
  OptionSlot* yieldBand;
  OptionSlot* distribution;
};

AnalysisSlots AddAnalysisOptions(OptionParser& command) {
  // A default-constructed AnalysisSettings supplies most of the figures in the help, so those
  // follow the struct when its defaults change. The default distribution is spelled out in its
  // text and has to be kept in step by hand.
  const AnalysisSettings defaults;
  return {
      &command.Add("--gbw", "FREQ", "10meg",
                   "the op-amp's gain-bandwidth (default " +
                       FrequencyText(defaults.opAmp.gainBandwidthHz, 0) + ")"),
      &command.Add("--cap-tolerance", "PCT", "5",
                   "the capacitors' tolerance in the spread (default " +
                       ShortestText(defaults.spread.capacitorTolerancePercent) +
                       ")"),
      &command.Add("--trials", "N", "500",
                   "trials of the spread, 0 for none (default " +
                       std::to_string(defaults.spread.trials) + ")"),
      &command.Add("--seed", "N", "7",
                   "the spread's random seed (default " +
                       std::to_string(defaults.spread.seed) + ")"),
      &command.Add("--spec", "PCT", "2",
                   "the yield: the share of the trials whose cutoff lies "
                   "within +-PCT of the one asked for"),
      &command.Add("--distribution", "DIST", "normal",
                   "uniform or normal (the tolerance as 3 sigma, truncated "
                   "there): how the spread draws the parts (default "
                   "uniform)"),
  };
}

// Each value goes straight into `settings`, which must come in holding the defaults, because an
// option that was not given adds nothing. A fault can leave the earlier fields changed.
std::optional<UsageFault> ReadAnalysisOptions(const OptionParser& command,
                                              const AnalysisSlots& slots,
                                              AnalysisSettings& settings) {
  if (auto fault = ReadGiven(command, *slots.gainBandwidth,
                             settings.opAmp.gainBandwidthHz, &ReadPositiveHz)) {
    return fault;
  }
  if (auto fault =
          ReadGiven(command, *slots.capacitorTolerance,
                    settings.spread.capacitorTolerancePercent, &ReadPercent)) {
    return fault;
  }
  if (auto fault = ReadGiven(command, *slots.trials, settings.spread.trials,
                             [](std::string_view text) {
                               // The limit caps the work a single command can ask for. 0 is a
                               // valid count and turns the spread off.
                               return ReadCount(text, kMaxSpreadTrials);
                             })) {
    return fault;
  }
  // A seed has no meaningful range, so the bound is the largest 64-bit value and serves only to
  // refuse what would not fit.
  if (auto fault = ReadGiven(
          command, *slots.seed, settings.spread.seed,
          [](std::string_view text) { return ReadCount(text, UINT64_MAX); })) {
    return fault;
  }
  // Guarded so that a yield band is set only on request; without the test, an absent --spec would
  // store a band of 0 percent.
  if (slots.yieldBand->Given()) {
    double percent = 0;
    if (auto fault =
            ReadGiven(command, *slots.yieldBand, percent, &ReadPercent)) {
      return fault;
    }
    // --spec 2 gives {2, 0}. The second member does not come from the command line and starts at
    // zero.
    settings.spread.yieldBand = YieldBand{percent, 0};
  }
  // As the last option, its result is the function's own: a fault, or nothing when all went well.
  // The third argument replaces FormatReader's default wording, "is not a format", which would not
  // suit a distribution.
  return ReadGiven(command, *slots.distribution, settings.spread.distribution,
                   FormatReader<SpreadDistribution>(
                       {{"uniform", SpreadDistribution::kUniform},
                        {"normal", SpreadDistribution::kNormal}},
                       "give uniform or normal", "is not a distribution"));
}

// The op-amp options of `design`.
struct OpAmpSlots {
  // ParseBatchArguments registers these options too, but creates a request from them only when at
  // least one was given.
  OptionSlot* opAmp;
  OptionSlot* supply;
  OptionSlot* swing;
  OptionSlot* noiseBand;
};

// The supply and swing defaults shown in the help come from a default OpAmpRequest and the part's
// name from kClassicOpAmp; the default noise band is text only and must be kept in step by hand.
OpAmpSlots AddOpAmpOptions(OptionParser& command) {
  const OpAmpRequest defaults;
  return {
      &command.Add("--opamp", "NAME", "TL072",
                   "the op-amp of every stage, a part of the op-amp table, or "
                   "suggest (the quietest that meets every stage); default " +
                       std::string(kClassicOpAmp)),
      &command.Add("--supply", "V", "12",
                   "the split supply +-V, checked against the op-amp's range "
                   "(default " +
                       ShortestText(defaults.supplyVolts) + ")"),
      &command.Add("--swing", "VPK", "2.5",
                   "the signal's peak at the input, for the slew rate "
                   "(default " +
                       ShortestText(defaults.swingVoltsPeak) + ")"),
      &command.Add("--noise-band", "F1..F2", "20..20k",
                   "the band of the integrated noise (default 10..100k, or "
                   "the passband where narrower)"),
  };
}

// No op-amp runs on more; the bound keeps the report's figures (twice the
// supply, the full-power bandwidth) finite.
constexpr double kLargestVolts = 1000;

// A reader of a positive voltage up to kLargestVolts whose hint gives
// `example` (the option's own typical value: a supply of 15, a swing of 1).
auto VoltsReader(const char* example) {
  // Captures the bare pointer, not a copy of the text, so `example` must outlive the reader; the
  // calls pass string literals.
  return [example](std::string_view text) -> std::variant<double, FieldFault> {
    const auto volts = ParseEngineeringNumber(text, "V");
    const std::string hint = std::string("give volts, for example ") + example;
    if (const auto* value = std::get_if<double>(&volts)) {
      // Tested before the sign so that a value that is too large gets its own message. The limit
      // itself is accepted: 1000 passes, 1001 is refused.
      if (*value > kLargestVolts) {
        return FieldFault{
            "is more than any op-amp's " + ShortestText(kLargestVolts) + " V",
            hint};
      }
      // Zero, a negative value and a NaN fail this test and join unreadable text at the fault
      // below.
      if (*value > 0) return *value;
    }
    return FieldFault{"is not a positive voltage", hint};
  };
}

// True when any of them was given.
bool AnyGiven(const OpAmpSlots& slots) {
  // Leaves --gbw out on purpose of its caller's rule: in `batch`, --gbw alone creates no op-amp
  // request and is recorded by a flag of its own.
  return slots.opAmp->Given() || slots.supply->Given() ||
         slots.swing->Given() || slots.noiseBand->Given();
}

// Fills the request from the op-amp slots and from the mere presence of --gbw; the frequency
// itself is read by ReadAnalysisOptions. `commandName` serves only the text of the conflict
// message.
std::optional<UsageFault> ReadOpAmpOptions(const OptionParser& command,
                                           std::string_view commandName,
                                           const OpAmpSlots& slots,
                                           const OptionSlot& gainBandwidth,
                                           OpAmpRequest& request) {
  if (slots.opAmp->Given()) {
    // A named part and --gbw would be two sources for the same gain-bandwidth, so the pair is
    // refused before either is used.
    if (gainBandwidth.Given()) {
      return UsageFault{"kelvanor " + std::string(commandName) +
                        ": --gbw is for an op-amp outside the table; give "
                        "--opamp or --gbw, not both"};
    }
    // Kept as typed, "suggest" included. The name is not looked up here, so an unknown part passes
    // this function and is left to whoever uses the request.
    request.name = slots.opAmp->text;
  }
  // Set on each call, also to false, so that later code can tell a gain-bandwidth the user typed
  // from the default one.
  request.gainBandwidthGiven = gainBandwidth.Given();
  if (auto fault = ReadGiven(command, *slots.supply, request.supplyVolts,
                             VoltsReader("15"))) {
    return fault;
  }
  if (auto fault = ReadGiven(command, *slots.swing, request.swingVoltsPeak,
                             VoltsReader("1"))) {
    return fault;
  }
  std::pair<double, double> band;
  if (slots.noiseBand->Given()) {
    if (auto fault = ReadGiven(command, *slots.noiseBand, band,
                               [](std::string_view text) {
                                 return ReadRange(text, "Hz",
                                                  "give F1..F2 in hertz, for "
                                                  "example 20..20k");
                               })) {
      return fault;
    }
    // ReadRange lets both ends be equal, but a band to integrate over needs a width: 1k..1k passes
    // there and is refused here.
    if (!(band.first < band.second)) {
      return command.Refused(*slots.noiseBand,
                             FieldFault{"is not a band F1..F2 with F1 < F2",
                                        "give F1..F2 in hertz, for example "
                                        "20..20k"});
    }
    request.noiseBandHz = band;
  }
  return std::nullopt;
}

// Shared by both footers so that the two help texts explain FREQ and PCT in the same words.
constexpr const char* kFrequencyNote =
    "FREQ is in hertz in engineering notation: 1000, 1e3, 1k, 4.7k, 2.2M or "
    "2.2meg\n(mega), 500m (milli), 1kHz; every multiplier in either case but "
    "m and M.\nPCT is a percentage, with or without %.\n";

// The leading std::string is needed, since two C strings cannot be joined with +. The escapes CE
// A9 are the UTF-8 bytes of the capital omega that stands for ohm.
std::string DesignFooter() {
  return std::string(kFrequencyNote) + "The cutoff is above 0 and at most " +
         kHighestCutoffText +
         "; one below what the capacitor series\ncan serve is refused with the "
         "lowest that can be "
         "designed.\n"
         "The best fit (--fit best) tries, for each section, every capacitor "
         "of the\ncapacitor series within --cap-range and each resistor's two "
         "standard\nneighbours of its ideal value within --resistor-range, and "
         "keeps the parts\nwhose response deviates least at 0.5, 1 and 2 x the "
         "section's f0; when none\nfit, the windows widen step by step (to 5p.."
         "10u and 100..1meg) and the output\nsays why. --fit nearest gives the "
         "screens' parts. Text and CSV show the parts as\nsold (\"1.8 k\xCE\xA9"
         "\"); the JSON keeps the results panel's texts; man kelvanor\n"
         "describes it. Output files are written whole or not at all.\n"
         "\n"
         "Examples:\n"
         "  kelvanor design --order 2 --cutoff 1k\n"
         "  kelvanor design --order 3 --cutoff 4.7k --tolerance 5 --format "
         "json\n"
         "  kelvanor design --order 1 --cutoff 60Hz --spice hpf.cir --bom "
         "bom.csv\n"
         "  kelvanor design --order 2 --cutoff 10k --plot response.svg "
         "--trials 0\n"
         "  kelvanor design --order 6 --cutoff 1k --kind lowpass --family "
         "chebyshev\n    --ripple 0.5 --spice lpf.cir\n"
         "  kelvanor design --order 8 --cutoff 1k --kind lowpass --plot "
         "step.svg --view step\n"
         "\n"
         "Exit status: 0 designed; 1 a data file or an output file failed; 2 "
         "a bad\ncommand line (one line on standard error says what is wrong "
         "and what to give).\n";
}

// The doubled backslashes in the printf examples print as \n, which the user's own printf then
// turns into line breaks. Adjacent literals are merged before any + applies, so the note has to be
// a std::string for the sum to compile.
std::string BatchFooter() {
  return "Reads one design a line from FILE, or standard input when FILE is "
         "missing or -,\nas CSV: order,cutoff,tolerance (the tolerance 1 % "
         "when left out). Blank lines and\ncomments from # on are allowed. A "
         "first line that names columns is the header:\norder and cutoff, "
         "and any of tolerance, kind, family, ripple, fit and opamp, in\nany "
         "order; each field is read as design reads its option, an empty one "
         "taking\nthe option given here. A column of another name ends the "
         "batch (status 2).\nWrites a result "
         "for each design line, in the order of the input: a\nJSON object a "
         "line (jsonl) or a CSV row under a header (csv). A line that\ncannot "
         "be designed gives an error record with its line number, and the "
         "batch\ngoes on. On a terminal a long batch shows its progress on "
         "standard error.\n" +
         std::string(kFrequencyNote) +
         "\n"
         "Examples:\n"
         "  printf '1,1k,5\\n2,4.7k\\n' | kelvanor batch\n"
         "  printf 'order,cutoff,family\\n6,1k,bessel\\n' | kelvanor batch "
         "--kind lowpass\n"
         "  kelvanor batch designs.csv --format csv --trials 0 > results.csv\n"
         "\n"
         "Exit status: 0 every line designed; 1 some line was not, a data "
         "file failed\nor standard output failed; 2 a bad command line, a "
         "header it cannot read or\nan input that cannot be read; 128 + n "
         "signal n, after the record in hand.\n";
}

// --kind, --family and --ripple into the cascade's shape; the ripple only
// for Chebyshev, 1 dB unless given.
std::optional<UsageFault> ReadShapeOptions(const OptionParser& command,
                                           const OptionSlot& kind,
                                           const OptionSlot& family,
                                           const OptionSlot& ripple,
                                           CascadeRequest& cascade) {
  // Kind and family are settled before the ripple, because the family decides whether a ripple is
  // allowed. The order is not read here; the caller adds it before checking the shape.
  if (auto fault = ReadGiven(command, kind, cascade.kind, &ReadKind)) {
    return fault;
  }
  if (auto fault =
          ReadGiven(command, family, cascade.shape.family, &ReadFamily)) {
    return fault;
  }
  // Tests the family in effect, not whether --family was given: --ripple 0.5 without --family is
  // refused as well, since the default family has no ripple.
  if (cascade.shape.family != FilterFamily::kChebyshev) {
    if (ripple.Given()) {
      return command.Fault(
          "--ripple is the passband ripple of a Chebyshev "
          "filter; give --family chebyshev with it");
    }
    return std::nullopt;
  }
  // Starts at the default, so a Chebyshev filter without --ripple still gets a definite value.
  double decibels = kDefaultRippleDb;
  if (auto fault = ReadGiven(command, ripple, decibels, &ReadRippleDb)) {
    return fault;
  }
  cascade.shape.rippleDb = decibels;
  return std::nullopt;
}

}  // namespace

// The slots are bound by reference before Parse and hold the user's text after it. `files` is
// needed only for the cutoff of a classic filter, whose lower limit is looked up from it.
std::variant<DesignArguments, HelpRequested, UsageFault> ParseDesignArguments(
    const std::vector<std::string>& arguments, const ValueFiles& files) {
  OptionParser command(
      "design",
      "Design one active op-amp filter, high-pass or low-pass, and print "
      "its parts and response.",
      DesignFooter());
  const OptionSlot& order =
      command.Add("--order", "N", "2",
                  "the filter's order: " + OrderRangeText() + " (required)");
  const OptionSlot& cutoff = command.Add("--cutoff", "FREQ", "4.7k",
                                         "the cutoff frequency (required)");
  const OptionSlot& kind = command.Add(
      "--kind", "KIND", "lowpass", "highpass or lowpass (default highpass)");
  const OptionSlot& family =
      command.Add("--family", "FAMILY", "bessel",
                  "butterworth, bessel, chebyshev or linkwitz-riley (default "
                  "butterworth)");
  const OptionSlot& ripple = command.Add(
      "--ripple", "DB", "0.5",
      "Chebyshev's passband ripple, " + RippleRangeText() + " (default 1)");
  const OptionSlot& tolerance =
      command.Add("--tolerance", "PCT", "5",
                  "the resistor tolerance: 1, 5 or 10 (default 1)");
  const OptionSlot& format = command.Add("--format", "FORMAT", "json",
                                         "text, json or csv (default text)");
  const FitSlots fit = AddFitOptions(command);
  const AnalysisSlots analysis = AddAnalysisOptions(command);
  const OpAmpSlots opAmp = AddOpAmpOptions(command);
  const OptionSlot& spice =
      command.Add("--spice", "FILE", "hpf.cir",
                  "write a SPICE netlist of the chosen circuit");
  const OptionSlot& spiceDialect =
      command.Add("--spice-dialect", "NAME", "ltspice",
                  "the netlist's simulator: ngspice (default) or ltspice");
  const OptionSlot& bom = command.Add("--bom", "FILE", "bom.csv",
                                      "write a bill of materials as CSV");
  const OptionSlot& scale =
      command.Add("--scale", "N", "2",
                  "zoom of the PNG pictures, 1 to " +
                      std::to_string(kLargestScale) + " (default 1)");
  const OptionSlot& plot =
      command.Add("--plot", "FILE", "response.svg",
                  "write the response, .png as the screen or .svg");
  const OptionSlot& view =
      command.Add("--view", "VIEW", "step",
                  "what --plot draws: magnitude (default), phase, delay, "
                  "step or noise");
  const OptionSlot& noise =
      command.Add("--noise", "FILE.csv", "noise.csv",
                  "write the output noise density over the noise band, the "
                  "total and each source's, as CSV");
  const OptionSlot& response =
      command.Add("--response", "FILE.csv", "response.csv",
                  "write frequency, magnitude, phase and group delay as CSV");
  const OptionSlot& schematic =
      command.Add("--schematic", "FILE.png|FILE.svg", "schematic.png",
                  "write the schematic screen with its parts list as PNG "
                  "(a cascade's: also SVG)");

  // Comes before the checks for required options, so that a request for help is answered even
  // without --order and --cutoff.
  if (auto end = command.Parse(arguments)) {
    return AsParseResult<DesignArguments>(*end);
  }
  // Asked for in this order, so a command line that lacks both is told about --order first.
  if (!order.Given()) return command.Missing(order);
  if (!cutoff.Given()) return command.Missing(cutoff);

  DesignArguments parsed;
  // The default tolerance, overwritten below when --tolerance is given and then copied into the
  // cascade if there is one.
  parsed.request.tolerancePercent = 1;
  // A working copy that takes the shape of every design, because classifying the filter needs the
  // shape first. It reaches the result only if the filter is not a classic one.
  CascadeRequest cascade;
  if (auto fault = ReadShapeOptions(command, kind, family, ripple, cascade)) {
    return *fault;
  }
  // Reads the order under the cascade's rules, which must happen before CheckShape and
  // IsClassicFilter, as both judge the complete shape.
  if (auto fault =
          ReadGiven(command, order, cascade.shape.order, &ReadCascadeOrder)) {
    return *fault;
  }
  // An order the family has no filter of is a bad command line, refused
  // before any design as every other bad value is.
  if (auto fault = CheckShape(cascade.shape)) {
    return command.Fault(fault->reason);
  }
  // Chooses which half of the result is filled. A classic filter uses `request` and leaves
  // `parsed.cascade` empty, and later code tells the two apart by that. The order is read a second
  // time from the same slot, now under the classic filter's rules.
  if (IsClassicFilter(cascade.shape, cascade.kind)) {
    if (auto fault =
            ReadGiven(command, order, parsed.request.order, &ReadOrder)) {
      return *fault;
    }
    // The order has to be in `request` by now: the lowest cutoff allowed depends on it, and the
    // reader picks it up by reference.
    if (auto fault = ReadGiven(command, cutoff, parsed.request.cutoffHz,
                               [&](std::string_view text) {
                                 return ReadCutoffHz(text, parsed.request.order,
                                                     LowestCutoffs(files));
                               })) {
      return *fault;
    }
  } else {
    if (auto fault = ReadGiven(command, cutoff, cascade.cutoffHz,
                               &ReadCascadeCutoffHz)) {
      return *fault;
    }
    // Copied only once the cutoff is in; a later change to the local `cascade` would not reach the
    // result. In this branch the order and cutoff in `request` keep their initial values.
    parsed.cascade = cascade;
  }
  if (auto fault =
          ReadGiven(command, tolerance, parsed.request.tolerancePercent,
                    &ReadTolerancePercent)) {
    return *fault;
  }
  // The cascade carries its own tolerance, so the copy must follow the reading above; made
  // earlier, it would miss what --tolerance says.
  if (parsed.cascade) {
    parsed.cascade->tolerancePercent = parsed.request.tolerancePercent;
  }
  if (auto fault =
          ReadGiven(command, format, parsed.format,
                    FormatReader<DesignFormat>({{"text", DesignFormat::kText},
                                                {"json", DesignFormat::kJson},
                                                {"csv", DesignFormat::kCsv}},
                                               "give text, json or csv"))) {
    return *fault;
  }
  if (auto fault = ReadFitOptions(command, fit, parsed.fit)) return *fault;
  // Can be judged only now that both the kind of filter and the fit mode are known. It stops, for
  // example, a sixth-order low-pass with --fit nearest.
  if (parsed.cascade && parsed.fit.mode == FitMode::kNearest) {
    return command.Fault("--fit nearest " + std::string(kNearestIsClassicOnly) +
                         "; give --fit best");
  }
  if (auto fault = ReadAnalysisOptions(command, analysis, parsed.analysis)) {
    return *fault;
  }
  // Takes the --gbw slot from the analysis options because the conflict with --opamp spans both
  // groups.
  if (auto fault = ReadOpAmpOptions(command, "design", opAmp,
                                    *analysis.gainBandwidth, parsed.opAmp)) {
    return *fault;
  }
  if (auto fault =
          ReadGiven(command, scale, parsed.exports.scale, &ReadScale)) {
    return *fault;
  }
  // The slot's text is a path, but what is read from it here is the format its ending names.
  if (auto fault = ReadGiven(command, plot, parsed.exports.plotFormat,
                             &ReadPlotFormat)) {
    return *fault;
  }
  // The return type is spelled out because the two returns have different types, from which none
  // could be deduced.
  if (auto fault = ReadGiven(
          command, view, parsed.exports.plotView,
          [](std::string_view text) -> std::variant<PlotView, FieldFault> {
            if (auto named = PlotViewNamed(text)) return *named;
            return FieldFault{"is not a view",
                              "give magnitude, phase, delay, step or noise"};
          })) {
    return *fault;
  }
  // Follows the reading of the value, so a misspelt view is reported before the missing --plot.
  if (view.Given() && !plot.Given()) {
    return command.Fault("--view needs --plot FILE");
  }
  if (auto fault = ReadGiven(command, schematic, parsed.exports.schematicFormat,
                             &ReadPlotFormat)) {
    return *fault;
  }
  if (auto fault =
          ReadGiven(command, spiceDialect, parsed.exports.spiceDialect,
                    FormatReader<SpiceDialect>(
                        {{"ngspice", SpiceDialect::kNgspice},
                         {"ltspice", SpiceDialect::kLtspice}},
                        "give ngspice or ltspice", "is not a simulator"))) {
    return *fault;
  }
  // A classic filter's schematic is PNG only. The test does not ask whether --schematic was given,
  // so it relies on the default schematicFormat not being kSvg; otherwise every classic design
  // would be refused.
  if (!parsed.cascade && parsed.exports.schematicFormat == PlotFormat::kSvg) {
    return command.Fault(
        "--schematic draws the screen of orders 1 to 3 as PNG: give a FILE "
        "ending in .png");
  }
  // Only an explicit dialect needs a netlist to apply to; the default one is harmless without
  // --spice.
  if (spiceDialect.Given() && !spice.Given()) {
    return command.Fault("--spice-dialect needs --spice FILE");
  }
  // The paths are copied as typed and nothing is opened during parsing. Unlike the two picture
  // paths, the netlist, parts list, response and noise paths have no ending checked.
  parsed.exports.spicePath = spice.text;
  parsed.exports.bomPath = bom.text;
  parsed.exports.plotPath = plot.text;
  parsed.exports.schematicPath = schematic.text;
  parsed.exports.responsePath = response.text;
  parsed.exports.noisePath = noise.text;
  return parsed;
}

// The shape options are only defaults for lines that leave a field out, so they are stored singly
// and not checked against each other. --ripple without --family chebyshev is thus accepted here,
// though `design` refuses it, because a line may name that family itself.
std::variant<BatchArguments, HelpRequested, UsageFault> ParseBatchArguments(
    const std::vector<std::string>& arguments) {
  OptionParser command(
      "batch",
      "Design many active op-amp filters, high-pass or low-pass, one a "
      "line of CSV.",
      BatchFooter());
  // Declared before Parse because the operand is bound to its inputPath, which parsing fills in
  // directly.
  BatchArguments parsed;
  command.AddOperand("FILE", parsed.inputPath,
                     "the designs, CSV (default: standard input)");
  const OptionSlot& format =
      command.Add("--format", "FORMAT", "csv", "jsonl or csv (default jsonl)");
  const OptionSlot& kind =
      command.Add("--kind", "KIND", "lowpass",
                  "highpass or lowpass, for the lines without a kind "
                  "(default highpass)");
  const OptionSlot& family = command.Add(
      "--family", "FAMILY", "bessel",
      "butterworth, bessel, chebyshev or linkwitz-riley, for the lines "
      "without a family (default butterworth)");
  const OptionSlot& ripple =
      command.Add("--ripple", "DB", "0.5",
                  "the ripple of the Chebyshev lines without a ripple, " +
                      RippleRangeText() + " (default 1)");
  const FitSlots fit = AddFitOptions(command);
  const AnalysisSlots analysis = AddAnalysisOptions(command);
  const OpAmpSlots opAmp = AddOpAmpOptions(command);
  if (auto end = command.Parse(arguments))
    return AsParseResult<BatchArguments>(*end);
  if (auto fault = ReadGiven(
          command, format, parsed.format,
          FormatReader<BatchFormat>(
              {{"jsonl", BatchFormat::kJsonLines}, {"csv", BatchFormat::kCsv}},
              "give jsonl or csv"))) {
    return *fault;
  }
  if (auto fault = ReadGiven(command, kind, parsed.kind, &ReadKind)) {
    return *fault;
  }
  if (auto fault = ReadGiven(command, family, parsed.family, &ReadFamily)) {
    return *fault;
  }
  // Guarded so that rippleDb changes only when the option was given; the 0 is a mere starting
  // value, replaced by the reader or dropped with the fault.
  if (ripple.Given()) {
    double decibels = 0;
    if (auto fault = ReadGiven(command, ripple, decibels, &ReadRippleDb)) {
      return *fault;
    }
    parsed.rippleDb = decibels;
  }
  // --fit nearest is not weighed against the filter here, since the order and shape of each design
  // are not known until its line is read.
  if (auto fault = ReadFitOptions(command, fit, parsed.fit)) return *fault;
  if (auto fault = ReadAnalysisOptions(command, analysis, parsed.analysis)) {
    return *fault;
  }
  // Stored apart from the op-amp request, which does not exist when --gbw is the only such option.
  parsed.gainBandwidthGiven = analysis.gainBandwidth->Given();
  // The request is created only when an op-amp option was given, so an empty one means that none
  // was. It must exist before the call below, which fills it in place.
  if (AnyGiven(opAmp)) {
    parsed.opAmp.emplace();
    if (auto fault = ReadOpAmpOptions(command, "batch", opAmp,
                                      *analysis.gainBandwidth, *parsed.opAmp)) {
      return *fault;
    }
  }
  return parsed;
}

}  // namespace kelvanor
