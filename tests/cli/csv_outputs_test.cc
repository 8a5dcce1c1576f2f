// The CSV outputs read back: the parts list, the bill of materials, the
// response and a batch, each against the JSON of the same design.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"
#include "fit/sold_value_text.h"

namespace kelvanor::testing {
namespace {

using Json = nlohmann::json;
using Records = std::vector<std::vector<std::string>>;

class CsvOutputsTest : public ProgramFixture {
 protected:
  // Uses EXPECT because a gtest ASSERT needs a function that returns void. The run replaces what
  // Stdout() gives, so a caller must parse an earlier run's output before calling this.
  Json DesignJson(const std::string& design) {
    EXPECT_EQ(Run("design --format json " + design), 0) << Stderr();
    return Json::parse(Stdout());
  }

  // Looks in the test's own directory, so the run before it must have been told to write the file
  // there.
  Records CsvFile(const std::string& name) {
    return ParseCsv(FileText(directory / name));
  }
};

TEST_F(CsvOutputsTest, ThePartsListHoldsEveryPart) {
  const std::string design = "--order 2 --cutoff 2.5meg --tolerance 10";
  const Json json = DesignJson(design);
  ASSERT_EQ(Run("design --format csv " + design), 0);
  const Records records = ParseCsv(Stdout());
  // A header and five parts: three resistors and two capacitors for a second-order design.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0], (std::vector<std::string>{
                            "name", "ideal", "chosen", "unit", "value", "fit",
                            "cap_range", "resistor_range"}));
  for (std::size_t i = 1; i < records.size(); ++i) {
    // Both outputs list the parts in the same order; the header shifts the CSV by one, so record 1
    // is parts[0].
    const Json& part = json.at("parts")[i - 1];
    ASSERT_EQ(records[i].size(), 8u);
    EXPECT_EQ(records[i][0], part.at("name"));
    // Exact equality needs both outputs to print enough digits to give back the same double.
    EXPECT_EQ(CsvNumber(records[i][2]), part.at("chosen").get<double>());
    EXPECT_EQ(records[i][3], part.at("unit"));
    EXPECT_EQ(records[i][4], SoldValueText(part.at("chosen"),
                                           part.at("unit") == "F" ? "F" : "Ω"));
    EXPECT_EQ(records[i][5], "best");
    // No range was given, so these are the default windows, and at 2.5 MHz the fit still reports
    // them unchanged.
    EXPECT_EQ(records[i][6], "100 pF..1 µF");
    EXPECT_EQ(records[i][7], "1 kΩ..100 kΩ");
  }
}

TEST_F(CsvOutputsTest, TheBillOfMaterialsCountsEveryPartOnce) {
  struct BomCase {
    std::string design;
    std::vector<std::string>
        rows;  // Designator,Value,Quantity,Series,Tolerance
  };
  // Parts with the same value share a row, their designators joined and counted. The resistor
  // series follows the tolerance (5 % gives E24, 10 % gives E12, and 1 %, used when none is given,
  // E96), while the capacitors stay E12 at 10 % unless --cap-tolerance says otherwise. An op-amp
  // has neither series nor tolerance, hence the two empty fields at the end of its row.
  const BomCase kCases[] = {
      {"--order 1 --cutoff 1k --tolerance 5 --fit nearest",
       {"R1, R2|1.8 kohm|2|E24|5%", "C1|82 nF|1|E12|10%", "IC1|NE531N|1||"}},
      {"--order 2 --cutoff 1k --cap-tolerance 5 --fit nearest",
       {"R1|866 ohm|1|E96|1%", "R2, R3|1.74 kohm|2|E96|1%",
        "C1, C2|120 nF|2|E12|5%", "IC1|NE531N|1||"}},
      {"--order 3 --cutoff 2.2meg --tolerance 10 --fit nearest",
       {"R1, R2|1.8 kohm|2|E12|10%", "R3|820 ohm|1|E12|10%",
        "R4, R5|3.3 kohm|2|E12|10%", "C1, C2, C3|39 pF|3|E12|10%",
        "IC1, IC2|NE531N|2||"}},
  };
  for (const BomCase& c : kCases) {
    const std::string bom = (directory / "bom.csv").string();
    ASSERT_EQ(Run("design --trials 0 --bom " + bom + " " + c.design), 0);
    const Records records = CsvFile("bom.csv");
    // One record more than the expected rows, for the header; a part left out or listed twice
    // changes the count or a row's quantity.
    ASSERT_EQ(records.size(), c.rows.size() + 1) << c.design;
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"Designator", "Value", "Quantity",
                                        "Series", "Tolerance", "Description"}));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const auto& record = records[i + 1];
      ASSERT_EQ(record.size(), 6u);
      // The first five fields are joined to compare a row at once. The description is left out of
      // this and checked by its keyword below.
      EXPECT_EQ(record[0] + "|" + record[1] + "|" + record[2] + "|" +
                    record[3] + "|" + record[4],
                c.rows[i])
          << c.design;
      if (record[0].starts_with("C")) {
        // Ceramics are sold up to 10 nF, films above.
        const bool ceramic = record[1].ends_with("pF");
        EXPECT_NE(record[5].find(ceramic ? "C0G" : "film"), std::string::npos)
            << record[1];
      }
    }
  }
}

