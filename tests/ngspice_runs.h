#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvanor::testing {

// What ngspice printed for one netlist: each measurement's value, and the
// lines of its errors.
struct SimulatorRun {
  std::map<std::string, double> measured;
  std::vector<std::string> errors;
};

SimulatorRun ReadNgspiceLog(const std::filesystem::path& log);

bool NgspiceInstalled();

// Writes every netlist into `directory` and runs ngspice in batch mode on
// them, eight at a time; the runs in the netlists' order.
std::vector<SimulatorRun> RunNgspice(const std::filesystem::path& directory,
                                     const std::vector<std::string>& netlists);

}  // namespace kelvanor::testing
