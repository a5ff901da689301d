/*
 * Converts recording events to lines of text and back, one event a line: a one-letter kind, then
 * fields parted by single spaces. ParseEvent splits the line with Tokens, checks each field's
 * range, and reports bad input as a message. EventLine and ParseEvent must change together, since
 * each holds its own copy of the layout. ChangedCells makes the cell runs a command event can
 * carry, while ScreenDigest and Seconds format values for reading or comparing.
 */
#include "host/recording/recording_format.h"

#include <charconv>
#include <cstdio>

namespace gormelax::recording {
namespace {

// The tokens are views into the line and must not outlive its text. Two spaces in a row make an
// empty token, which the field checks refuse; one trailing space adds none.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    tokens.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return tokens;
}

// A whole number in [low, high], digits only (and a leading minus where low allows it).
std::optional<std::int64_t> Number(std::string_view token, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const char* end = token.data() + token.size();
  // from_chars takes neither a leading space nor a plus sign and reports a value past 64 bits as
  // an error. It may stop early, so stop is compared with end: 12x is refused, not read as 12.
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  if (token.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Both cases are read, though AppendHex writes lower case; -1 marks a character that is no digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// These names are stored in recordings, so renaming one makes existing files unreadable.
const char* StatusName(CommandStatus status) {
  switch (status) {
    case CommandStatus::kRan:
      return "ran";
    case CommandStatus::kOutOfMemory:
      return "no-memory";
    case CommandStatus::kCannotStart:
      return "cannot-start";
  }
  return "ran";
}

std::optional<CommandStatus> StatusNamed(std::string_view name) {
  // Names are looked up through StatusName, so the two directions cannot differ. A new status must
  // join this list too, or it could be written but not read back.
  for (CommandStatus s :
       {CommandStatus::kRan, CommandStatus::kOutOfMemory, CommandStatus::kCannotStart}) {
    if (name == StatusName(s)) return s;
  }
  return std::nullopt;
}

// "row:column:hex", the cells within the row.
std::optional<CellRun> ParseRun(std::string_view token) {
  const std::size_t first = token.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = token.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto row = Number(token.substr(0, first), 1, kRows);
  const auto column = Number(token.substr(first + 1, second - first - 1), 1, kColumns);
  const std::string_view hex = token.substr(second + 1);
  // A cell takes four hex digits, two for the character and two for the attribute, and a run has
  // at least one cell.
  if (!row || !column || hex.empty() || hex.size() % 4 != 0) return std::nullopt;
  // A run may not pass the end of its row. With 80 columns, two cells from column 79 fit, as 78 +
  // 2 = 80, and three do not.
  if (*column - 1 + static_cast<std::int64_t>(hex.size() / 4) > kColumns) return std::nullopt;
  CellRun run{static_cast<int>(*row), static_cast<int>(*column), {}};
  for (std::size_t i = 0; i < hex.size(); i += 4) {
    int digits[4];
    for (int d = 0; d < 4; ++d) {
      digits[d] = HexDigit(hex[i + d]);
      if (digits[d] < 0) return std::nullopt;
    }
    // The digits 411e give character 0x41 and attribute 0x1e.
    run.cells.push_back({static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                         static_cast<std::uint8_t>(digits[2] * 16 + digits[3])});
  }
  return run;
}

// An empty message means success, so the text given here must not be empty.
EventOrError Bad(std::string what) {
  return {Event{}, std::move(what)};
}

// The caller must have checked that from + count tokens exist. A single bad key refuses them all.
std::optional<std::vector<std::string>> Keys(const std::vector<std::string_view>& tokens,
                                             std::size_t from, std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = from; i < from + count; ++i) {
    auto key = DecodeKey(tokens[i]);
    if (!key) return std::nullopt;
    keys.push_back(std::move(*key));
  }
  return keys;
}

// The fields are status, cursor row, column and visibility, key count, the keys, then cell runs to
// the end of the line. In "r ran 12 40 1 2 a b 1:1:4107" the count 2 makes keys_end 8, so tokens 6
// and 7 are keys and token 8 is a run.
EventOrError ParseCommand(const std::vector<std::string_view>& t) {
  if (t.size() < 6) return Bad("a command event needs its status, cursor and keys");
  Event e;
  e.kind = EventKind::kCommand;
  const auto status = StatusNamed(t[1]);
  const auto row = Number(t[2], 1, kRows);
  const auto column = Number(t[3], 1, kColumns);
  const auto visible = Number(t[4], 0, 1);
  const auto key_count = Number(t[5], 0, static_cast<std::int64_t>(KeyBuffer::kCapacity));
  if (!status || !row || !column || !visible || !key_count) {
    return Bad("a command event with a status or cursor out of range");
  }
  const std::size_t keys_end = 6 + static_cast<std::size_t>(*key_count);
  // Must come before Keys, which indexes the tokens without checking.
  if (t.size() < keys_end) return Bad("a command event with fewer keys than it counts");
  auto keys = Keys(t, 6, static_cast<std::size_t>(*key_count));
  if (!keys) return Bad("a command event with a key that is no key");
  e.status = *status;
  e.cursor = {static_cast<int>(*row), static_cast<int>(*column), *visible == 1};
  e.keys = std::move(*keys);
  for (std::size_t i = keys_end; i < t.size(); ++i) {
    auto run = ParseRun(t[i]);
    if (!run) return Bad("a command event with cells that are not row:column:hex on the screen");
    e.cells.push_back(std::move(*run));
  }
  return {std::move(e), ""};
}

}  // namespace

// ParseHeader wants exactly three tokens after the magic, so game_version must be neither empty
// nor contain a space.
std::string HeaderLine(const std::string& game_version) {
  return std::string(kMagic) + " " + std::to_string(kFormatVersion) + " gormelax " + game_version;
}

HeaderOrError ParseHeader(std::string_view line) {
  const std::string_view magic = kMagic;
  // The space is required so that a longer word that merely starts with the magic is not accepted.
  if (line.substr(0, magic.size()) != magic || line.size() == magic.size() ||
      line[magic.size()] != ' ') {
    return {std::nullopt, "not a GORMELAX recording"};
  }
  const std::vector<std::string_view> t = Tokens(line.substr(magic.size() + 1));
  const auto version = t.empty() ? std::nullopt : Number(t[0], 0, 1000000);
  if (!version) return {std::nullopt, "a recording header without its format version"};
  // Compared before the remaining fields are looked at, so a header laid out differently in
  // another format still gets the message about its version.
  if (*version != kFormatVersion) {
    return {std::nullopt, "unknown recording format version " + std::to_string(*version) +
                              " (this game reads version " + std::to_string(kFormatVersion) + ")"};
  }
  if (t.size() != 3 || t[1] != "gormelax" || t[2].empty()) {
    return {std::nullopt, "a recording header without the game's version"};
  }
  return {Header{static_cast<int>(*version), std::string(t[2])}, ""};
}

// The result never contains a space, so Tokens keeps a key in one piece. A space becomes \x20, and
// byte 0 followed by H becomes \x00H.
std::string EncodeKey(const std::string& key) {
  std::string out;
  for (const char c : key) {
    // Where char is signed, bytes from 0x80 up would be negative without this conversion.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte > 0x20 && byte < 0x7f && c != '\\' && c != '|') {
      out += c;
    } else {
      out += "\\x";
      AppendHex(out, byte);
    }
  }
  return out;
}

