/*
 * Feeds key sequences to a LineEditor and compares the line and cursor they leave. Most tests go
 * through Edit, which starts from an empty line; the last one calls Apply itself for its result.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor {
namespace {

// Drops the result of Apply, so a sequence goes on even after a key that ends the line.
LineEditor Edit(const std::vector<Key>& keys) {
  LineEditor editor;
  for (const Key& key : keys) editor.Apply(key);
  return editor;
}

Key C(char c) { return Key::Character(static_cast<std::uint8_t>(c)); }
const Key kLeft = Key::Of(KeyKind::kLeft);
const Key kRight = Key::Of(KeyKind::kRight);
const Key kHome = Key::Of(KeyKind::kHome);
const Key kEnd = Key::Of(KeyKind::kEnd);
const Key kBackspace = Key::Of(KeyKind::kBackspace);
const Key kDelete = Key::Of(KeyKind::kDelete);
const Key kEscape = Key::Of(KeyKind::kEscape);

TEST(LineEditorTest, EditingKeysChangeTheLineAtTheCursor) {
  // Left puts the cursor between 1 and 3, and the 2 is inserted there without overwriting the 3.
  EXPECT_EQ(Edit({C('1'), C('3'), kLeft, C('2')}).text(), "123");
  EXPECT_EQ(Edit({C('1'), C('2'), C('3'), kBackspace}).text(), "12");
  EXPECT_EQ(Edit({C('1'), C('2'), C('3'), kHome, kDelete}).text(), "23");
  EXPECT_EQ(Edit({C('2'), C('3'), kHome, C('1'), kEnd, C('4')}).text(), "1234");
  EXPECT_EQ(Edit({C('1'), C('2'), kEscape, C('5')}).text(), "5");
  // The second Right finds the cursor already at the end and leaves it there.
  EXPECT_EQ(Edit({C('1'), kLeft, kRight, kRight, C('2')}).text(), "12");
}

TEST(LineEditorTest, KeysAtTheEdgesChangeNothing) {
  const LineEditor editor = Edit({kBackspace, kLeft, kDelete, C('a'), kDelete});
  EXPECT_EQ(editor.text(), "a");
  EXPECT_EQ(editor.cursor(), 1u);
}

// 45 of the 300 characters are dropped. The y typed at the start is refused too, and does not push
// the last x out.
TEST(LineEditorTest, KeepsAtMost255Characters) {
  std::vector<Key> keys(300, C('x'));
  keys.push_back(kHome);
  keys.push_back(C('y'));
  const LineEditor editor = Edit(keys);
  EXPECT_EQ(editor.text(), std::string(255, 'x'));
}

// F2 belongs to the results screen; in the line it is nothing.
TEST(LineEditorTest, F2TypesNothing) {
  const LineEditor editor = Edit({C('1'), Key::Of(KeyKind::kF2), C('2')});
  EXPECT_EQ(editor.text(), "12");
  EXPECT_EQ(editor.cursor(), 2u);
}

TEST(LineEditorTest, OnlyEnterEndsTheLine) {
  LineEditor editor;
  EXPECT_FALSE(editor.Apply(C('1')));
  EXPECT_FALSE(editor.Apply(kEscape));
  EXPECT_TRUE(editor.Apply(Key::Of(KeyKind::kEnter)));
}

}  // namespace
}  // namespace kelvanor
