#include "schematic/schematic_plan.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

constexpr DrawingStep kCircuit[] = {
    Line(390, 147, 512, 147),  // output wire, apex to Vout
    Line(300, 170, 319, 170),  // inverting input
    Line(200, 115, 148, 115),  // C2 back to C1 through their junction
    Path(200, 105, "D20"),     // C2 plate on the C1 side
    Path(205, 105, "D20"),     // C2 plate on the op-amp side
    Path(205, 115, "R113"),    // C2 to the non-inverting input
    Path(175, 115,             // R1, from the C1-C2 junction to the output
         "U80 R90 E5 F10 E10 F10 E10 F10 E5 R100 D121"),
    Line(143, 115, 103, 115),  // C1 to Vin
    Line(330, 245, 300, 245),  // feedback, left of R3
    Line(390, 245, 425, 245),  // feedback, right of R3
    Line(235, 240, 263, 240),  // ground, top bar
    Line(239, 245, 260, 245),  // ground, middle bar
    Line(243, 250, 257, 250),  // ground, bottom bar
    Line(319, 95, 319, 190),   // IC1 input side
    Line(300, 170, 300, 245),  // feedback up to the inverting input
    Line(360, 166, 360, 200),  // -Vee lead, pin 4
    Line(360, 85, 360, 124),   // +Vcc lead, pin 7
    Line(148, 105, 148, 125),  // C1 plate on the C2 side
    Line(143, 105, 143, 125),  // C1 plate on the input side
    Line(250, 115, 250, 150),  // R2 upper lead
    Turtle("F5 G10 F10 G10 F10 G10 F5 D30"),  // R2 on from the lead, to ground
    Line(425, 147, 425, 245),  // feedback down from the output junction
    Line(319, 95, 390, 147),   // IC1 upper side
    Line(319, 190, 390, 147),  // IC1 lower side
    ZigZag({{{330, 245},
             {335, 240},
             {345, 250},
             {355, 240},
             {365, 250},
             {375, 240},
             {385, 250},
             {390, 245}}}),  // R3
    Circle(516, 147, 3),     // Vout terminal
    Circle(100, 115, 3),     // Vin terminal
    Circle(250, 115, 2),     // junction of C2, R2 and pin 3
    Circle(175, 115, 2),     // junction of C1, C2 and R1
    Circle(425, 147, 2),     // output junction
    Circle(360, 203, 3),     // -Vee terminal
    Circle(360, 83, 3),      // +Vcc terminal
};

constexpr Label kLabels[] = {
    {5, 44, "+Vcc"}, {14, 44, "-Vee"}, {10, 67, "Vout"}, {8, 42, "+"},
    {11, 42, "-"},   {10, 43, "IC1"},  {6, 18, "C1"},    {8, 10, "Vin"},
    {12, 29, "R2"},  {17, 46, "R3"},   {6, 25, "C2"},    {4, 36, "R1"},
    {7, 39, "3"},    {12, 39, "2"},    {9, 50, "6"},     {8, 47, "7"},
    {11, 47, "4"},
};

constexpr DrawingLayer kLayers[] = {{kCircuit, kLabels}};

constexpr SchematicPlan kPlan = {FilterOrder::kSecond, kLayers};

}  // namespace

const SchematicPlan& SecondOrderSchematicPlan() { return kPlan; }

void DrawSecondOrderSchematic(TextConsole& console) {
  DrawSchematic(console, kPlan);
}

}  // namespace kelvanor
