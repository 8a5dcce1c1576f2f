#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace kelvanor {

// The line a batch shows while it runs, at most `width` columns less one (so
// the terminal never wraps it): the lines read and, when the share of the
// input read is known (0 to 1), a bar and the percentage:
// "kelvanor batch: 4500 lines [#####     ]  45%".
std::string ProgressLine(std::uint64_t linesRead,
                         std::optional<double> shareRead, int width);

// The progress of a batch on standard error, shown only when standard error
// is a terminal and only once the batch has run a moment, so short batches
// and piped output stay quiet. Redraws at most ten times a second.
class ProgressBar {
 public:
  // `inputBytes`: the size of the input when it is a file, for the share.
  explicit ProgressBar(std::optional<std::uint64_t> inputBytes);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar();

  void Update(std::uint64_t linesRead, std::uint64_t bytesRead);

  // Takes the line off the terminal, so that a message can be written on
  // standard error; the next update draws it again.
  void Erase();

 private:
  bool terminal_;
  std::optional<std::uint64_t> inputBytes_;
  std::chrono::steady_clock::time_point nextDraw_;
  bool drawn_ = false;
};

}  // namespace kelvanor
