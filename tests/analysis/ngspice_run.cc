/*
 * Runs netlists through ngspice in a private temporary directory and turns the logs into maps of
 * measurements. The constructor makes the directory, Simulate writes the inputs, waits for one
 * shell command to run them all and hands each log to ReadLog, and the destructor deletes
 * everything. Output files must therefore be read while the object lives.
 */
#include "ngspice_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelvanor::testing {

// A log that can't be opened gives an empty run. If a name occurs twice, the last value wins.
SimulatorRun ReadLog(const std::filesystem::path& log) {
  SimulatorRun run;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Error")) run.errors.push_back(line);
    if (line.starts_with("Warning")) run.warnings.push_back(line);
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::istringstream fields(line.substr(0, equals));
    std::string name, more;
    fields >> name;
    // Exactly one word may precede the equals sign, which drops prose lines that happen to contain
    // one.
    if (name.empty() || (fields >> more)) continue;
    std::string value = line.substr(equals + 1);
    value.erase(0, value.find_first_not_of(' '));
    // A max, min or .tran measurement goes on with where it was found:
    // "peak = 1.04e+00 at= 2.3e-03".
    value = value.substr(0, value.find_first_of(" \t"));
    double number = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole token must parse, so a word or a number with a unit attached is not recorded.
    if (error == std::errc() && end == value.data() + value.size()) {
      run.measured[name] = number;
    }
  }
  return run;
}

bool NgspiceInstalled() {
  return std::system("command -v ngspice >/dev/null 2>&1") == 0;
}

SimulatorDirectory::SimulatorDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kelvanor-ngspice-XXXXXX")
          .string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

SimulatorDirectory::~SimulatorDirectory() {
  if (!path_.empty()) std::filesystem::remove_all(path_);
}

std::vector<SimulatorRun> SimulatorDirectory::Simulate(
    const std::vector<std::string>& netlists) {
  EXPECT_FALSE(path_.empty()) << "no temporary directory";
  for (std::size_t i = 0; i < netlists.size(); ++i) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ngspice starts.
    std::ofstream(path_ / (std::to_string(i) + ".cir")) << netlists[i];
  }
  const std::string command =
      "cd '" + path_.string() +
      "' && ls | grep '\\.cir$' | xargs -P 8 -I{} sh -c "
      "'ngspice -b -n {} >{}.log 2>&1'";
  // xargs returns nonzero if any run does. EXPECT lets the logs still be read afterwards.
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<SimulatorRun> runs;
  for (std::size_t i = 0; i < netlists.size(); ++i) {
    runs.push_back(ReadLog(path_ / (std::to_string(i) + ".cir.log")));
  }
  return runs;
}

}  // namespace kelvanor::testing
