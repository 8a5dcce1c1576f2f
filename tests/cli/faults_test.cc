// Every way the subcommands refuse: one line on standard error naming the
// problem and the accepted form, the status, and nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"
#include "values/value_file_fixture.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

// The advice after a cutoff that cannot be read as a finite number of hertz: an unknown suffix, no
// number at all, an overflow such as 1e400, or an infinity.
const std::string kHertz =
    "give hertz as 1000, 1e3, 4.7k, 2.2M, 2.2meg, 500m (milli) or 1kHz";
// The advice after a cutoff that was read but lies outside the design range: zero, negative or too
// high. So '1x' ends with the text above and '40M' with this one.
const std::string kRange = "give a cutoff above 0 Hz and at most 36 MHz";

// The message leaves out the "kelvanor design: " before it and the line end after it, which
// ExpectRefused adds.
struct UsageCase {
  std::string arguments;
  std::string message;
};

class SubcommandFaultTest : public ProgramFixture {
 protected:
  // Runs `arguments` after "design" with two exports asked for first, and
  // checks that it ends with status 2, `message` alone on standard error,
  // and nothing written.
  void ExpectRefused(const std::string& subcommand, const UsageCase& c) {
    const fs::path netlist = directory / "hpf.cir";
    const fs::path bom = directory / "bom.csv";
    // The exports stand before the faulty arguments, so a program that wrote files while still
    // reading its options would leave them behind. For batch the string is empty, and the file
    // checks below then hold trivially.
    const std::string exports =
        subcommand == "design"
            ? " --spice " + netlist.string() + " --bom " + bom.string()
            : "";
    // The empty standard input lets a batch that wrongly accepts its arguments end at once rather
    // than wait for lines.
    EXPECT_EQ(Run(subcommand + exports + " " + c.arguments + " </dev/null"), 2)
        << c.arguments;
    // Compares the whole of standard error, so a second line or a usage text after the message
    // fails too.
    EXPECT_EQ(Stderr(), "kelvanor " + subcommand + ": " + c.message + "\n")
        << c.arguments;
    EXPECT_EQ(Stdout(), "") << c.arguments;
    EXPECT_FALSE(fs::exists(netlist)) << c.arguments;
    EXPECT_FALSE(fs::exists(bom)) << c.arguments;
  }
};