std::optional<std::string> DecodeKey(std::string_view token) {
  std::string key;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '\\') {
      // Bytes that EncodeKey escapes are refused when they stand bare. Those from 0x80 up fail one
      // of the two comparisons whether char is signed or not.
      if (token[i] <= 0x20 || token[i] >= 0x7f || token[i] == '|') return std::nullopt;
      key += token[i];
      continue;
    }
    // An escape needs three more characters after the backslash, so one cut short at the token's
    // end is refused before it is indexed.
    if (i + 3 >= token.size() || token[i + 1] != 'x') return std::nullopt;
    const int high = HexDigit(token[i + 2]), low = HexDigit(token[i + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    key += static_cast<char>(high * 16 + low);
    // Together with the loop's own step this passes all four characters of the escape.
    i += 3;
  }
  // The console's keys: one byte, or byte 0 and a scan code.
  const bool one_byte = key.size() == 1 && key[0] != '\0';
  const bool extended = key.size() == 2 && key[0] == '\0';
  // This also refuses an empty token and a lone byte 0.
  if (!one_byte && !extended) return std::nullopt;
  return key;
}

// Ranges are not checked here, so the caller must supply values ParseEvent accepts; a kKeys event
// without keys, for one, would give a line it refuses.
std::string EventLine(const Event& e) {
  switch (e.kind) {
    case EventKind::kClock:
      // A relative step of 250 is written "c +250", an absolute time of 250 "c 250", and a step of
      // zero just "c".
      if (e.relative) return e.time_us == 0 ? "c" : "c +" + std::to_string(e.time_us);
      return "c " + std::to_string(e.time_us);
    case EventKind::kTimeOfDay: {
      const TimeOfDay& t = e.time_of_day;
      return "d " + std::to_string(t.hours) + " " + std::to_string(t.minutes) + " " +
             std::to_string(t.seconds) + " " + std::to_string(t.hundredths);
    }
    case EventKind::kKeys: {
      std::string line = "k " + std::to_string(e.time_us);
      for (const std::string& key : e.keys) line += " " + EncodeKey(key);
      return line;
    }
    case EventKind::kNoKeys:
      return "p " + std::to_string(e.count);
    case EventKind::kBreak:
      return "b " + std::to_string(e.count);
    case EventKind::kCommand: {
      // The number of keys is written ahead of them because cell runs follow with no other mark
      // between.
      std::string line = std::string("r ") + StatusName(e.status) + " " +
                         std::to_string(e.cursor.row) + " " + std::to_string(e.cursor.column) +
                         " " + (e.cursor.visible ? "1" : "0") + " " + std::to_string(e.keys.size());
      for (const std::string& key : e.keys) line += " " + EncodeKey(key);
      for (const CellRun& run : e.cells) {
        line += " " + std::to_string(run.row) + ":" + std::to_string(run.column) + ":";
        for (const Cell& cell : run.cells) {
          AppendHex(line, cell.character);
          AppendHex(line, cell.attribute);
        }
      }
      return line;
    }
    case EventKind::kHeld:
      // For a hold, count carries its length in microseconds; for the two ends below it is the
      // exit status.
      return "h " + std::to_string(e.time_us) + " " + std::to_string(e.count);
    case EventKind::kEnd:
      return "x " + std::to_string(e.count);
    case EventKind::kHostEnd:
      return "q " + std::to_string(e.count);
  }
  return "";
}