// A value that no filter should use has a warning where its type would be.
TEST_F(CsvOutputsTest, TheBillOfMaterialsWarnsOfCapacitorsNotSoldForFilters) {
  const std::string bom = (directory / "bom.csv").string();
  // 0.159 / (1750 ohm x 1 Hz) rounds to 82 uF.
  ASSERT_EQ(
      Run("design --trials 0 --fit nearest --order 1 --cutoff 1 --bom " + bom),
      0);
  const Records records = CsvFile("bom.csv");
  // Header, resistors, capacitor and op-amp: the two equal resistors share a row, which puts the
  // capacitor at index 2.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2][1], "82 uF");
  EXPECT_TRUE(records[2][5].starts_with("warning: above 10 uF"))
      << records[2][5];
}

TEST_F(CsvOutputsTest, TheResponseRunsFromAHundredthToAHundredTimesTheCutoff) {
  const std::string design = "--order 3 --cutoff 1k --trials 0";
  const std::string path = (directory / "response.csv").string();
  ASSERT_EQ(Run("design --format json --response " + path + " " + design), 0);
  const Json json = Json::parse(Stdout());
  const Records records = CsvFile("response.csv");
  // A header and 201 points, 50 to a decade over four decades: record i holds 10 Hz x 10^((i - 1)
  // / 50). So record 1 is 10 Hz, record 51 is 100 Hz, record 101 is 1 kHz and record 201 is 100
  // kHz.
  ASSERT_EQ(records.size(), 202u);
  EXPECT_EQ(records[0], (std::vector<std::string>{
                            "frequency_hz", "ideal_magnitude_db",
                            "ideal_phase_deg", "ideal_group_delay_s",
                            "chosen_magnitude_db", "chosen_phase_deg",
                            "chosen_group_delay_s", "opamp_magnitude_db",
                            "opamp_phase_deg", "opamp_group_delay_s"}));
  // Starting from 0 makes the first comparison require a positive frequency, and the later ones a
  // strictly rising sequence.
  double previous = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].size(), 10u);
    const double frequency = CsvNumber(records[i][0]);
    EXPECT_GT(frequency, previous);
    previous = frequency;
    // Called for its check alone: it fails the test when a field is empty or not a number.
    for (std::size_t k = 1; k < 10; ++k) CsvNumber(records[i][k]);
    // An all-pole response delays every frequency.
    EXPECT_GT(CsvNumber(records[i][3]), 0);
  }
  // The ends are compared to within a few units in the last place, as their values may come out of
  // a rounded power; the cutoff row below must be exact.
  EXPECT_DOUBLE_EQ(CsvNumber(records[1][0]), 10);
  EXPECT_DOUBLE_EQ(CsvNumber(records.back()[0]), 100000);
  // The middle row is the cutoff, where the JSON gives the gains too.
  EXPECT_EQ(CsvNumber(records[101][0]), 1000);
  EXPECT_EQ(CsvNumber(records[101][1]),
            json.at("response").at("ideal").at("gain_at_cutoff_db"));
  EXPECT_EQ(CsvNumber(records[101][4]),
            json.at("response").at("chosen").at("gain_at_cutoff_db"));
  // A third-order high-pass falls 60 dB a decade far below its cutoff.
  EXPECT_NEAR(CsvNumber(records[1][1]) - CsvNumber(records[51][1]), -60, 0.5);
}

