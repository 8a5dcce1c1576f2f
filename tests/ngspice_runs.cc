/*
 * Runs netlists through ngspice in a shell and turns each log into measured values and error
 * lines. RunNgspice writes the netlists as numbered files, waits for the whole batch, then has
 * ReadNgspiceLog read the logs by the same numbers, so the order in which the processes end does
 * not matter.
 */
#include "ngspice_runs.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelvanor::testing {

SimulatorRun ReadNgspiceLog(const std::filesystem::path& log) {
  SimulatorRun run;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Error", 0) == 0) run.errors.push_back(line);
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::istringstream fields(line.substr(0, equals));
    std::string name, more;
    fields >> name;
    // A measurement has exactly one word before the '=', so "a b = 1" is passed over.
    if (name.empty() || (fields >> more)) continue;
    std::string value = line.substr(equals + 1);
    value.erase(0, value.find_first_not_of(' '));
    // ngspice prints a .tran measurement as "peak = 1.1e+00 at= 2.3e-03".
    value = value.substr(0, value.find_first_of(" \t"));
    double number = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole token must be a number: "1.5x" stops short of the end and is dropped. A name
    // measured twice keeps its later value.
    if (error == std::errc() && end == value.data() + value.size()) {
      run.measured[name] = number;
    }
  }
  return run;
}

bool NgspiceInstalled() {
  return std::system("command -v ngspice >/dev/null 2>&1") == 0;
}

std::vector<SimulatorRun> RunNgspice(const std::filesystem::path& directory,
                                     const std::vector<std::string>& netlists) {
  for (std::size_t i = 0; i < netlists.size(); ++i) {
    std::ofstream(directory / (std::to_string(i) + ".cir")) << netlists[i];
  }
  const std::string command =
      "cd '" + directory.string() +
      "' && ls | grep '\\.cir$' | xargs -P 8 -I{} sh -c "
      "'ngspice -b -n {} >{}.log 2>&1'";
  std::vector<SimulatorRun> runs;
  // The pipeline's status is that of xargs, which is nonzero if any ngspice run fails; the caller
  // then gets no runs at all.
  if (std::system(command.c_str()) != 0) return runs;
  for (std::size_t i = 0; i < netlists.size(); ++i) {
    runs.push_back(
        ReadNgspiceLog(directory / (std::to_string(i) + ".cir.log")));
  }
  return runs;
}

}  // namespace kelvanor::testing
