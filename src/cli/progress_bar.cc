/*
 * Redraws one status line in place on standard error while a batch works. Update holds back until
 * nextDraw_, has ProgressLine fit the text to the terminal's present width, and sets drawn_; Erase
 * clears the line and the flag, and does nothing when no line stands. The destructor erases too,
 * so no half-finished bar is left behind.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace kelvanor {
namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(300);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kDefaultWidth = 80;
constexpr int kShortestBar = 10;

int TerminalWidth() {
  winsize size{};
  // A terminal may report 0 columns when its size is unknown; the default width then serves.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return kDefaultWidth;
}

}  // namespace

std::string ProgressLine(std::uint64_t linesRead,
                         std::optional<double> shareRead, int width) {
  std::string line = "kelvanor batch: " + std::to_string(linesRead) +
                     (linesRead == 1 ? " line" : " lines");
  if (!shareRead) return line.substr(0, std::max(0, width - 1));
  const double share = std::clamp(*shareRead, 0.0, 1.0);
  const int percent = static_cast<int>(std::floor(share * 100));
  // Right-aligned after one blank: "  45%", " 100%".
  std::string percentText = std::to_string(percent) + "%";
  // The clamp keeps the percentage within 0 to 100, so its text has 2 to 4 characters and the
  // padding count cannot go negative.
  percentText.insert(0, 5 - percentText.size(), ' ');
  // The 3 is for " [" and "]". At width 80, "kelvanor batch: 4500 lines" takes 26 columns, leaving
  // 80 - 1 - 26 - 3 - 5 = 45 for the bar; 45 % fills 20 of them.
  const int barWidth = width - 1 - static_cast<int>(line.size()) - 3 -
                       static_cast<int>(percentText.size());
  if (barWidth < kShortestBar) return line.substr(0, std::max(0, width - 1));
  const int filled = static_cast<int>(std::floor(share * barWidth));
  return line + " [" + std::string(filled, '#') +
         std::string(barWidth - filled, ' ') + "]" + percentText;
}

ProgressBar::ProgressBar(std::optional<std::uint64_t> inputBytes)
    : terminal_(::isatty(STDERR_FILENO) == 1),
      inputBytes_(inputBytes),
      nextDraw_(std::chrono::steady_clock::now() + kQuietStart) {}

ProgressBar::~ProgressBar() { Erase(); }

void ProgressBar::Update(std::uint64_t linesRead, std::uint64_t bytesRead) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextDraw_) return;
  nextDraw_ = now + kRedrawInterval;
  std::optional<double> share;
  if (inputBytes_ && *inputBytes_ > 0) {
    share = static_cast<double>(bytesRead) / static_cast<double>(*inputBytes_);
  }
  const std::string line = ProgressLine(linesRead, share, TerminalWidth());
  // The escape sequence clears what a longer earlier line left to the right.
  std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Erase() {
  if (!drawn_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace kelvanor