// The density's columns are the JSON's sources; summed as powers and
// integrated over the band (trapezoids on its 200 points) they give the
// JSON's total, for a classic design and a cascade.
TEST_F(CsvOutputsTest, TheNoiseDensityAddsUpToTheIntegratedNoise) {
  // One design of each kind. The same option string goes to the JSON run and to the export, so
  // both describe the same circuit and the same op-amp.
  for (const std::string design :
       {"--order 3 --cutoff 2k --opamp tl072",
        "--order 6 --cutoff 1k --kind lowpass --opamp ne5532 --trials 0"}) {
    const Json json = DesignJson(design);
    ASSERT_EQ(Run("design " + design + " --noise " +
                  (directory / "noise.csv").string()),
              0)
        << Stderr();
    const Records records = CsvFile("noise.csv");
    ASSERT_EQ(records.size(), 201u) << design;
    // The expected header is built from the JSON's contributions, so the columns must follow their
    // order as well as their names.
    std::vector<std::string> header = {"frequency_hz", "total_v_per_rthz"};
    for (const Json& part : json.at("noise").at("contributions")) {
      header.push_back(part.at("part"));
    }
    EXPECT_EQ(records[0], header) << design;
    const Json& band = json.at("noise").at("band_hz");
    EXPECT_DOUBLE_EQ(std::stod(records[1][0]), band[0].get<double>());
    EXPECT_DOUBLE_EQ(std::stod(records.back()[0]), band[1].get<double>());
    // Densities add as squares: each step contributes the mean of its two squared ends times its
    // width in hertz, which gives volts squared. A flat 10 nV/rtHz over 10 kHz gives 1e-16 x 1e4 =
    // 1e-12, whose root is 1 uV rms.
    double power = 0;
    // Starts after the header and stops one short of the last record, because each step also reads
    // record k + 1.
    for (std::size_t k = 1; k + 1 < records.size(); ++k) {
      const double a = std::stod(records[k][1]),
                   b = std::stod(records[k + 1][1]);
      power += (a * a + b * b) / 2 *
               (std::stod(records[k + 1][0]) - std::stod(records[k][0]));
    }
    // The ratio is compared with 1, so the 0.5 % allowance for the trapezoids means the same for a
    // quiet circuit as for a noisy one.
    EXPECT_NEAR(
        std::sqrt(power) / json.at("noise").at("total_volts_rms").get<double>(),
        1, 0.005)
        << design;
  }
}

TEST_F(CsvOutputsTest, ABatchGivesOneRecordALineUnderItsHeader) {
  WriteText(directory / "designs.csv",
            "order,cutoff,tolerance\n1,1k,5\n11,1k\n# the end\n3,47k,10\n");
  // One refused line is enough for status 1, yet the lines after it are still designed.
  ASSERT_EQ(Run("batch --format csv --trials 20 " +
                (directory / "designs.csv").string()),
            1);
  const Records records = ParseCsv(Stdout());
  ASSERT_EQ(records.size(), 4u);
  const std::vector<std::string>& header = records[0];
  ASSERT_EQ(header.size(), 53u);
  EXPECT_EQ(header.front(), "line");
  EXPECT_EQ(header.back(), "error");
  // Finds a field by its header name, so the checks below do not depend on the order of the
  // columns.
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  // The refused line must have the full number of fields too, with its results left empty.
  for (const auto& record : records) EXPECT_EQ(record.size(), 53u);

  EXPECT_EQ(records[1][column["line"]], "2");
  EXPECT_EQ(records[2][column["line"]], "3");
  EXPECT_EQ(records[3][column["line"]], "5");
  EXPECT_EQ(records[2][column["error"]],
            "order '11' is not an order; give a whole number from 1 to 10");
  EXPECT_EQ(records[1][column["error"]], "");
  // A first-order design has just two resistors, so its R3 column stays empty.
  EXPECT_EQ(records[1][column["R3"]], "");

  // The spread can be compared exactly because the same design with the same number of trials must
  // give the same figures in both commands. The trial counts here and in the batch have to be
  // changed together.
  const Json json =
      DesignJson("--order 3 --cutoff 47k --tolerance 10 --trials 20");
  const auto& third = records[3];
  EXPECT_EQ(CsvNumber(third[column["f3db_hz"]]),
            json.at("response").at("chosen").at("f3db_hz"));
  EXPECT_EQ(CsvNumber(third[column["spread_p97_5_hz"]]),
            json.at("spread").at("f3db_hz").at("p97_5"));
  EXPECT_EQ(CsvNumber(third[column["upper_f3db_hz"]]),
            json.at("opamp").at("upper_f3db_hz"));
  for (const char* part : {"R1", "R2", "R3", "R4", "R5", "C1", "C2", "C3"}) {
    EXPECT_GT(CsvNumber(third[column[part]]), 0) << part;
  }
}

