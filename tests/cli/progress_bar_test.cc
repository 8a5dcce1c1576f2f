/*
 * Pins the exact text of the progress line with and without a known share, and the limit of one
 * column less than the width.
 */
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

TEST(ProgressLineTest, CountsLinesWhenTheSizeIsUnknown) {
  EXPECT_EQ(ProgressLine(1, std::nullopt, 80), "kelvanor batch: 1 line");
  EXPECT_EQ(ProgressLine(4500, std::nullopt, 80), "kelvanor batch: 4500 lines");
}

TEST(ProgressLineTest, FillsTheBarByTheShareRead) {
  // 50 columns: 49 used, 26 of them the text, 3 the brackets and their
  // blank, 5 the percentage and 15 the bar.
  EXPECT_EQ(ProgressLine(4500, 0.5, 50),
            "kelvanor batch: 4500 lines [#######        ]  50%");
  EXPECT_EQ(ProgressLine(9000, 1.0, 50),
            "kelvanor batch: 9000 lines [###############] 100%");
  // "0 lines" is three characters shorter than "4500 lines", so the bar grows from 15 to 18.
  EXPECT_EQ(ProgressLine(0, 0.0, 50),
            "kelvanor batch: 0 lines [                  ]   0%");
}

TEST(ProgressLineTest, NeverLeavesItsWidth) {
  EXPECT_EQ(ProgressLine(7, 2.5, 40), ProgressLine(7, 1.0, 40));
  // 29 usable columns less 23 of text, 3 and 5 leave nothing for a bar, so the count stands alone.
  EXPECT_EQ(ProgressLine(7, 0.5, 30), "kelvanor batch: 7 lines");
  EXPECT_EQ(ProgressLine(7, 0.5, 10), "kelvanor ");
  EXPECT_EQ(ProgressLine(7, std::nullopt, 0), "");
  for (int width = 0; width < 120; ++width) {
    EXPECT_LE(ProgressLine(123456, 0.37, width).size(),
              static_cast<std::size_t>(std::max(0, width - 1)));
  }
}

}  // namespace
}  // namespace kelvanor
