/*
 * Splits a command line at white space, accepts only the one program it knows, and writes a
 * command's output into the grid cell by cell. Between characters the cursor's column may stand
 * one past the last; the wrap waits until another character has to be drawn.
 */
#include "host/web/page_command.h"

#include <sstream>
#include <vector>

namespace gormelax {
namespace {

constexpr std::uint8_t kPlainAttribute = 0x07;

void NewLine(Grid& grid, CursorState& cursor) {
  cursor.column = 1;
  if (++cursor.row > kRows) {
    ScrollRows(grid, 1, kRows, kPlainAttribute);
    cursor.row = kRows;
  }
}

}  // namespace

PageCommand ReadPageCommand(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  if (words.empty()) return {};
  PageCommand command;
  command.program = words[0];
  if (words[0] != "MP") {
    command.kind = PageCommand::kNotFound;
    return command;
  }
  const bool quiet = words.size() > 1 && words[1] == "-q";
  const std::size_t file_at = quiet ? 2 : 1;
  // The size is tested first, so words[file_at] exists when it is indexed: "MP -q" gives two words
  // where three are needed and stops here.
  if (words.size() != file_at + 1 || words[file_at][0] == '-') {
    command.kind = PageCommand::kUsage;
    return command;
  }
  command.kind = PageCommand::kPlay;
  command.file = words[file_at];
  command.quiet = quiet;
  return command;
}

std::string NotFoundLine(const std::string& program) {
  return "/bin/sh: 1: " + program + ": not found";
}

void WriteCommandLine(const std::string& text, Grid& grid, CursorState& cursor) {
  for (char c : text) {
    if (cursor.column > kColumns) NewLine(grid, cursor);
    grid[cursor.row - 1][cursor.column - 1] = {static_cast<std::uint8_t>(c), kPlainAttribute};
    ++cursor.column;
  }
  NewLine(grid, cursor);
}

}  // namespace gormelax
