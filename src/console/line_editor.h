// The line being typed at InputLine or InputNumber, and the editing keys that change it. The
// console shows the line on the screen; this knows only the text and the cursor.
#pragma once

#include <cstddef>
#include <string>

namespace gormelax {

class LineEditor {
 public:
  static constexpr std::size_t kLongestLine = 255;

  enum class Outcome {
    kGoOn,   // edited, moved, or a key the editor does not use
    kBeep,   // refused: the line is full
    kEnter,  // the line is done
  };

  // The screen column (1-80, or 81 after a full row) where the line's first character goes;
  // Tab stops are screen columns.
  explicit LineEditor(int start_column) : start_column_(start_column) {}

  // A key in the console's form: one character, or byte 0 and a scan code.
  Outcome Press(const std::string& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool overtype() const { return overtype_; }

 private:
  Outcome PressExtended(int scan);
  Outcome Type(char character);
  Outcome TypeTab();
  void WordLeft();
  void WordRight();

  std::string text_;
  std::size_t cursor_ = 0;
  bool overtype_ = true;
  int start_column_;
};

}  // namespace gormelax
