/*
 * Applies one key at a time to the text and the cursor, keeping the cursor between 0 and the
 * text's length so that every insert and erase stays in range. Enter leaves the text as it is for
 * the caller to read.
 */
#include "console/line_editor.h"

namespace kelvanor {

bool LineEditor::Apply(const Key& key) {
  switch (key.kind) {
    case KeyKind::kEnter:
      return true;
    case KeyKind::kCharacter:
      if (text_.size() < kMaxLength) {
        text_.insert(text_.begin() + static_cast<long>(cursor_),
                     static_cast<char>(key.character));
        ++cursor_;
      }
      break;
    case KeyKind::kBackspace:
      // With "abc" and the cursor at 2, the cursor steps to 1 first and b is erased there.
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      break;
    case KeyKind::kDelete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    case KeyKind::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case KeyKind::kRight:
      if (cursor_ < text_.size()) ++cursor_;
      break;
    case KeyKind::kHome:
      cursor_ = 0;
      break;
    case KeyKind::kEnd:
      cursor_ = text_.size();
      break;
    case KeyKind::kEscape:
      text_.clear();
      cursor_ = 0;
      break;
    default:
      break;
  }
  return false;
}

}  // namespace kelvanor
