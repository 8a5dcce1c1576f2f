/*
 * Turns a list of filter sections into a picture made of plain data: white line segments and texts
 * placed in character cells. LayOutCascadeSchematic chooses the grid of rows and cells, then hands
 * each section to DrawSection with its cell's top-left corner. DrawSection asks PlacesOf which
 * part goes where, picks the matching symbols and emits them through Drawing, which appends to the
 * one CascadeSchematic being built. Wires meet symbols only because the fixed offsets agree with
 * each other, so changing one alone can leave a gap.
 */
#include "plot/cascade_schematic.h"

#include <algorithm>

namespace kelvanor {
namespace {

struct Segment {
  int x1, y1, x2, y2;
};

// The symbols, as segments from their anchor: a two-terminal part spans
// kPartLength pixels from its anchor, rightwards or downwards.
constexpr int kPartLength = 48;
constexpr Segment kResistorAcross[] = {
    {0, 0, 4, 0},    {4, 0, 8, -4},   {8, -4, 16, 4},  {16, 4, 24, -4},
    {24, -4, 32, 4}, {32, 4, 40, -4}, {40, -4, 44, 0}, {44, 0, 48, 0}};
constexpr Segment kResistorDown[] = {
    {0, 0, 0, 4},    {0, 4, 4, 8},    {4, 8, -4, 16}, {-4, 16, 4, 24},
    {4, 24, -4, 32}, {-4, 32, 4, 40}, {4, 40, 0, 44}, {0, 44, 0, 48}};
constexpr Segment kCapacitorAcross[] = {
    {0, 0, 22, 0}, {22, -8, 22, 8}, {26, -8, 26, 8}, {26, 0, 48, 0}};
constexpr Segment kCapacitorDown[] = {
    {0, 0, 0, 22}, {-8, 22, 8, 22}, {-8, 26, 8, 26}, {0, 26, 0, 48}};
constexpr Segment kGround[] = {
    {0, 0, 0, 4}, {-12, 4, 12, 4}, {-8, 8, 8, 8}, {-4, 12, 4, 12}};
// The follower from its non-inverting input: the triangle, both inputs'
// signs, the inverting input's lead and the output's.
constexpr Segment kFollower[] = {
    {0, -56, 0, 24}, {0, -56, 56, -16}, {0, 24, 56, -16},  {4, 0, 10, 0},
    {7, -3, 7, 3},   {4, -32, 10, -32}, {-8, -32, 0, -32}, {56, -16, 64, -16}};

// A section's cell, in pixels from its top-left corner; the signal enters
// on the left at kSignalY and leaves on the right at the same height.
constexpr int kCellWidth = 248;
constexpr int kCellHeight = 240;
constexpr int kSignalY = 168;
// From 8 the first series part ends at 8 + 48 = 56 and the second starts at 80, so the feedback
// tap at 68 falls on the plain wire between them. The second ends at 128, which leaves the tap to
// ground at 144 on the wire to the follower.
constexpr int kFirstSeriesX = 8;
constexpr int kSecondSeriesX = 80;
constexpr int kBetweenSeriesX = 68;  // where the Sallen-Key feedback leaves
constexpr int kGroundedX = 144;
constexpr int kFollowerX = 168;
// Must stay kFollowerX + 64, where the follower's output lead ends.
constexpr int kOutputX = 232;
constexpr int kLoopY = 104;     // the follower's feedback resistor
constexpr int kFeedbackY = 32;  // the Sallen-Key feedback part
// Where each label's name starts (its value is on the row below), in
// pixels from the cell's corner, on whole text cells.
struct LabelPlace {
  int x, y;
};
constexpr LabelPlace kFirstSeriesLabel = {8, 192};
constexpr LabelPlace kSecondSeriesLabel = {80, 192};
constexpr LabelPlace kGroundedLabel = {160, 208};
constexpr LabelPlace kFeedbackLabel = {88, 48};
// Also anchors the resistor it names: DrawSection starts the loop's symbol at this x, so moving
// the label moves the part.
constexpr LabelPlace kLoopLabel = {168, 64};
// Inside the triangle: a three-character name covers 184 to 207, and the sloping edges close in to
// about 212 at this row's top and bottom. A fourth character would run over them.
constexpr LabelPlace kOpAmpLabel = {184, 144};
constexpr LabelPlace kHeading = {8, 0};
constexpr LabelPlace kVinLabel = {0, 128};
constexpr LabelPlace kVoutLabel = {256, 160};

constexpr int kLeftMargin = 24;
// Just holds the Vout label, which starts at 256 and whose four characters end at 288 = 248 + 40.
constexpr int kRightMargin = 40;
constexpr int kTopMargin = 16;
// Together with kCellHeight this gives a row pitch of 256 pixels, or 16 text rows. Labels in lower
// rows stay on cell boundaries only while that sum is a multiple of 16.
constexpr int kRowGap = 16;
constexpr int kCellPixelWidth = 8;
constexpr int kCellPixelHeight = 16;

// Appends to a schematic it does not own, which must outlive it.
class Drawing {
 public:
  explicit Drawing(CascadeSchematic& schematic) : schematic_(&schematic) {}

