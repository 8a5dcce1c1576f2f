#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace kelvanor {
namespace {

// The rows whose revision moved past `since`.
std::set<int> RowsChangedSince(const ScreenModel& screen, std::uint64_t since) {
  std::set<int> rows;
  for (int row = 1; row <= kGraphicsRows; ++row) {
    if (screen.RowRevision(row) > since) rows.insert(row);
  }
  return rows;
}

std::set<int> AllRows() {
  std::set<int> rows;
  for (int row = 1; row <= kGraphicsRows; ++row) rows.insert(row);
  return rows;
}

// Each change names the rows it touched; the cursor is on no row's record.
TEST(ScreenModelTest, RecordsTheRowsEachChangeTouched) {
  const TextCell red{'x', 4, 0};
  const struct {
    std::string name;
    std::function<void(ScreenModel&)> change;
    std::set<int> rows;
  } cases[] = {
      {"a text cell", [&](ScreenModel& s) { s.SetText(5, 10, red); }, {5}},
      {"a pixel", [](ScreenModel& s) { s.SetPixel(3, 33, 9); }, {3}},
      {"a text mark",
       [](ScreenModel& s) {
         s.SetGraphicsText(30, 80, {true, 'R', 15});
       },
       {30}},
      {"a text scroll",
       [&](ScreenModel& s) { s.ScrollTextUp(2, 4, red); },
       {2, 3, 4}},
      {"a graphics scroll",
       [](ScreenModel& s) { s.ScrollGraphicsUp(28, 29, 1); },
       {28, 29}},
      {"a fill", [&](ScreenModel& s) { s.FillText(24, 25, red); }, {24, 25}},
      {"bulk drawing", [](ScreenModel& s) { s.MutableFramebuffer(); },
       AllRows()},
      {"the switch of screens",
       [](ScreenModel& s) { s.SetMode(ScreenMode::kGraphics); }, AllRows()},
      {"the cursor", [](ScreenModel& s) { s.SetCursor(7, 7); }, {}},
  };
  for (const auto& change : cases) {
    ScreenModel screen;
    screen.SetText(1, 1, {'a', 7, 0});
    const std::uint64_t before = screen.revision();
    change.change(screen);
    EXPECT_GT(screen.revision(), before) << change.name;
    EXPECT_EQ(RowsChangedSince(screen, before), change.rows) << change.name;
  }
}

// A write that leaves the screen as it was is no change: a paste that goes
// on past the end of a reply costs no picture.
TEST(ScreenModelTest, AWriteThatChangesNothingIsNoChange) {
  ScreenModel screen;
  screen.SetText(5, 10, {'x', 4, 0});
  screen.SetPixel(3, 33, 9);
  screen.SetGraphicsText(2, 2, {true, 'R', 15});
  screen.SetCursor(7, 7);
  screen.SetCursorVisible(true);
  const std::uint64_t before = screen.revision();
  screen.SetText(5, 10, {'x', 4, 0});
  screen.SetPixel(3, 33, 9);
  screen.SetGraphicsText(2, 2, {true, 'R', 15});
  screen.SetCursor(7, 7);
  screen.SetCursorVisible(true);
  screen.SetMode(ScreenMode::kText);
  EXPECT_EQ(screen.revision(), before);
  EXPECT_TRUE(RowsChangedSince(screen, before).empty());
}

// A screen put back after another was shown is new to a front end that
// draws only the rows that changed: every row must be drawn again.
TEST(ScreenModelTest, ARestoredScreenChangesEveryRow) {
  ScreenModel screen;
  screen.SetText(3, 1, {'r', 7, 0});
  const ScreenModel kept = screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.SetPixel(0, 0, 14);
  const std::uint64_t shown = screen.revision();
  screen.Restore(kept);
  EXPECT_GT(screen.revision(), shown);
  EXPECT_EQ(RowsChangedSince(screen, shown).size(),
            static_cast<std::size_t>(kGraphicsRows));
  EXPECT_EQ(screen.TextAt(3, 1).character, 'r');
  EXPECT_EQ(screen.mode(), ScreenMode::kText);
}

}  // namespace
}  // namespace kelvanor