// A cascade's row: its shape, each part of the design's own parts list in
// its column (the columns after the last part empty), the design's results:
// the -3 dB point, the spread, the cutoff at the family's level, the step
// and the yield.
TEST_F(CsvOutputsTest, ABatchRowOfACascadeHoldsItsShapeAndEveryPart) {
  // Each batch line is paired with the design options that mean the same. The second leaves its
  // ripple empty and its options omit both --ripple and --kind, so highpass must be what design
  // assumes.
  const std::vector<std::pair<std::string, std::string>> kCascades = {
      {"10,1k,lowpass,chebyshev,0.5",
       "--order 10 --cutoff 1k --kind lowpass --family chebyshev --ripple "
       "0.5"},
      {"7,22k,highpass,bessel,", "--order 7 --cutoff 22k --family bessel"}};
  std::string input = "order,cutoff,kind,family,ripple\n";
  for (const auto& [line, design] : kCascades) input += line + "\n";
  WriteText(directory / "designs.csv", input);
  ASSERT_EQ(Run("batch --format csv --trials 30 --spec 2 " +
                (directory / "designs.csv").string()),
            0);
  const Records records = ParseCsv(Stdout());
  ASSERT_EQ(records.size(), kCascades.size() + 1);
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < records[0].size(); ++i) {
    column[records[0][i]] = i;
  }
  for (std::size_t k = 0; k < kCascades.size(); ++k) {
    const std::vector<std::string>& row = records[k + 1];
    const std::string& design = kCascades[k].second;
    // The trials and the limit for the yield repeat those of the batch; other values would change
    // the spread and the yield share compared below.
    const Json json = DesignJson("--trials 30 --spec 2 " + design);
    EXPECT_EQ(row[column["kind"]], json.at("kind")) << design;
    EXPECT_EQ(row[column["family"]], json.at("family")) << design;
    // The JSON's null for a family without ripple appears as an empty field in the row.
    EXPECT_EQ(row[column["ripple_db"]],
              json.at("ripple_db").is_null() ? "" : "0.5");
    ASSERT_EQ(Run("design --format csv " + design), 0);
    const Records parts = ParseCsv(Stdout());
    // Keeps the chosen values as text, so the batch must print a part with the same characters as
    // the parts list does, not merely a nearby number.
    std::map<std::string, std::string> chosen;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      chosen[parts[i][0]] = parts[i][2];
    }
    // Order 10 fills the columns: five second-order sections with three resistors and two
    // capacitors each make R15 and C10. Order 7 has three such sections and a first-order one with
    // two resistors and one capacitor, so it ends at R11 and C7.
    for (int n = 1; n <= 15; ++n) {
      const std::string name = "R" + std::to_string(n);
      // The two lookups differ on purpose: at() throws when the header lacks the column, while
      // chosen[name] gives an empty string for a part the design does not have, which is what its
      // column must hold.
      EXPECT_EQ(row[column.at(name)], chosen[name]) << design << " " << name;
    }
    for (int n = 1; n <= 10; ++n) {
      const std::string name = "C" + std::to_string(n);
      EXPECT_EQ(row[column.at(name)], chosen[name]) << design << " " << name;
    }
    EXPECT_EQ(CsvNumber(row[column["f3db_hz"]]),
              json.at("response").at("chosen").at("f3db_hz"));
    EXPECT_EQ(CsvNumber(row[column["spread_mean_hz"]]),
              json.at("spread").at("f3db_hz").at("mean"));
    const Json& chosenResponse = json.at("response").at("chosen");
    EXPECT_EQ(CsvNumber(row[column.at("chosen_cutoff_hz")]),
              chosenResponse.at("cutoff_hz"));
    EXPECT_EQ(CsvNumber(row[column.at("cutoff_error_percent")]),
              chosenResponse.at("cutoff_error_percent"));
    EXPECT_EQ(CsvNumber(row[column.at("step_overshoot_percent")]),
              chosenResponse.at("step").at("overshoot_percent"));
    EXPECT_EQ(CsvNumber(row[column.at("step_settling_time_s")]),
              chosenResponse.at("step").at("settling_time_s"));
    EXPECT_EQ(CsvNumber(row[column.at("yield_share")]),
              json.at("spread").at("yield").at("share"));
  }
}

