#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"

namespace kelvanor {

// The editing state of one typed line: characters are inserted at the
// cursor; Backspace, Delete, Left, Right, Home and End edit; Esc clears the
// line. At most kMaxLength characters are kept; further typing is ignored.
class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // Applies an editing key; returns true when the key was Enter, which ends
  // the line. Other keys are ignored.
  bool Apply(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }

 private:
  std::string text_;
  std::size_t cursor_ = 0;
};

}  // namespace kelvanor