  void Wire(int x1, int y1, int x2, int y2) {
    schematic_->lines.push_back({{x1, y1}, {x2, y2}, kWhite});
  }
  void Symbol(std::span<const Segment> segments, int x, int y) {
    for (const Segment& s : segments) {
      Wire(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
    }
  }
  void Text(int x, int y, std::string text, std::uint8_t colour) {
    // Integer division makes 1-based cells, so a position off the 8 x 16 grid slides up or left to
    // the cell that contains it. The first section's heading, at pixel (32, 16), lands in row 2,
    // column 5.
    schematic_->texts.push_back({y / kCellPixelHeight + 1,
                                 x / kCellPixelWidth + 1, std::move(text),
                                 colour});
  }
  void Label(int x, int y, const SchematicPart& part) {
    Text(x, y, part.name, kWhite);
    Text(x, y + kCellPixelHeight, part.value, kLightCyan);
  }

 private:
  CascadeSchematic* schematic_;
};

// Whatever is not a high-pass has resistors carrying the signal and capacitors as its other parts;
// a high-pass swaps them. PlacesOf and DrawSection both ask here, so labels and symbols cannot
// disagree.
bool IsResistorSeries(SectionKind kind) { return !IsHighPass(kind); }

// The parts in their places: series first, series second, to ground, and
// the Sallen-Key feedback part.
struct Placed {
  const SchematicPart* firstSeries;
  const SchematicPart* secondSeries;
  const SchematicPart* grounded;
  const SchematicPart* feedback;
};

// The pointers refer into `section`, which must outlive them. secondSeries and feedback are null
// together, for a first-order section, so DrawSection tests only secondSeries before it
// dereferences both.
Placed PlacesOf(const SchematicSection& section) {
  const bool resistorsInSeries = IsResistorSeries(section.kind);
  const auto& series =
      resistorsInSeries ? section.resistors : section.capacitors;
  const auto& other =
      resistorsInSeries ? section.capacitors : section.resistors;
  if (!IsSecondOrder(section.kind)) {
    return {&series[0], nullptr, &other[0], nullptr};
  }
  // Of the parts not in series, the first is the feedback part and the second goes to ground: a
  // low-pass has capacitors[0] in the feedback.
  return {&series[0], &series[1], &other[1], &other[0]};
}

void DrawSection(Drawing& drawing, const SchematicSection& section, int number,
                 int left, int top) {
  const int signal = top + kSignalY;
  const bool resistorsInSeries = IsResistorSeries(section.kind);
  // The explicit spans keep the segment counts, eight against four; bare arrays of different
  // lengths would decay to pointers here.
  const std::span<const Segment> seriesSymbol =
      resistorsInSeries ? std::span<const Segment>(kResistorAcross)
                        : std::span<const Segment>(kCapacitorAcross);
  const std::span<const Segment> otherAcross =
      resistorsInSeries ? std::span<const Segment>(kCapacitorAcross)
                        : std::span<const Segment>(kResistorAcross);
  const std::span<const Segment> otherDown =
      resistorsInSeries ? std::span<const Segment>(kCapacitorDown)
                        : std::span<const Segment>(kResistorDown);
  const Placed placed = PlacesOf(section);

  drawing.Text(left + kHeading.x, top + kHeading.y,
               "Section " + std::to_string(number), kYellow);
  drawing.Wire(left, signal, left + kFirstSeriesX, signal);
  drawing.Symbol(seriesSymbol, left + kFirstSeriesX, signal);
  drawing.Label(left + kFirstSeriesLabel.x, top + kFirstSeriesLabel.y,
                *placed.firstSeries);
  const int firstEnd = left + kFirstSeriesX + kPartLength;
  if (placed.secondSeries) {
    drawing.Wire(firstEnd, signal, left + kSecondSeriesX, signal);
    drawing.Symbol(seriesSymbol, left + kSecondSeriesX, signal);
    drawing.Label(left + kSecondSeriesLabel.x, top + kSecondSeriesLabel.y,
                  *placed.secondSeries);
    drawing.Wire(left + kSecondSeriesX + kPartLength, signal, left + kFollowerX,
                 signal);
    // The feedback part from between the series parts to the output.
    const int feedbackY = top + kFeedbackY;
    // One character right of the label's start, so the part spans 96 to 144 in the cell.
    const int partX = kFeedbackLabel.x + kCellPixelWidth;
    drawing.Wire(left + kBetweenSeriesX, signal, left + kBetweenSeriesX,
                 feedbackY);
    drawing.Wire(left + kBetweenSeriesX, feedbackY, left + partX, feedbackY);
    drawing.Symbol(otherAcross, left + partX, feedbackY);
    drawing.Wire(left + partX + kPartLength, feedbackY, left + kOutputX,
                 feedbackY);
    // Stops at the loop's height; the wire drawn from there to the signal line below completes the
    // path to the output.
    drawing.Wire(left + kOutputX, feedbackY, left + kOutputX, top + kLoopY);
    drawing.Label(left + kFeedbackLabel.x, top + kFeedbackLabel.y,
                  *placed.feedback);
  } else {
    drawing.Wire(firstEnd, signal, left + kFollowerX, signal);
  }
  drawing.Symbol(otherDown, left + kGroundedX, signal);
  drawing.Symbol(kGround, left + kGroundedX, signal + kPartLength);
  drawing.Label(left + kGroundedLabel.x, top + kGroundedLabel.y,
                *placed.grounded);

  drawing.Symbol(kFollower, left + kFollowerX, signal);
  drawing.Text(left + kOpAmpLabel.x, top + kOpAmpLabel.y, section.opAmp,
               kWhite);
  // The follower's feedback resistor, from the output over the top of the
  // triangle to the inverting input.
  const int loopY = top + kLoopY;
  // The inverting input's lead in kFollower ends 8 left of and 32 above the anchor, and the loop
  // has to start at that very point, (160, 136) in the cell.
  const int inverting = left + kFollowerX - 8;
  drawing.Wire(inverting, signal - 32, inverting, loopY);
  drawing.Wire(inverting, loopY, left + kLoopLabel.x, loopY);
  drawing.Symbol(kResistorAcross, left + kLoopLabel.x, loopY);
  drawing.Wire(left + kLoopLabel.x + kPartLength, loopY, left + kOutputX,
               loopY);
  // Passes the end of the follower's output lead, 16 above the signal line, and so joins the
  // output to the loop and to the next cell.
  drawing.Wire(left + kOutputX, loopY, left + kOutputX, signal);
  drawing.Wire(left + kOutputX, signal, left + kCellWidth, signal);
  // This is the follower's own resistor, not the Sallen-Key part in placed.feedback.
  drawing.Label(left + kLoopLabel.x, top + kLoopLabel.y, section.feedback);
}

}  // namespace

CascadeSchematic LayOutCascadeSchematic(
    std::span<const SchematicSection> sections) {
  CascadeSchematic schematic;
  // Also keeps `rows` from being 0, by which perRow is divided.
  if (sections.empty()) return schematic;
  const int count = static_cast<int>(sections.size());
  // Both divisions round up. Five sections take (5 + 3) / 4 = 2 rows, then (5 + 1) / 2 = 3 per
  // row, which gives 3 + 2 rather than 4 + 1.
  const int rows = (count + kSectionsPerRow - 1) / kSectionsPerRow;
  const int perRow = (count + rows - 1) / rows;
  const int rowHeight = kCellHeight + kRowGap;
  schematic.width = kLeftMargin + perRow * kCellWidth + kRightMargin;
  schematic.height = kTopMargin + rows * rowHeight;
  Drawing drawing(schematic);
  for (int i = 0; i < count; ++i) {
    const int left = kLeftMargin + (i % perRow) * kCellWidth;
    const int top = kTopMargin + (i / perRow) * rowHeight;
    DrawSection(drawing, sections[i], i + 1, left, top);
    const int signal = top + kSignalY;
    const int right = left + kCellWidth;
    if (i == 0)
      drawing.Text(left + kVinLabel.x, top + kVinLabel.y, "Vin", kWhite);
    // Tested before the row's end, so the last section gets Vout and no return wire even when it
    // fills its row.
    if (i == count - 1) {
      drawing.Text(left + kVoutLabel.x, top + kVoutLabel.y, "Vout", kWhite);
    } else if (i % perRow == perRow - 1) {
      // On to the next row's start, under this row's grounds.
      const int under = top + kCellHeight + kRowGap / 2;
      const int back = kLeftMargin / 2;
      drawing.Wire(right, signal, right, under);
      drawing.Wire(right, under, back, under);
      drawing.Wire(back, under, back, signal + rowHeight);
      drawing.Wire(back, signal + rowHeight, kLeftMargin, signal + rowHeight);
    }
  }
  return schematic;
}

}  // namespace kelvanor
