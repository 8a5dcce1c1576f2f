// The command line gives the screens' numbers: every part of every design
// of a table, as `kelvanor batch` prints it, against the results panel the
// real program shows for the same design in a headless session.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"

namespace kelvanor::testing {
namespace {

struct PanelDesign {
  int order;
  std::string cutoff;  // as typed at the cutoff prompt and in the batch
  int tolerance;
};

// Every order and tolerance; the cutoffs from the lowest that each order can
// be designed for to 36 MHz, with both sides of the first and the second
// order's capacitance floor (18,171,428 and 18,171,430 Hz; 25,698,280 and
// 25,698,282 Hz).
std::vector<PanelDesign> PanelDesigns() {
  const std::map<int, std::string> lowest = {
      {1, "9.0857146E-05"}, {2, "1.284914E-04"}, {3, "9.0857146E-05"}};
  const std::vector<std::string> cutoffs = {
      "1",        "60",       "1000",     "47000",    "2200000",
      "18171428", "18171430", "25698280", "25698282", "36000000"};
  std::vector<PanelDesign> designs;
  for (int order = 1; order <= 3; ++order) {
    for (int tolerance : {1, 5, 10}) {
      designs.push_back({order, lowest.at(order), tolerance});
      for (const std::string& cutoff : cutoffs) {
        designs.push_back({order, cutoff, tolerance});
      }
    }
  }
  return designs;
}

using PartTexts = std::map<std::string, std::string>;

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Columns `first` to `last` (from 1) of a row of UTF-8 text.
std::string Columns(const std::string& row, int first, int last) {
  std::string text;
  int column = 0;
  for (char c : row) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    if (column >= first && column <= last) text += c;
  }
  return text;
}

// The part rows of every results panel of a transcript, in order: each row
// "NN|<text>|<colours>" whose label (columns 3 to 10) names a part, with the
// value text inside the panel's box (columns 12 to 24); the schematic's own
// labels stand right of the box.
std::vector<PartTexts> PanelsOf(const std::string& transcript) {
  std::vector<PartTexts> panels;
  bool graphics = false;
  for (const std::string& line : Lines(transcript)) {
    if (line.starts_with("=== screen")) graphics = false;
    if (line.starts_with("graphics screen")) {
      graphics = true;
      panels.emplace_back();
    }
    if (!graphics || line.size() < 4 || line[2] != '|') continue;
    const std::string text = line.substr(3, line.rfind('|') - 3);
    const std::string label = TrimmedRight(text.substr(2, 8));
    if (label.size() == 2 && (label[0] == 'R' || label[0] == 'C') &&
        label[1] >= '1' && label[1] <= '5') {
      panels.back()[label] = TrimmedRight(Columns(text, 12, 24));
    }
  }
  return panels;
}

using PanelParityTest = ProgramFixture;

TEST_F(PanelParityTest, TheBatchShowsThePanelsValueTexts) {
  const std::vector<PanelDesign> designs = PanelDesigns();
  std::string keys = "\n";  // past the title
  std::string batch;
  for (const PanelDesign& design : designs) {
    keys += std::to_string(design.order) + "\n" + design.cutoff + "\n" +
            std::to_string(design.tolerance) + "\n\n";
    batch += std::to_string(design.order) + "," + design.cutoff + "," +
             std::to_string(design.tolerance) + "\n";
  }
  keys += "4\n";
  WriteText(directory / "session.keys", keys);
  WriteText(directory / "designs.csv", batch);

  ASSERT_EQ(Run("--keys " + (directory / "session.keys").string() +
                " --transcript " + (directory / "transcript.txt").string()),
            0)
      << Stderr();
  const std::vector<PartTexts> panels =
      PanelsOf(FileText(directory / "transcript.txt"));
  ASSERT_EQ(panels.size(), designs.size());

  ASSERT_EQ(Run("batch --fit nearest --trials 0 " +
                (directory / "designs.csv").string()),
            0)
      << Stderr();
  const std::vector<std::string> records = Lines(Stdout());
  ASSERT_EQ(records.size(), designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const auto record = nlohmann::json::parse(records[i]);
    PartTexts shown;
    for (const auto& part : record.at("parts")) {
      shown[part.at("name")] = TrimmedRight(part.at("shown"));
    }
    EXPECT_EQ(shown, panels[i])
        << "order " << designs[i].order << ", cutoff " << designs[i].cutoff
        << ", tolerance " << designs[i].tolerance;
    EXPECT_EQ(shown.size(), designs[i].order == 1   ? 3u
                            : designs[i].order == 2 ? 5u
                                                    : 8u);
  }
}

}  // namespace
}  // namespace kelvanor::testing
