#include "frontends/window/cursor_blink.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

TEST(CursorBlinkTest, AlternatesAtThePcRateStartingShown) {
  CursorBlink blink;
  blink.Restart(1000);
  EXPECT_TRUE(blink.ShownAt(1000));
  EXPECT_TRUE(blink.ShownAt(1266));
  EXPECT_FALSE(blink.ShownAt(1267));
  EXPECT_FALSE(blink.ShownAt(1533));
  EXPECT_TRUE(blink.ShownAt(1534));
  EXPECT_EQ(blink.MsUntilToggle(1000), 267u);
  EXPECT_EQ(blink.MsUntilToggle(1266), 1u);
  EXPECT_EQ(blink.MsUntilToggle(1267), 267u);
  blink.Restart(1300);  // a key was typed: the cursor shows again at once
  EXPECT_TRUE(blink.ShownAt(1300));
}

}  // namespace
}  // namespace kelvanor
