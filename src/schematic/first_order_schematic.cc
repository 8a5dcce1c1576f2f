#include "schematic/schematic_plan.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

constexpr DrawingStep kCircuit[] = {
    Line(390, 147, 480, 147),  // output wire, apex to Vout
    Line(273, 170, 319, 170),  // inverting input
    Line(188, 115, 319, 115),  // non-inverting input from the junction
    Line(188, 115, 148, 115),  // C1 to the junction side
    Line(143, 115, 103, 115),  // C1 to Vin
    Line(330, 245, 273, 245),  // feedback, left of R2
    Line(390, 245, 425, 245),  // feedback, right of R2
    Line(208, 240, 228, 240),  // ground, top bar
    Line(211, 245, 225, 245),  // ground, middle bar
    Line(214, 250, 222, 250),  // ground, bottom bar
    Line(319, 95, 319, 190),   // IC1 input side
    Line(273, 170, 273, 245),  // feedback up to the inverting input
    Line(360, 166, 360, 200),  // -Vee lead, pin 4
    Line(360, 85, 360, 124),   // +Vcc lead, pin 7
    Line(148, 105, 148, 125),  // C1 plate on the junction side
    Line(143, 105, 143, 125),  // C1 plate on the input side
    Line(218, 115, 218, 150),  // R1 upper lead
    Line(425, 147, 425, 245),  // feedback down from the output junction
    Line(218, 210, 218, 240),  // R1 lower lead to ground
    Line(319, 95, 390, 147),   // IC1 upper side
    Line(319, 190, 390, 147),  // IC1 lower side
    ZigZag({{{330, 245},
             {335, 240},
             {345, 250},
             {355, 240},
             {365, 250},
             {375, 240},
             {385, 250},
             {390, 245}}}),  // R2
    ZigZag({{{218, 150},
             {223, 155},
             {213, 165},
             {223, 175},
             {213, 185},
             {223, 195},
             {213, 205},
             {218, 210}}}),  // R1
    Circle(483, 147, 3),     // Vout terminal
    Circle(100, 115, 3),     // Vin terminal
    Circle(218, 115, 2),     // junction of C1, R1 and pin 3
    Circle(425, 147, 2),     // output junction
    Circle(360, 203, 3),     // -Vee terminal
    Circle(360, 83, 3),      // +Vcc terminal
};

constexpr Label kLabels[] = {
    {5, 44, "+Vcc"}, {14, 44, "-Vee"}, {10, 63, "Vout"}, {8, 42, "+"},
    {11, 42, "-"},   {10, 43, "IC1"},  {6, 18, "C1"},    {8, 10, "Vin"},
    {11, 25, "R1"},  {17, 46, "R2"},   {7, 39, "3"},     {12, 39, "2"},
    {9, 50, "6"},    {8, 47, "7"},     {11, 47, "4"},
};

constexpr DrawingLayer kLayers[] = {{kCircuit, kLabels}};

constexpr SchematicPlan kPlan = {FilterOrder::kFirst, kLayers};

}  // namespace

const SchematicPlan& FirstOrderSchematicPlan() { return kPlan; }

void DrawFirstOrderSchematic(TextConsole& console) {
  DrawSchematic(console, kPlan);
}

}  // namespace kelvanor