TEST_F(SubcommandFaultTest, DesignRefusesABadCommandLine) {
  // Some cases sit close to a limit: 36000003 is 3 Hz above 36 MHz, 50u is 5e-05 Hz against a
  // lowest of about 9.09e-05, and a supply of 1.5k is 1500 V against 1000. Others test how a bad
  // value is quoted: 100,001 characters are cut to 37 and three dots, and control characters
  // appear as escapes. The shell's printf makes those characters; the newline stands inside the
  // value because $(...) strips it from the end.
  const UsageCase kCases[] = {
      {"--order 11 --cutoff 1k",
       "--order '11' is not an order; give a whole number from 1 to 10"},
      {"--order 1 --cutoff 0", "--cutoff '0' is not above 0; " + kRange},
      {"--order 1 --cutoff -1", "--cutoff '-1' is negative; " + kRange},
      {"--order 1 --cutoff 1x",
       "--cutoff '1x' has an unknown suffix; " + kHertz},
      {"--order 1 --cutoff 40M",
       "--cutoff '40M' is beyond the design range; " + kRange},
      {"--order 2 --cutoff 36000003",
       "--cutoff '36000003' is beyond the design range; " + kRange},
      {"--order 1 --cutoff abc", "--cutoff 'abc' is not a number; " + kHertz},
      {"--order 1 --cutoff 1e400",
       "--cutoff '1e400' is out of range; " + kHertz},
      {"--order 1 --cutoff 1e-46",
       "--cutoff '1e-46' is below what the capacitor series can serve for a "
       "first-order filter; give 9.0857146e-05 Hz or more"},
      {"--order 1 --cutoff -inf", "--cutoff '-inf' is infinite; " + kHertz},
      {"--order 1 --cutoff -1k", "--cutoff '-1k' is negative; " + kRange},
      {"--order 1 --cutoff 1g",
       "--cutoff '1g' is beyond the design range; " + kRange},
      {"--order 1 --cutoff 1" + std::string(100'000, 'x'),
       "--cutoff '1" + std::string(36, 'x') + "...' has an unknown suffix; " +
           kHertz},
      {"--order 1 --cutoff \"$(printf '1\\nk\\001')\"",
       "--cutoff '1\\nk\\x01' has an unknown suffix; " + kHertz},
      {"--order 1 --cutoff 1k \"$(printf 'hpf\\r')\"",
       "extra operand 'hpf\\r'; see 'kelvanor design --help' for the "
       "options"},
      {"--order 3 --cutoff 1k --family linkwitz-riley",
       "the order 3 is not an even order from 2 to 10, as a Linkwitz-Riley "
       "filter needs"},
      {"--order 4 --cutoff 1k --supply 0",
       "--supply '0' is not a positive voltage; give volts, for example 15"},
      {"--order 4 --cutoff 1k --swing -1",
       "--swing '-1' is not a positive voltage; give volts, for example 1"},
      {"--order 4 --cutoff 1k --swing 1e308",
       "--swing '1e308' is more than any op-amp's 1000 V; give volts, for "
       "example 1"},
      {"--order 4 --cutoff 1k --supply 1.5k",
       "--supply '1.5k' is more than any op-amp's 1000 V; give volts, for "
       "example 15"},
      {"--order 1 --cutoff 1k --tolerance 7",
       "--tolerance '7' is not a tolerance of the resistor series; give 1, 5 "
       "or 10 (percent)"},
      {"--order 1 --cutoff 50u",
       "--cutoff '50u' is below what the capacitor series can serve for a "
       "first-order filter; give 9.0857146e-05 Hz or more"},
      {"--order 2 --cutoff 0.0001",
       "--cutoff '0.0001' is below what the capacitor series can serve for a "
       "second-order filter; give 0.0001284914 Hz or more"},
      {"--order 1",
       "--cutoff is missing; give --cutoff FREQ, for example --cutoff 4.7k"},
      {"--cutoff 1k",
       "--order is missing; give --order N, for example --order 2"},
      {"--order 1 --cutoff",
       "--cutoff needs a value; give --cutoff FREQ, for example --cutoff "
       "4.7k"},
      {"--order 1 --cutoff 1k --foo",
       "unrecognized option '--foo'; see 'kelvanor design --help' for the "
       "options"},
      {"--order 1 --cutoff 1k hpf",
       "extra operand 'hpf'; see 'kelvanor design --help' for the options"},
      {"--order 1 --cutoff 1k --format xml",
       "--format 'xml' is not a format; give text, json or csv"},
      {"--order 1 --cutoff 1k --spice-dialect pspice",
       "--spice-dialect 'pspice' is not a simulator; give ngspice or ltspice"},
      {"--order 1 --cutoff 1k --trials many",
       "--trials 'many' is not a whole number in range; give a whole number "
       "from 0 to 10000000"},
      {"--order 1 --cutoff 1k --gbw -1M",
       "--gbw '-1M' is not above 0; give a frequency above 0 Hz"},
      {"--order 1 --cutoff 1k --cap-tolerance 100",
       "--cap-tolerance '100' is not a percentage; give a percentage of 0 or "
       "more and below 100"},
      {"--order 1 --cutoff 1k --scale 0",
       "--scale '0' is not a whole number in range; give a whole number from "
       "1 to 16"},
      {"--order 1 --cutoff 1k --view step", "--view needs --plot FILE"},
      {"--order 1 --cutoff 1k --plot a.svg --view bode",
       "--view 'bode' is not a view; give magnitude, phase, delay, step or "
       "noise"},
      {"--order 1 --cutoff 1k --plot response.jpg",
       "--plot 'response.jpg' has no picture type; give a FILE ending in .png "
       "or .svg"},
  };
  for (const UsageCase& c : kCases) ExpectRefused("design", c);
}

TEST_F(SubcommandFaultTest, BatchRefusesABadCommandLine) {
  // --order belongs to design, so batch must not recognize it. An input file that cannot be read
  // also counts as a bad command line, with status 2, whereas an output that cannot be written
  // ends with status 1.
  const UsageCase kCases[] = {
      {"--format json", "--format 'json' is not a format; give jsonl or csv"},
      {"a.csv b.csv",
       "extra operand 'b.csv'; see 'kelvanor batch --help' for the options"},
      {"--order 1",
       "unrecognized option '--order'; see 'kelvanor batch --help' for the "
       "options"},
      {"--trials -1",
       "--trials '-1' is not a whole number in range; give a whole number "
       "from 0 to 10000000"},
      {"/no/such/designs.csv",
       "cannot read /no/such/designs.csv: No such file or directory"},
  };
  for (const UsageCase& c : kCases) ExpectRefused("batch", c);
}

TEST_F(SubcommandFaultTest, AnExportThatCannotBeWrittenStopsEveryFile) {
  // The bill of materials could be written and comes first on the command line; the netlist fails
  // because its directory does not exist. One failure has to hold back both files.
  const fs::path bom = directory / "bom.csv";
  const fs::path netlist = directory / "no-such-directory" / "hpf.cir";
  EXPECT_EQ(Run("design --order 2 --cutoff 1k --bom " + bom.string() +
                " --spice " + netlist.string()),
            1);
  EXPECT_EQ(Stderr(), "kelvanor design: cannot write " + netlist.string() +
                          ": No such file or directory\n");
  EXPECT_EQ(Stdout(), "");
  // Nor is a temporary file left behind.
  for (const auto& entry : fs::directory_iterator(directory)) {
    // The captured output of the run lies in this same directory, so these two names are the ones
    // allowed to remain.
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "stdout" || name == "stderr") << name;
  }
}

