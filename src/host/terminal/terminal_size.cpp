/*
 * Asks the kernel for a terminal's size and builds the escape-coded text shown when the grid does
 * not fit. Texts are split into words and packed greedily into lines measured in characters, then
 * the notice and the lines under it are trimmed to the rows there are. Nothing is written to the
 * terminal here: the caller gets the bytes and their row count.
 */
#include "host/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "console/screen.h"

namespace gormelax {
namespace {

constexpr int kLongNoticeColumns = 40;

// Continuation bytes look like 10xxxxxx, so counting the other bytes counts code points; each is
// taken to fill one column.
bool Continues(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

int Characters(std::string_view utf8) {
  return static_cast<int>(
      std::count_if(utf8.begin(), utf8.end(), [](char b) { return !Continues(b); }));
}

// The bytes of the first `count` characters.
std::size_t PrefixBytes(std::string_view utf8, int count) {
  std::size_t i = 0;
  for (int seen = 0; i < utf8.size(); ++i) {
    // Breaks on the lead byte after the last wanted character, so a cut never splits one: "Needs"
    // with count 4 gives 4.
    if (!Continues(utf8[i]) && seen++ == count) break;
  }
  return i;
}

void AddWord(std::vector<std::string>& lines, std::string_view word, int width) {
  // Needs a width of at least 1, which WrapWords and TooSmallNoticeFor ensure: at 0 the prefix
  // would be empty and the loop endless. Each piece cut off fills a line, so the rest of the word
  // is never joined to it with a blank.
  while (Characters(word) > width) {
    const std::size_t cut = PrefixBytes(word, width);
    lines.emplace_back(word.substr(0, cut));
    word.remove_prefix(cut);
  }
  if (word.empty()) return;
  if (!lines.empty() && Characters(lines.back()) + 1 + Characters(word) <= width) {
    lines.back() += ' ';
    lines.back() += word;
  } else {
    lines.emplace_back(word);
  }
}

std::vector<std::string> Wrapped(const std::vector<std::string>& words, int width) {
  std::vector<std::string> lines;
  for (const std::string& word : words) AddWord(lines, word, width);
  return lines;
}

// The notice's lines: in full where 40 columns and the rows allow, else in fewer words. The
// sizes are kept whole: "80 x 25;" never breaks.
std::vector<std::string> NoticeLines(const TerminalSize& size, int width) {
  const std::string need_columns = std::to_string(kColumns), need_rows = std::to_string(kRows);
  const std::string columns = std::to_string(size.columns), rows = std::to_string(size.rows);
  if (size.columns >= kLongNoticeColumns) {
    std::vector<std::string> lines =
        Wrapped({"GORMELAX", "needs", "a", "terminal", "of", need_columns + " x " + need_rows + ";",
                 "this", "one", "is", columns + " x " + rows + "."},
                width);
    if (static_cast<int>(lines.size()) <= size.rows) return lines;
  }
  return Wrapped({"Needs", need_columns + "x" + need_rows + ",", "has", columns + "x" + rows + "."},
                 width);
}

}  // namespace

TerminalSize QueryTerminalSize(int fd) {
  winsize ws{};
  // A terminal whose size was never set can report zeros with success, so a zero counts as unknown
  // too.
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
  return {ws.ws_row, ws.ws_col};
}

bool HasRoomForGrid(const TerminalSize& size) {
  return size.rows >= kRows && size.columns >= kColumns;
}

std::vector<std::string> WrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  width = std::max(width, 1);
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = std::min(text.find(' '), text.size());
    AddWord(lines, text.substr(0, end), width);
    text.remove_prefix(end);
  }
  return lines;
}

TooSmallNotice TooSmallNoticeFor(const TerminalSize& size, const std::vector<std::string>& below) {
  const int width = std::max(size.columns, 1);
  std::vector<std::string> lines = NoticeLines(size, width);
  std::vector<std::string> under;
  for (const std::string& text : below) {
    for (std::string& line : WrapWords(text, width)) under.push_back(std::move(line));
  }
  // Clamped because a negative number cast to size_t would turn huge and keep every line.
  const int room = std::max(size.rows - static_cast<int>(lines.size()), 0);
  const auto kept = std::min(under.size(), static_cast<std::size_t>(room));
  lines.insert(lines.end(), under.end() - static_cast<std::ptrdiff_t>(kept), under.end());
  // The notice alone may be taller than the terminal; its last lines then go, but one stays even
  // at 0 rows.
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(size.rows, 1))));

  // Each line is placed on its own row, so that one filling the width leaves no wrap behind.
  TooSmallNotice notice{"\x1b[0m\x1b[H\x1b[2J", static_cast<int>(lines.size())};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    notice.bytes += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
  }
  return notice;
}

}  // namespace gormelax
