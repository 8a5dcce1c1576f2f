// `kelvanor batch` as a script uses it: the same records from a file, a pipe
// or "-", every record in the place of its line, and the exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"

namespace kelvanor::testing {
namespace {

using Json = nlohmann::ordered_json;
using BatchProgramTest = ProgramFixture;

const std::string kDesigns =
    "# two designs and three faults\r\n"
    "Order,Cutoff,Tolerance\r\n"
    "1,1k,5\r\n"
    "\r\n"
    "2, 4.7 kHz\r\n"
    "2,1k,5,extra\r\n"
    "3,40M,1 # too high\r\n"
    "x,1k,1\r\n";

TEST_F(BatchProgramTest, RecordsStandInThePlaceOfTheirLines) {
  const std::string file = (directory / "designs.csv").string();
  WriteText(directory / "designs.csv", kDesigns);
  EXPECT_EQ(Run("batch --trials 0 " + file), 1);
  EXPECT_EQ(Stderr(), "") << "no progress bar when standard error is no "
                             "terminal";
  const std::vector<std::string> records = Lines(Stdout());
  ASSERT_EQ(records.size(), 5u);
  const std::vector<std::string> kErrors = {
      "", "", "expected order,cutoff,tolerance, found 4 fields",
      "cutoff '40M' is beyond the design range; give a cutoff above 0 Hz and "
      "at most 36 MHz",
      "order 'x' is not an order; give a whole number from 1 to 10"};
  const std::vector<int> kLines = {3, 5, 6, 7, 8};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Json record = Json::parse(records[i]);
    EXPECT_EQ(record.begin().key(), "line");
    EXPECT_EQ(record.at("line"), kLines[i]);
    if (kErrors[i].empty()) {
      EXPECT_FALSE(record.contains("error")) << records[i];
    } else {
      EXPECT_EQ(record, (Json{{"line", kLines[i]}, {"error", kErrors[i]}}));
    }
  }
}

// Spreadsheets write UTF-8 CSV with a byte-order mark before the header.
TEST_F(BatchProgramTest, AByteOrderMarkIsSkipped) {
  for (const std::string first : {"order,cutoff\n", ""}) {
    WriteText(directory / "designs.csv",
              "\xEF\xBB\xBF" + first + "1,1k\n2,4.7k\n");
    EXPECT_EQ(Run("batch --trials 0 " + (directory / "designs.csv").string()),
              0)
        << first << Stdout();
    const std::vector<std::string> records = Lines(Stdout());
    ASSERT_EQ(records.size(), 2u) << first;
    EXPECT_EQ(Json::parse(records[0]).at("cutoff_hz"), 1000.0) << first;
  }
}

// A field of a megabyte is named by its first characters, on one line.
TEST_F(BatchProgramTest, AnErrorRecordEchoesAFieldCut) {
  // Just below the longest line a batch reads.
  WriteText(directory / "designs.csv",
            "1,1\x01" + std::string(65000, 'k') + "\n");
  EXPECT_EQ(Run("batch --trials 0 " + (directory / "designs.csv").string()), 1);
  const std::vector<std::string> records = Lines(Stdout());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Json::parse(records[0]).at("error"),
            "cutoff '1\\x01" + std::string(32, 'k') +
                "...' has an unknown suffix; give hertz as 1000, 1e3, 4.7k, "
                "2.2M, 2.2meg, 500m (milli) or 1kHz");
}

// With an op-amp option; without one a batch leaves out what the op-amp
// does (its part, the noise, the sensitivities), which would cost it
// several times its designs.
TEST_F(BatchProgramTest, ARecordIsTheDesignsOwnObject) {
  WriteText(directory / "designs.csv", "2,4.7k,5\n");
  ASSERT_EQ(Run("batch --seed 3 --opamp tl072 " +
                (directory / "designs.csv").string()),
            0);
  Json record = Json::parse(Stdout());
  record.erase("line");
  ASSERT_EQ(Run("design --format json --seed 3 --order 2 --cutoff 4.7k "
                "--tolerance 5 --opamp tl072"),
            0);
  const Json design = Json::parse(Stdout());
  EXPECT_EQ(record, design);
  ASSERT_EQ(Run("batch --seed 3 " + (directory / "designs.csv").string()), 0);
  Json plain = Json::parse(Stdout());
  plain.erase("line");
  EXPECT_FALSE(plain.contains("noise"));
  EXPECT_FALSE(plain.at("opamp").contains("name"));
  EXPECT_EQ(plain.at("response"), design.at("response"));
}

struct SameAsDesign {
  std::string batchOptions;
  std::string input;
  std::string design;
};