// Each export, of the classic circuits and of a cascade, names itself and
// the reason, and the BOM beside it is not written either.
TEST_F(SubcommandFaultTest, EveryExportNamesItselfWhenItCannotBeWritten) {
  // Never created, so opening a file in it fails with the same system message for each kind of
  // export.
  const fs::path missing = directory / "no-such-directory";
  const struct {
    std::string design;
    std::string option;
    std::string name;
  } kCases[] = {
      {"--order 2", "--plot", "r.png"},
      {"--order 2", "--plot", "r.svg"},
      {"--order 2", "--schematic", "s.png"},
      {"--order 2", "--response", "r.csv"},
      {"--order 2", "--noise", "n.csv"},
      {"--order 6 --kind lowpass", "--schematic", "s.svg"},
      {"--order 6 --kind lowpass", "--plot", "r.png"},
      {"--order 6 --kind lowpass", "--response", "r.csv"},
  };
  // The same path serves all the cases and is checked after each, so a file left by one case is
  // reported with that case's option.
  const fs::path bom = directory / "bom.csv";
  for (const auto& c : kCases) {
    const fs::path output = missing / c.name;
    EXPECT_EQ(Run("design " + c.design + " --cutoff 1k --trials 0 --bom " +
                  bom.string() + " " + c.option + " " + output.string()),
              1)
        << c.option;
    EXPECT_EQ(Stderr(), "kelvanor design: cannot write " + output.string() +
                            ": No such file or directory\n")
        << c.option;
    EXPECT_FALSE(fs::exists(bom)) << c.option;
  }
}

TEST_F(SubcommandFaultTest, OutputThatCannotBeWrittenIsAFailure) {
  // Both commands are valid, and the batch has no designs to read, so the failed write is the one
  // thing that can go wrong. The batch still has output to lose: the CSV header.
  for (const std::string subcommand :
       {"design --order 1 --cutoff 1k", "batch --format csv </dev/null"}) {
    // Builds its own shell command because standard output must go to /dev/full, a Linux device on
    // which each write fails for lack of space. Standard error goes to a file to be read back.
    const std::string command = program.string() + " " + subcommand +
                                " >/dev/full 2>" +
                                (directory / "full").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code: on Linux an exit with 1 comes back
    // as 256. WIFEXITED comes first because the code has no meaning for a process ended by a
    // signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << subcommand;
    // The message names just the subcommand, the text up to the first space: "design" or "batch".
    EXPECT_EQ(FileText(directory / "full"),
              "kelvanor " + subcommand.substr(0, subcommand.find(' ')) +
                  ": cannot write standard output: No space left on device\n");
  }
}