// A cascade's parts list says of each part its design's shape and its
// section: the number, kind, target and chosen f0 and Q that the JSON's
// sections give, whose parts lists name it.
TEST_F(CsvOutputsTest, ACascadesPartsListNamesEachPartsSection) {
  const std::string design =
      "--order 5 --cutoff 3k --kind lowpass --family chebyshev --ripple 0.5 "
      "--trials 0";
  const Json json = DesignJson(design);
  ASSERT_EQ(Run("design --format csv " + design), 0);
  const Records records = ParseCsv(Stdout());
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < records[0].size(); ++i) {
    column[records[0][i]] = i;
  }
  // Turns the sections' lists of part names round, from a part's name to the index of its section.
  std::map<std::string, std::size_t> sectionOf;
  const Json& sections = json.at("sections");
  for (std::size_t i = 0; i < sections.size(); ++i) {
    for (const Json& name : sections[i].at("parts")) sectionOf[name] = i;
  }
  // The map holds a name once, so this fails when a part is in no section, and also when one name
  // is claimed by two sections.
  ASSERT_EQ(records.size(), sectionOf.size() + 1);
  // A first-order section has no Q: an empty field, null in the JSON.
  const auto expectQ = [](const std::string& field, const Json& target,
                          const std::string& name) {
    if (field.empty()) {
      EXPECT_TRUE(target.at("q").is_null()) << name;
    } else {
      EXPECT_EQ(CsvNumber(field), target.at("q")) << name;
    }
  };
  for (std::size_t k = 1; k < records.size(); ++k) {
    const std::vector<std::string>& row = records[k];
    const std::string& name = row[column.at("name")];
    // Must come before sectionOf[name] below, which would quietly insert section 0 for an unknown
    // name.
    ASSERT_TRUE(sectionOf.contains(name)) << name;
    const Json& section = sections[sectionOf[name]];
    EXPECT_EQ(row[column.at("family")], "chebyshev") << name;
    EXPECT_EQ(row[column.at("kind")], "lowpass") << name;
    EXPECT_EQ(row[column.at("ripple_db")], "0.5") << name;
    // Sections are numbered from 1 in the CSV, while the index into the JSON starts at 0.
    EXPECT_EQ(row[column.at("section")], std::to_string(sectionOf[name] + 1));
    EXPECT_EQ(row[column.at("section_kind")], section.at("kind")) << name;
    EXPECT_EQ(CsvNumber(row[column.at("target_f0_hz")]),
              section.at("target").at("f0_hz"))
        << name;
    EXPECT_EQ(CsvNumber(row[column.at("chosen_f0_hz")]),
              section.at("chosen").at("f0_hz"))
        << name;
    expectQ(row[column.at("target_q")], section.at("target"), name);
    expectQ(row[column.at("chosen_q")], section.at("chosen"), name);
  }
}

// A line with an op-amp asks for its report: the part and its noise; a
// line without one leaves them empty.
TEST_F(CsvOutputsTest, ABatchRowNamesTheOpAmpALineAsksFor) {
  // The second line leaves both kind and op-amp empty, which the batch has to accept as not given.
  WriteText(directory / "designs.csv",
            "order,cutoff,kind,opamp\n4,1k,lowpass,tl072\n2,4.7k,,\n");
  ASSERT_EQ(Run("batch --format csv --trials 0 " +
                (directory / "designs.csv").string()),
            0);
  const Records records = ParseCsv(Stdout());
  ASSERT_EQ(records.size(), 3u);
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < records[0].size(); ++i) {
    column[records[0][i]] = i;
  }
  // The noise must match a design run with the same op-amp exactly, so this command repeats the
  // first line of the batch in full.
  const Json json = DesignJson(
      "--order 4 --cutoff 1k --kind lowpass --opamp tl072 --trials 0");
  EXPECT_EQ(records[1][column.at("opamp")], json.at("opamp").at("name"));
  EXPECT_EQ(CsvNumber(records[1][column.at("noise_volts_rms")]),
            json.at("noise").at("total_volts_rms"));
  EXPECT_EQ(records[2][column.at("opamp")], "");
  // Empty and not 0, so that a noise not asked for cannot be taken for a circuit without noise.
  EXPECT_EQ(records[2][column.at("noise_volts_rms")], "");
}

}  // namespace
}  // namespace kelvanor::testing
