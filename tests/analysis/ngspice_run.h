#pragma once

// Running ngspice from a test: netlists written into a fresh directory, run
// in batch mode eight at a time, and their logs read back.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvanor::testing {

// What ngspice printed: each "name = value" line's value, and the lines of
// its errors and warnings.
struct SimulatorRun {
  std::map<std::string, double> measured;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

SimulatorRun ReadLog(const std::filesystem::path& log);

bool NgspiceInstalled();

// A temporary directory, removed with its files when the object goes.
class SimulatorDirectory {
 public:
  SimulatorDirectory();
  ~SimulatorDirectory();
  SimulatorDirectory(const SimulatorDirectory&) = delete;
  SimulatorDirectory& operator=(const SimulatorDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes netlist i as i.cir, runs them all and reads i.cir.log. Files
  // that the netlists write themselves land in path().
  std::vector<SimulatorRun> Simulate(const std::vector<std::string>& netlists);

 private:
  std::filesystem::path path_;
};

}  // namespace kelvanor::testing