// An installation of its own, whose data the case then breaks.
class DataFileFaultTest : public ProgramFixture {
 protected:
  // Copies the program and its share directory into the test's directory, so that breaking the
  // data cannot touch the build that other tests run. The copy keeps bin beside share, as in the
  // source tree.
  DataFileFaultTest() {
    const fs::path tree = directory / "tree";
    fs::create_directories(tree / "bin");
    fs::copy_file(program, tree / "bin" / "kelvanor");
    // Has to run while `program` still names the source: from bin/kelvanor two steps up lead to
    // the directory that holds share.
    fs::copy(program.parent_path().parent_path() / "share", tree / "share",
             fs::copy_options::recursive);
    data = tree / "share" / "kelvanor";
    // From here on Run is to start the copy, whose data the tests change. This assignment comes
    // last because the copies above read the old path.
    program = tree / "bin" / "kelvanor";
  }

  // Each subcommand ends with the fatal report's first line on standard
  // error and status 1, without waiting for a key (its input is a terminal
  // nowhere here: an open pipe would hang a program that waits).
  void ExpectReport(const std::string& arguments, const std::string& report) {
    // Status 1 marks broken data; a bad command line gives 2. The report has no "kelvanor design:
    // " before it, as it is compared whole.
    EXPECT_EQ(Run("design " + arguments + " </dev/null"), 1) << arguments;
    EXPECT_EQ(Stderr(), report + "\n");
    EXPECT_EQ(Stdout(), "");
  }

  // The data directory of the copied tree, which each test damages before its first run.
  fs::path data;
};

TEST_F(DataFileFaultTest, AMissingFileIsNamed) {
  fs::remove(data / "CAPTRARY.DAT");
  ExpectReport("--order 1 --cutoff 1k",
               "File not found in module KELVANOR at address CAPTRARY.DAT");
}

TEST_F(DataFileFaultTest, AMissingDirectoryIsNamedAtTheFirstFileRead) {
  fs::remove_all(data);
  // With --tolerance 5 the first file wanted is the 5 % resistor series, so its name is in the
  // report although the capacitor file is gone as well.
  ExpectReport("--order 2 --cutoff 1k --tolerance 5",
               "Path not found in module KELVANOR at address 5RESARY.DAT");
}

TEST_F(DataFileFaultTest, AnEmptyFileEndsAtItsFirstRecord) {
  // Truncates the file but leaves it in place, so opening succeeds and the first read fails. That
  // is why the report differs from the one for a file not found.
  WriteText(data / "CAPTRARY.DAT", "");
  ExpectReport("--order 3 --cutoff 1k",
               "Input past end of file in module KELVANOR at address "
               "CAPTRARY.DAT record 1");
}

// A file cut inside its last record is no sound series, so no lowest cutoff
// is known and the search itself runs past the last whole record.
TEST_F(DataFileFaultTest, ASearchPastTheEndNamesTheRecord) {
  // Four bytes are less than a record, so they end the file inside one. FileText is evaluated
  // before WriteText truncates the same path. The string is built from a count because a literal
  // of zero bytes would end at the first.
  WriteText(data / "CAPTRARY.DAT",
            FileText(data / "CAPTRARY.DAT") + std::string(4, '\0'));
  // 10u is 1e-05 Hz, which a sound series refuses as a bad command line with status 2. Here the
  // search goes through 145 whole records and the report names the next.
  ExpectReport("--order 1 --cutoff 10u",
               "Input past end of file in module KELVANOR at address "
               "CAPTRARY.DAT record 146");
}

