#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "cli/batch_command.h"
#include "cli/batch_request.h"
#include "notation/batch_line.h"
#include "quiet_process.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr int kBatchLines = 100'000;

const ValueFiles& BuildTreeValueFiles() {
  static const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  return files;
}

const LoadedOpAmpTable& BuildTreeOpAmps() {
  static const LoadedOpAmpTable table = LoadOpAmpTable(
      std::filesystem::path(KELVANOR_DATA_BUILD_DIR) / kOpAmpTableFile);
  return table;
}

// A batch file of every order and tolerance, the cutoffs spread evenly on a
// log scale from 1 Hz to 36 MHz.
const std::string& BatchText() {
  static const std::string text = [] {
    constexpr int kTolerances[] = {1, 5, 10};
    std::string batch = "order,cutoff,tolerance\n";
    for (int i = 0; i < kBatchLines; ++i) {
      const double cutoffHz =
          std::pow(10.0, std::log10(36e6) * i / (kBatchLines - 1));
      batch += std::to_string(i % 3 + 1) + "," + std::to_string(cutoffHz) +
               "," + std::to_string(kTolerances[(i / 3) % 3]) + "\n";
    }
    return batch;
  }();
  return text;
}

// Counts what it is given and keeps nothing, as /dev/null does.
class DiscardingBuffer : public std::streambuf {
 public:
  std::uint64_t bytes = 0;

 protected:
  int overflow(int c) override {
    ++bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += static_cast<std::uint64_t>(count);
    return count;
  }
};

constexpr int kCascadeLines = 1000;

// A batch of cascades: every order of every family (Linkwitz-Riley's even
// ones) and kind in turn, Chebyshev at its default ripple, the cutoffs
// spread as BatchText's.
const std::string& CascadeBatchText() {
  static const std::string text = [] {
    constexpr const char* kFamilies[] = {"butterworth", "bessel", "chebyshev",
                                         "linkwitz-riley"};
    std::string batch = "order,cutoff,kind,family\n";
    for (int i = 0; i < kCascadeLines; ++i) {
      const int family = i % 4;
      const int order = family == 3 ? 2 + 2 * (i / 4 % 5) : 1 + i / 4 % 10;
      const double cutoffHz =
          std::pow(10.0, std::log10(36e6) * i / (kCascadeLines - 1));
      batch += std::to_string(order) + "," + std::to_string(cutoffHz) + "," +
               (i / 40 % 2 == 0 ? "highpass" : "lowpass") + "," +
               kFamilies[family] + "\n";
    }
    return batch;
  }();
  return text;
}

// The whole of `kelvanor batch --trials 0` with `formatArguments` on
// `lines` lines of `text`: read, designed, analysed (ideal, chosen and
// op-amp-limited, no Monte-Carlo) and written to nowhere.
void RunWholeBatch(benchmark::State& state,
                   const std::vector<std::string>& formatArguments,
                   const std::string& text = BatchText(),
                   int lines = kBatchLines) {
  const ValueFiles& files = BuildTreeValueFiles();
  std::vector<std::string> arguments = {"--trials", "0"};
  arguments.insert(arguments.end(), formatArguments.begin(),
                   formatArguments.end());
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(text);
    DiscardingBuffer discard;
    std::ostream out(&discard);
    std::ostringstream err;
    const int status =
        RunBatchCommand(arguments, files, BuildTreeOpAmps(), in, out, err);
    if (status != 0) {
      state.SkipWithError(
          ("batch status " + std::to_string(status) + ": " + err.str())
              .c_str());
      return;
    }
    bytes = discard.bytes;
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetLabel(std::to_string(lines) + " designs, " +
                 std::to_string(bytes / lines) + " bytes a line");
}

// The default: the best fit's parts.
void BM_BatchJsonLines(benchmark::State& state) { RunWholeBatch(state, {}); }
BENCHMARK(BM_BatchJsonLines)->Unit(benchmark::kMillisecond);

// The same batch as a script runs it: the whole process of the program built
// in the same run, `kelvanor batch --trials 0 FILE` on the 100,000 lines in a
// file, its JSON lines to /dev/null; real time.
void BM_BatchProcess(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kelvanor-batch-bench-" + std::to_string(getpid()) + ".csv");
  std::ofstream(path, std::ios::binary) << BatchText();
  for (auto _ : state) {
    if (!RunQuietly({KELVANOR_PROGRAM, "batch", "--trials", "0", path})) {
      state.SkipWithError("kelvanor batch did not run");
      break;
    }
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kBatchLines);
  state.SetLabel(std::to_string(kBatchLines) + " designs from a file");
}
BENCHMARK(BM_BatchProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screens' parts; a line whose parts miss the cutoff by more than the
// tolerance still runs the best fit, for its warning.
void BM_BatchNearestJsonLines(benchmark::State& state) {
  RunWholeBatch(state, {"--fit", "nearest"});
}
BENCHMARK(BM_BatchNearestJsonLines)->Unit(benchmark::kMillisecond);

// The same batch as CSV: the JSON lines' baseline.
void BM_BatchCsv(benchmark::State& state) {
  RunWholeBatch(state, {"--format", "csv"});
}
BENCHMARK(BM_BatchCsv)->Unit(benchmark::kMillisecond);

// Cascades of every family, order and kind, best fit.
void BM_BatchCascadeJsonLines(benchmark::State& state) {
  RunWholeBatch(state, {}, CascadeBatchText(), kCascadeLines);
}
BENCHMARK(BM_BatchCascadeJsonLines)->Unit(benchmark::kMillisecond);

// The designs of the same batch alone: each line read and designed, without
// the analysis or any output.
void BM_BatchDesignsAlone(benchmark::State& state) {
  const LowestCutoffs lowest(BuildTreeValueFiles());
  const ValueFiles& files = BuildTreeValueFiles();
  for (auto _ : state) {
    std::istringstream in(BatchText());
    std::string line;
    bool headerAllowed = true;
    int designed = 0;
    const BatchArguments options;
    while (std::getline(in, line)) {
      const auto split = SplitBatchLine(line, headerAllowed);
      headerAllowed = false;
      const auto* fields = std::get_if<BatchFields>(&split);
      if (fields == nullptr) continue;
      const auto read = ReadBatchRequest(*fields, options, lowest);
      const auto* request = std::get_if<BatchRequest>(&read);
      if (request == nullptr) continue;
      if (const auto* classic = std::get_if<DesignRequest>(&request->filter)) {
        auto design = DesignFilter(*classic, files);
        designed += std::holds_alternative<FilterDesign>(design);
        benchmark::DoNotOptimize(design);
      }
    }
    if (designed != kBatchLines) {
      state.SkipWithError("a line of the batch was not designed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatchLines);
  state.SetLabel("100000 designs");
}
BENCHMARK(BM_BatchDesignsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