EventOrError ParseEvent(std::string_view line) {
  const std::vector<std::string_view> t = Tokens(line);
  if (t.empty() || t[0].size() != 1) return Bad("an unknown event");
  Event e;
  switch (t[0][0]) {
    case 'c': {
      e.kind = EventKind::kClock;
      // A bare c or a plus sign makes the reading relative.
      e.relative = t.size() == 1 || (t.size() == 2 && t[1].substr(0, 1) == "+");
      if (t.size() == 1) return {e, ""};
      // The plus is cut off first because Number would refuse it.
      const auto time =
          t.size() == 2 ? Number(t[1].substr(e.relative ? 1 : 0), 0, kLatestUs) : std::nullopt;
      if (!time) return Bad("a clock reading that is not one time");
      e.time_us = *time;
      return {e, ""};
    }
    case 'd': {
      if (t.size() != 5)
        return Bad("a time of day that is not hours, minutes, seconds, hundredths");
      const auto h = Number(t[1], 0, 23), m = Number(t[2], 0, 59), s = Number(t[3], 0, 59),
                 c = Number(t[4], 0, 99);
      if (!h || !m || !s || !c) return Bad("a time of day out of range");
      e.kind = EventKind::kTimeOfDay;
      e.time_of_day = {static_cast<int>(*h), static_cast<int>(*m), static_cast<int>(*s),
                       static_cast<int>(*c)};
      return {e, ""};
    }
    case 'k': {
      const auto time = t.size() >= 2 ? Number(t[1], 0, kLatestUs) : std::nullopt;
      // The subtraction is unsigned and would wrap for fewer than two tokens, so the size test has
      // to stand before it.
      if (!time || t.size() < 3 || t.size() - 2 > KeyBuffer::kCapacity) {
        return Bad("a key poll that is not a time and 1 to 15 keys");
      }
      auto keys = Keys(t, 2, t.size() - 2);
      if (!keys) return Bad("a key poll with a key that is no key");
      e.kind = EventKind::kKeys;
      e.time_us = *time;
      e.keys = std::move(*keys);
      return {e, ""};
    }
    case 'p': {
      const auto count = t.size() == 2 ? Number(t[1], 1, kLongestPollRun) : std::nullopt;
      if (!count) return Bad("a run of empty key polls that is not 1 to 1000 polls");
      e.kind = EventKind::kNoKeys;
      e.count = *count;
      return {e, ""};
    }
    case 'b': {
      const auto count = t.size() == 2 ? Number(t[1], 1, 1000000) : std::nullopt;
      if (!count) return Bad("a break without the check it answers");
      e.kind = EventKind::kBreak;
      e.count = *count;
      return {e, ""};
    }
    case 'r':
      return ParseCommand(t);
    case 'h': {
      const auto time = t.size() == 3 ? Number(t[1], 0, kLatestUs) : std::nullopt;
      const auto length = t.size() == 3 ? Number(t[2], 0, kLatestUs) : std::nullopt;
      if (!time || !length) return Bad("a hold that is not a time and a length");
      e.kind = EventKind::kHeld;
      e.time_us = *time;
      e.count = *length;
      return {e, ""};
    }
    case 'x':
    case 'q': {
      const auto status = t.size() == 2 ? Number(t[1], 0, 255) : std::nullopt;
      if (!status) return Bad("an end without its exit status");
      // Both ends share one layout and differ only in the letter.
      e.kind = t[0][0] == 'x' ? EventKind::kEnd : EventKind::kHostEnd;
      e.count = *status;
      return {e, ""};
    }
  }
  return Bad("an unknown event");
}

