/*
 * Turns keys into changes of one line of text and a cursor in it. Press sorts a key by its form,
 * sends scan codes to PressExtended and characters to Type, and reports whether the line goes on,
 * is full or is done. The cursor stays between 0 and the text's length, which the erasing and
 * inserting rely on.
 */
#include "console/line_editor.h"

namespace gormelax {
namespace {
constexpr unsigned char kBackspace = 8, kTab = 9, kEnter = 13, kCtrlU = 21, kEscape = 27;
constexpr int kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kInsert = 82, kDelete = 83,
              kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
constexpr int kTabStop = 8;
}  // namespace

LineEditor::Outcome LineEditor::Press(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') return PressExtended(static_cast<unsigned char>(key[1]));
  // An empty key or one of another length is ignored; key[0] below needs exactly one byte.
  if (key.size() != 1) return Outcome::kGoOn;
  const auto code = static_cast<unsigned char>(key[0]);
  switch (code) {
    case kEnter:
      return Outcome::kEnter;
    case kBackspace:
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      return Outcome::kGoOn;
    case kTab:
      return TypeTab();
    case kEscape:
    case kCtrlU:
      text_.clear();
      cursor_ = 0;
      return Outcome::kGoOn;
    // The code is unsigned, so byte 0xDB counts as 219 and is typed; as a negative char it would
    // fall below 32 and be dropped.
    default:
      // Other control keys do nothing here; every code from the blank up has a glyph.
      return code < 32 ? Outcome::kGoOn : Type(key[0]);
  }
}

LineEditor::Outcome LineEditor::PressExtended(int scan) {
  switch (scan) {
    case kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case kRight:
      if (cursor_ < text_.size()) ++cursor_;
      break;
    case kHome:
      cursor_ = 0;
      break;
    case kEnd:
      cursor_ = text_.size();
      break;
    case kCtrlLeft:
      WordLeft();
      break;
    case kCtrlRight:
      WordRight();
      break;
    case kInsert:
      overtype_ = !overtype_;
      break;
    case kDelete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    case kCtrlEnd:
      // With the cursor at the end this erases nothing; a cursor past the end would make erase
      // throw.
      text_.erase(cursor_);
      break;
  }
  return Outcome::kGoOn;
}

LineEditor::Outcome LineEditor::Type(char character) {
  // Overtyping does not lengthen the line, so it works even when the line is full. At the end
  // there is nothing to replace and the character is added, if it fits.
  if (overtype_ && cursor_ < text_.size()) {
    text_[cursor_++] = character;
  } else if (text_.size() < kLongestLine) {
    text_.insert(cursor_++, 1, character);
  } else {
    return Outcome::kBeep;
  }
  return Outcome::kGoOn;
}

// Blanks up to the next screen column of the form 8k + 1, as many as still fit.
LineEditor::Outcome LineEditor::TypeTab() {
  // Counted from 0. With the line starting in column 4 and one character typed, this is 4, so four
  // blanks follow and the next character lands in column 9. On a stop already, Tab types eight.
  const int column = start_column_ - 1 + static_cast<int>(cursor_);
  for (int n = kTabStop - column % kTabStop; n > 0; --n) {
    if (Type(' ') == Outcome::kBeep) return Outcome::kBeep;
  }
  return Outcome::kGoOn;
}

// Words are runs of characters between blanks.
void LineEditor::WordLeft() {
  while (cursor_ > 0 && text_[cursor_ - 1] == ' ') --cursor_;
  while (cursor_ > 0 && text_[cursor_ - 1] != ' ') --cursor_;
}

// Leaves the rest of the current word, then the blanks after it, and so stops at the next word's
// start or at the line's end.
void LineEditor::WordRight() {
  while (cursor_ < text_.size() && text_[cursor_] != ' ') ++cursor_;
  while (cursor_ < text_.size() && text_[cursor_] == ' ') ++cursor_;
}

}  // namespace gormelax