// A capacitor series that starts at 0 F gives the nearest fit a chosen
// capacitor of 0 F, which is no circuit: the parts are printed, the response
// is not.
TEST_F(DataFileFaultTest, ADesignWithoutAResponseSaysWhy) {
  // At 1 kHz the ideal capacitor is a small fraction of a microfarad, far nearer to 0 than to 1 F,
  // so the nearest fit takes the 0 F entry.
  WriteValueFile(data / "CAPTRARY.DAT", {0.0, 1.0}, 12);
  const std::string reason = "chosen C1 is 0 F";
  EXPECT_EQ(Run("design --fit nearest --order 1 --cutoff 1k"), 1);
  EXPECT_NE(Stdout().find("No response: " + reason), std::string::npos)
      << Stdout();
  EXPECT_EQ(Stderr(), "kelvanor design: the response cannot be computed: " +
                          reason + "\n");
  // The JSON keeps the same status and gives the reason under analysis_error; the response key is
  // left out altogether and not set to null.
  EXPECT_EQ(Run("design --fit nearest --order 1 --cutoff 1k --format json"), 1);
  EXPECT_NE(Stdout().find("\"analysis_error\": \"" + reason), std::string::npos)
      << Stdout();
  EXPECT_EQ(Stdout().find("\"response\""), std::string::npos);
  // A batch file needs no header: a line of bare fields is read as order, then cutoff.
  WriteText(directory / "designs.csv", "1,1k\n");
  EXPECT_EQ(Run("batch --fit nearest --format csv " +
                (directory / "designs.csv").string()),
            1);
  EXPECT_NE(Stdout().find(reason), std::string::npos);
  // An export of the response has nothing to write, so it fails with its own message and must not
  // leave an empty file.
  EXPECT_EQ(Run("design --fit nearest --order 1 --cutoff 1k --response " +
                (directory / "r.csv").string()),
            1);
  EXPECT_EQ(Stderr(),
            "kelvanor design: cannot make the response: " + reason + "\n");
  EXPECT_FALSE(fs::exists(directory / "r.csv"));
  // The best fit searches the whole series and refuses it before any part.
  EXPECT_EQ(Run("design --order 1 --cutoff 1k"), 1);
  EXPECT_EQ(Stdout(), "");
  EXPECT_EQ(Stderr(),
            "Damaged standard-value file in module KELVANOR at address "
            "CAPTRARY.DAT\n");
}

// Values far below any capacitor serve no cutoff at all: that is the file's
// fault, not the command line's.
TEST_F(DataFileFaultTest, ASeriesThatServesNoCutoffIsADataFault) {
  // Three records are written and the search runs off their end, so the report names record 4.
  // Status 1 follows although no cutoff at all could be served.
  WriteValueFile(data / "CAPTRARY.DAT", {1e-300, 2e-300, 3e-300}, 12);
  ExpectReport("--order 1 --cutoff 1k",
               "Input past end of file in module KELVANOR at address "
               "CAPTRARY.DAT record 4");
}

TEST_F(DataFileFaultTest, ABatchReportsItOnceAndRecordsItForEachLine) {
  fs::remove(data / "5RESARY.DAT");
  WriteText(directory / "designs.csv", "1,1k,5\n1,1k,1\n2,1k,5\n");
  EXPECT_EQ(Run("batch --trials 0 " + (directory / "designs.csv").string()), 1);
  const std::string report =
      "File not found in module KELVANOR at address 5RESARY.DAT";
  // The whole of standard error is one line although two designs failed; each failed line carries
  // the report again in its own record.
  EXPECT_EQ(Stderr(), report + "\n");
  const auto records = Lines(Stdout());
  ASSERT_EQ(records.size(), 3u);
  // The record is compared whole, so a failed design holds its line number and the error and none
  // of the design's other keys.
  EXPECT_EQ(records[0], "{\"line\":1,\"error\":\"" + report + "\"}");
  EXPECT_TRUE(records[1].starts_with("{\"line\":2,\"order\":1,"));
  EXPECT_EQ(records[2], "{\"line\":3,\"error\":\"" + report + "\"}");
}

}  // namespace
}  // namespace kelvanor::testing