// Runs come out in reading order with 1-based positions, and equal grids give none. If columns 4,
// 5 and 7 of row 1 changed, the result is a run of two cells at column 4 and a run of one at
// column 7.
std::vector<CellRun> ChangedCells(const Grid& before, const Grid& after) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (after[row][column] == before[row][column]) continue;
      // A cell joins the last run only if it is in the same row and directly after the run's end.
      // Runs therefore never wrap into the next row, which ParseRun would refuse.
      if (runs.empty() || runs.back().row != row + 1 ||
          runs.back().column + static_cast<int>(runs.back().cells.size()) != column + 1) {
        runs.push_back({row + 1, column + 1, {}});
      }
      runs.back().cells.push_back(after[row][column]);
    }
  }
  return runs;
}

std::string ScreenDigest(const Grid& grid) {
  // This is 64-bit FNV-1a, with the multiplication wrapping modulo 2^64. Bytes go in row by row,
  // character before attribute; another order would change every digest.
  std::uint64_t hash = 14695981039346656037ull;
  for (const auto& row : grid) {
    for (const Cell& cell : row) {
      for (const std::uint8_t byte : {cell.character, cell.attribute}) {
        hash = (hash ^ byte) * 1099511628211ull;
      }
    }
  }
  // Sixteen hex digits and the closing zero; leading zeros are kept, so digests have equal length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string Seconds(std::int64_t us) {
  char text[32];
  // The fraction is padded to six digits, so 2000045 gives 2.000045 and not 2.45.
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(us / 1000000),
                static_cast<long long>(us % 1000000));
  return text;
}

}  // namespace gormelax::recording
