#pragma once

#include <optional>
#include <string>
#include <variant>

#include "analysis/analysis_fault.h"
#include "analysis/circuit_parts.h"
#include "analysis/op_amp_model.h"
#include "analysis/section_parts.h"

namespace kelvanor {

// A SPICE netlist of the circuit of `parts` as the schematic draws it: its
// part names (R1 to R5, C1 to C3, the op-amps XIC1 and XIC2), its terminals
// as nodes (Vin, Vout, Vcc, Vee for the first and second order; in, out,
// Vcc, Vee for the third), the other nodes named after what they join
// (plus and minus: the op-amp inputs, mid: between two series capacitors,
// out1: the first op-amp's output). A 1 V AC source drives the input, the
// supply is +-15 V (the panel's range is +-5 to 22 V).
//
// The op-amps are the subcircuit OPAMP: with `opAmp` the single-pole model
// of SinglePoleOpAmp (a transconductance into R || C, then a buffer, and
// the input capacitance, when it has one, from the non-inverting input to
// ground), without it an ideal one (a gain of 1e9). An AC sweep from a
// hundredth of the -3 dB point to a hundred times it (and the op-amp's
// gain-bandwidth), 1000 points a decade, and the measurements f3db, the -3 dB
// point, and with an op-amp upper_f3db, the upper edge, in the forms of one
// simulator: for ngspice a control block (its .meas lines would warn of the
// vdb() vector they save), which prints "f3db = 5.082037e+03" and quits; for
// LTspice the .ac line and .meas lines on mag(V(node)). An edge that the
// analysis does not find is not measured (a comment says so). Values use
// SPICE's suffixes (k, Meg, u, n, p; never M), which both read alike.
//
// A fault when the parts, or the op-amp's figures, cannot be analysed.
enum class SpiceDialect { kNgspice, kLtspice };
std::variant<std::string, AnalysisFault> SpiceNetlist(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    SpiceDialect dialect = SpiceDialect::kNgspice);

// A cascade's netlist as its schematic names it: R1.., C1.., XIC1.. in
// signal order (PartNames); the terminals in and out; each section's nodes
// plus<n> and minus<n> (its op-amp's inputs), mid<n> (between its two
// series parts) and out<n> (its output; the last one is out). The supply
// and the OPAMP subcircuit are those of SpiceNetlist.
//
// The response (`step` false): a 1 V AC source and the sweep of
// SpiceNetlist in the forms of `dialect`, with the measurements f3db (the
// first crossing upwards of a high-pass, the last downwards of a low-pass)
// and, with an op-amp and a high-pass, upper_f3db; for a cutoff defined at
// another level than -3 dB, `cutoff` at that level the same way.
//
// The step (`step` true; ngspice runs one kind of analysis per netlist
// whose measurements it all reports): a 1 V step rising in a ten-thousandth
// of the -3 dB point's period, a `.tran` run for the time the analysis's
// step response takes, and `peak` (a low-pass) or `trough` (a high-pass),
// the output's largest or smallest value.
//
// A fault when the parts, or the op-amp's figures, cannot be analysed, or
// the cutoff's power ratio (1 / |H|^2, 2 for -3 dB) is not a positive
// finite number.
struct CascadeNetlistRequest {
  std::string title;  // the first line, for example "kelvanor 6th-order ..."
  CascadeParts parts;
  std::optional<SinglePoleOpAmp> opAmp;
  double cutoffPowerRatio = 2;
  bool step = false;
  SpiceDialect dialect = SpiceDialect::kNgspice;
};
std::variant<std::string, AnalysisFault> CascadeSpiceNetlist(
    const CascadeNetlistRequest& request);

// A value in SPICE's form: "1.8k", "82n", "2.2Meg", "500m", with every
// digit of its shortest text (significantDigits 0, see ToEngineering) or
// rounded to `significantDigits`.
std::string SpiceNumber(double value, int significantDigits = 0);

}  // namespace kelvanor
