// What a command writes to its terminal, read by libvterm straight into the console's grid:
// glyphs back to code page 437, colours to the PC palette. The terminal starts out showing
// the grid as it is, so a command that scrolls or clears moves the game's picture as a PC's
// screen would, and cells it never touches keep their exact bytes.
#pragma once

#include <vterm.h>

#include <functional>
#include <string_view>

#include "console/screen.h"

namespace gormelax {

class ScreenMirror {
 public:
  // Text a program writes with no colour of its own: light grey on black, as at a DOS prompt.
  static constexpr std::uint8_t kPlainAttribute = 0x07;

  ScreenMirror(Grid& grid, const CursorState& cursor);
  ~ScreenMirror();
  ScreenMirror(const ScreenMirror&) = delete;
  ScreenMirror& operator=(const ScreenMirror&) = delete;

  // False when libvterm could not be had (no memory).
  bool ok() const { return vt_ != nullptr; }

  // Output of the command; the cells it changes are in the grid when this returns.
  void Write(std::string_view bytes);
  // Where the terminal's answers (cursor reports and the like) go.
  void OnReply(std::function<void(std::string_view)> reply) { reply_ = std::move(reply); }

  CursorState cursor() const;

 private:
  void Load(const CursorState& cursor);
  void CopyCell(int row, int column);
  static int Damage(VTermRect rect, void* self);
  static int SetTermProp(VTermProp prop, VTermValue* value, void* self);
  static void Reply(const char* bytes, std::size_t length, void* self);

  Grid& grid_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool loading_ = true;
  bool cursor_visible_ = true;
  std::function<void(std::string_view)> reply_;
};

}  // namespace gormelax
