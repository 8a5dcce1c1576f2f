#include "schematic/schematic_plan.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

// The two stages and the package pin-out: each path a point and the turtle
// strings that run on from it.
constexpr DrawingStep kCircuitAndPackage[] = {
    Path(21, 115, "R19"),  // "in" to C1
    Path(40, 110, "D10"),  // C1 plate, input side
    Path(44, 110, "D10"),  // C1 plate, R1 side
    Path(44, 115,          // C1 to the junction, then R1 down to ground
         "R40 D20 F3 G6 F6 G6 F6 G6 F3 D20"),
    Path(79, 191, "R10"),       // R1 ground, top bar
    Path(81, 195, "R6"),        // R1 ground, middle bar
    Path(83, 199, "R2"),        // R1 ground, bottom bar
    Path(84, 115, "R60"),       // junction to op-amp 1
    Path(144, 105, "D41"),      // op-amp 1 input side
    Path(144, 105, "F21 G21"),  // op-amp 1 sloping sides
    Path(156, 117, "U17"),      // op-amp 1 +Vcc lead
    Path(156, 136, "D18"),      // op-amp 1 -Vee lead
    Path(165, 126, "R70"),      // op-amp 1 output to C2
    Path(144, 136,              // R2 loop, inverting input to output junction
         "L20 D60 R20 E3 F6 E6 F6 E6 F6 E3 R20 U71"),
    Path(235, 121, "D10"),      // C2 plate, op-amp 1 side
    Path(239, 121, "D10"),      // C2 plate, C3 side
    Path(239, 126, "R61"),      // C2 to C3 through their junction
    Path(300, 121, "D10"),      // C3 plate, C2 side
    Path(304, 121, "D10"),      // C3 plate, op-amp 2 side
    Path(304, 126, "R90"),      // C3 to op-amp 2 through its junction
    Path(394, 116, "D41"),      // op-amp 2 input side
    Path(394, 116, "F21 G21"),  // op-amp 2 sloping sides
    Path(406, 128, "U12"),      // op-amp 2 +Vcc lead
    Path(406, 147, "D10"),      // op-amp 2 -Vee lead
    Path(415, 137, "R90"),      // op-amp 2 output to "out"
    Path(270, 127,              // R3, C2-C3 junction to the output junction
         "U50 R80 E3 F6 E6 F6 E6 F6 E3 R70 D60"),
    Path(339, 125,  // R4 down to ground
         "D20 F3 G6 F6 G6 F6 G6 F3 D20"),
    Path(334, 202, "R10"),  // R4 ground, top bar
    Path(336, 207, "R6"),   // R4 ground, middle bar
    Path(338, 212, "R2"),   // R4 ground, bottom bar
    Path(394, 147,          // R5 loop, inverting input to output junction
         "L20 D50 R20 E3 F6 E6 F6 E6 F6 E3 R26 U59"),
    Path(396, 146, "R3"),                 // minus mark in op-amp 2
    Path(396, 127, "R3"),                 // plus mark in op-amp 2, bar
    Path(398, 126, "D3"),                 // plus mark in op-amp 2, stem
    Circle(426, 303, 2),                  // package pin-1 dot
    Path(438, 295, "D10 R25 U10"),        // package notch
    Path(418, 295, "R65 D123 L65 U123"),  // package body
    Path(418, 295,                        // left tabs, pins 1 to 4
         "D8 L13 D17 R13 D14 L13 D18 R13 D14 L13 D18 R13 D14 L13 D18 R13"),
    Path(483, 295,  // right tabs, pins 8 to 5
         "D8 R15 D17 L15 D14 R15 D18 L15 D14 R15 D18 L15 D14 R15 D18 L15"),
};

constexpr Label kPackageLabels[] = {
    {18, 55, "IC1,2"}, {20, 49, "NC"},  {20, 52, "1"}, {22, 48, "-IN"},
    {22, 52, "2"},     {24, 48, "+IN"}, {24, 52, "3"}, {26, 49, "V-"},
    {26, 52, "4"},     {20, 64, "NC"},  {20, 62, "8"}, {22, 64, "V+"},
    {22, 62, "7"},     {24, 64, "OUT"}, {24, 62, "6"}, {26, 64, "NC"},
    {26, 62, "5"},
};

constexpr DrawingStep kTerminalsAndJunctions[] = {
    Circle(19, 115, 2),   // "in"
    Circle(84, 115, 2),   // C1, R1, op-amp 1
    Circle(200, 126, 2),  // op-amp 1 output
    Circle(270, 126, 2),  // C2, C3, R3
    Circle(339, 126, 2),  // C3, R4, op-amp 2
    Circle(508, 137, 2),  // "out"
    Circle(456, 137, 2),  // output junction
    Circle(156, 98, 2),   // op-amp 1 +Vcc
    Circle(156, 157, 2),  // op-amp 1 -Vee
    Circle(406, 114, 2),  // op-amp 2 +Vcc
    Circle(406, 159, 2),  // op-amp 2 -Vee
};

constexpr Label kCircuitLabels[] = {
    {9, 66, "out"},   {9, 2, "in"},     {7, 18, "+"},    {10, 18, "-"},
    {6, 5, "C1"},     {6, 18, "+Vcc"},  {7, 49, "+Vcc"}, {10, 8, "R1"},
    {11, 18, "-Vee"}, {11, 52, "-Vee"}, {14, 20, "R2"},  {7, 30, "C2"},
    {7, 37, "C3"},    {4, 46, "R3"},    {11, 40, "R4"},  {14, 52, "R5"},
};

// The package labels come before the terminal circles, the circuit labels
// after them.
constexpr DrawingLayer kLayers[] = {
    {kCircuitAndPackage, kPackageLabels},
    {kTerminalsAndJunctions, kCircuitLabels},
};

constexpr SchematicPlan kPlan = {FilterOrder::kThird, kLayers};

}  // namespace

const SchematicPlan& ThirdOrderSchematicPlan() { return kPlan; }

void DrawThirdOrderSchematic(TextConsole& console) {
  DrawSchematic(console, kPlan);
}

}  // namespace kelvanor
