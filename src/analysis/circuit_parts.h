#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_fault.h"
#include "analysis/section_parts.h"

namespace kelvanor {

// The parts of one of the three circuits. Each capacitor has its own value,
// although a design gives all of them one, because a tolerance spread varies
// every part on its own.
//
// The circuits, with their part names as the schematics draw them; every
// op-amp is a unity-gain follower with its feedback resistor from the output
// to the inverting input:
// - order 1: C1 in series from the input to the non-inverting input, R1 from
//   there to ground; IC1 with R2.
// - order 2: C1 and C2 in series from the input to the non-inverting input,
//   R1 from the node between them to the output, R2 from the non-inverting
//   input to ground; IC1 with R3.
// - order 3: the first order (C1, R1, IC1 with R2), and after it the second
//   order with C2, C3, R3 (to the output), R4 (to ground) and IC2 with R5.
struct CircuitParts {
  int order = 1;  // 1, 2 or 3
  // R1 to R5 in ohms; those the order does not have are 0.
  std::array<double, 5> resistorsOhms{};
  // C1 to C3 in farads; those the order does not have are 0.
  std::array<double, 3> capacitorsFarads{};
  bool operator==(const CircuitParts&) const = default;
};

// How many resistors and capacitors the circuit of `order` has (1, 2 or 3);
// 0 for any other order.
int ResistorCount(int order);
int CapacitorCount(int order);

// The parts that shape the response: every part but the followers' feedback
// resistors, which carry no signal current into an ideal input and so set
// nothing (R2 of the first order, R3 of the second, R2 and R5 of the third).
// Indexes: 0 to 4 are R1 to R5, 5 to 7 are C1 to C3.
struct ResponsePartList {
  std::array<int, 6> indexes{};
  int count = 0;
};
ResponsePartList ResponseParts(int order);
inline constexpr int kFirstCapacitorIndex = 5;

// A part by index as above: its value, and its name ("R1" to "C3").
double PartValue(const CircuitParts& parts, int index);
std::string PartName(int index);

// A fault when `parts` has an order other than 1, 2 or 3, or a part of its
// order that is not a positive finite number of ohms or farads; nothing when
// they can be analysed. `which` names the set in the reason ("ideal",
// "chosen").
std::optional<AnalysisFault> CheckParts(const CircuitParts& parts,
                                        std::string_view which);

// The circuit as the cascade it is: order 1 one first-order high-pass
// section (R1, C1, feedback R2), order 2 one Sallen-Key high-pass section
// (Rf R1, Rg R2, Ca C1, Cb C2, feedback R3), order 3 both (the second with
// Rf R3, Rg R4, Ca C2, Cb C3, feedback R5). Empty for another order.
CascadeParts CascadeOf(const CircuitParts& parts);

}  // namespace kelvanor