// A line's own field overrides the command's option, an empty field takes
// the option's value: each record is the object `design` prints for the
// same filter, cascades and the op-amp column included. An op-amp option
// (here --supply at its default) or an opamp field asks for the op-amp's
// report, which `design` always gives.
TEST_F(BatchProgramTest, EachLinesRecordIsItsDesignsObject) {
  const std::vector<SameAsDesign> kCases = {
      {"", "kind,order,family,cutoff,ripple\nlowpass,6,chebyshev,1k,0.5\n",
       "--order 6 --cutoff 1k --kind lowpass --family chebyshev --ripple 0.5"},
      {"--family bessel --kind lowpass", "order,cutoff,kind,family\n5,10k,,\n",
       "--order 5 --cutoff 10k --family bessel --kind lowpass"},
      {"--kind lowpass --family chebyshev --ripple 0.25",
       "order,cutoff,kind,family\n2,4.7k,highpass,butterworth\n",
       "--order 2 --cutoff 4.7k"},
      {"--family chebyshev --ripple 0.25", "order,cutoff,ripple\n3,1k,\n",
       "--order 3 --cutoff 1k --family chebyshev --ripple 0.25"},
      {"", "order,cutoff,opamp\n3,1k,NE5532\n",
       "--order 3 --cutoff 1k --opamp NE5532"},
      {"--supply 5", "order,cutoff,kind,opamp\n4,1k,lowpass,MCP6002\n",
       "--order 4 --cutoff 1k --kind lowpass --opamp MCP6002 --supply 5"},
      {"--fit nearest", "2,4.7k,5\n",
       "--order 2 --cutoff 4.7k --tolerance 5 --fit nearest"},
      {"", "fit,order,cutoff\nnearest,2,4.7k\n",
       "--order 2 --cutoff 4.7k --fit nearest"},
  };
  for (const SameAsDesign& c : kCases) {
    WriteText(directory / "designs.csv", c.input);
    const bool opAmpAsked = c.input.find("opamp") != std::string::npos;
    ASSERT_EQ(Run("batch --seed 3 --trials 40 " +
                  std::string(opAmpAsked ? "" : "--supply 15 ") +
                  c.batchOptions + " " + (directory / "designs.csv").string()),
              0)
        << c.input << Stdout();
    Json record = Json::parse(Stdout());
    record.erase("line");
    ASSERT_EQ(Run("design --format json --seed 3 --trials 40 " + c.design), 0)
        << c.design << Stderr();
    EXPECT_EQ(record, Json::parse(Stdout())) << c.input;
  }
}

// The refusals of `design`, each the record of its line: the batch goes on.
TEST_F(BatchProgramTest, ARefusedLineIsItsErrorRecord) {
  // design's status: 2 for a bad command line, 1 for a part the op-amp
  // table does not hold.
  struct RefusedLine {
    std::string line;
    std::string design;
    int status;
  };
  const std::vector<RefusedLine> kLines = {
      {"3,1k,,linkwitz-riley,,",
       "--order 3 --cutoff 1k --family linkwitz-riley", 2},
      {"2,1k,,,,LM9", "--order 2 --cutoff 1k --opamp LM9", 1},
      {"6,1k,lowpass,,,LM9", "--order 6 --cutoff 1k --kind lowpass --opamp LM9",
       1},
  };
  std::string input = "order,cutoff,kind,family,fit,opamp\n";
  for (const RefusedLine& refused : kLines) input += refused.line + "\n";
  input += "4,1k,lowpass,,nearest,\n";
  input += "8,1k,lowpass,bessel,,\n";
  WriteText(directory / "designs.csv", input);
  EXPECT_EQ(Run("batch --trials 0 " + (directory / "designs.csv").string()), 1);
  const std::vector<std::string> records = Lines(Stdout());
  ASSERT_EQ(records.size(), kLines.size() + 2);
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const std::string batchError = Json::parse(records[i]).at("error");
    EXPECT_EQ(Run("design " + kLines[i].design), kLines[i].status);
    EXPECT_EQ("kelvanor design: " + batchError + "\n", Stderr());
  }
  EXPECT_TRUE(Json::parse(records[kLines.size()]).contains("error"));
  const Json last = Json::parse(records.back());
  EXPECT_EQ(last.at("family"), "bessel");
  EXPECT_EQ(last.at("sections").size(), 4u);
}

// A header that names what no design has ends the batch before any line.
TEST_F(BatchProgramTest, AHeaderItCannotReadEndsTheBatch) {
  const std::vector<std::tuple<std::string, std::string, std::string>> kCases =
      {{"", "order,cutoff,notes\n1,1k,x\n",
        "kelvanor batch: line 1: the column 'notes' is none of order, cutoff, "
        "tolerance, kind, family, ripple, fit, opamp\n"},
       {"", "# designs\norder,kind\n1,lowpass\n",
        "kelvanor batch: line 2: the header has no column 'cutoff'; every "
        "design needs its order and cutoff\n"},
       {"--ripple 0.5", "1,1k\n",
        "kelvanor batch: --ripple is the passband ripple of a Chebyshev "
        "filter; give --family chebyshev, or a family column, with it\n"}};
  for (const auto& [options, input, message] : kCases) {
    WriteText(directory / "designs.csv", input);
    EXPECT_EQ(Run("batch --trials 0 " + options + " " +
                  (directory / "designs.csv").string()),
              2);
    EXPECT_EQ(Stdout(), "") << input;
    EXPECT_EQ(Stderr(), message);
  }
}

TEST_F(BatchProgramTest, AFileAPipeAndADashReadAlike) {
  const std::string file = (directory / "designs.csv").string();
  WriteText(directory / "designs.csv", kDesigns);
  ASSERT_EQ(Run("batch --format csv --trials 0 " + file), 1);
  const std::string fromFile = Stdout();
  EXPECT_EQ(Run("batch --format csv --trials 0 <" + file), 1);
  EXPECT_EQ(Stdout(), fromFile);
  EXPECT_EQ(Run("batch --format csv --trials 0 - <" + file), 1);
  EXPECT_EQ(Stdout(), fromFile);
  EXPECT_EQ(Run("batch --format csv --trials 0 </dev/null"), 0);
  EXPECT_EQ(Lines(Stdout()).size(), 1u) << "the header alone";
}

TEST_F(BatchProgramTest, EveryLineDesignedEndsWithStatusZero) {
  WriteText(directory / "designs.csv",
            "order,cutoff,tolerance\n1,9.0857146e-05\n2,36M,10\n3,1,1\n");
  EXPECT_EQ(Run("batch --trials 0 " + (directory / "designs.csv").string()), 0);
  EXPECT_EQ(Lines(Stdout()).size(), 3u);
  EXPECT_EQ(Stderr(), "");
}

}  // namespace
}  // namespace kelvanor::testing
