#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "console/program_end.h"
#include "console/text_console.h"
#include "design/designs.h"
#include "shell/design_record.h"
#include "values/rounding.h"
#include "values/standard_value_file.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr float kCutoffHz = 1000;

// The ideal parts of a third-order design at the tolerance of `state`, as
// the rounding batch finds them. The design rounds them once, so a file that
// cannot be read stops the benchmark here.
bool PrepareThirdOrderDesign(benchmark::State& state) {
  SetDataDirectory(KELVANOR_DATA_BUILD_DIR);
  Console().Reset(nullptr);
  ResetDesignRecord();
  Design().cutoffHz = kCutoffHz;
  Design().tolerancePercent = static_cast<float>(state.range(0));
  try {
    DesignThirdOrder();
  } catch (const ProgramEnd& end) {
    state.SkipWithError(end.message.c_str());
    return false;
  }
  return true;
}

// The two files, as the batch opens them.
std::string FilesLabel() {
  return SelectResistorFile(Design().tolerancePercent).filename().string() +
         " + " + std::string(kCapacitorFile);
}

// One rounding batch as a third-order design runs it: the resistor file of
// the tolerance opened, five resistors rounded, closed; then the capacitor
// file opened, the capacitor rounded, closed.
void BM_RoundingBatch(benchmark::State& state) {
  if (!PrepareThirdOrderDesign(state)) return;
  for (auto _ : state) {
    RoundResistors(SelectResistorFile(Design().tolerancePercent), 5);
    RoundCapacitor();
    benchmark::DoNotOptimize(Design().chosenC);
    benchmark::ClobberMemory();
  }
  state.SetLabel(FilesLabel());
}
BENCHMARK(BM_RoundingBatch)->Arg(1)->Arg(5)->Arg(10);

// The same two files read whole once each, through the same read path and
// one at a time, and nothing else: what the batch cannot do without.
void BM_ReadTwoFiles(benchmark::State& state) {
  if (!PrepareThirdOrderDesign(state)) return;
  const std::filesystem::path resistorPath =
      SelectResistorFile(Design().tolerancePercent);
  const std::filesystem::path capacitorPath = DataDirectory() / kCapacitorFile;
  for (auto _ : state) {
    StandardValueFile resistors =
        StandardValueFile::Open(resistorPath, kResistorRecordBytes);
    benchmark::DoNotOptimize(resistors.recordCount());
    resistors.Close();
    StandardValueFile capacitors =
        StandardValueFile::Open(capacitorPath, kCapacitorRecordBytes);
    benchmark::DoNotOptimize(capacitors.recordCount());
    capacitors.Close();
  }
  state.SetLabel(FilesLabel());
}
BENCHMARK(BM_ReadTwoFiles)->Arg(1)->Arg(5)->Arg(10);

}  // namespace
}  // namespace kelvanor::bench
