// A recording as text: a header line, then one event a line, each a value the host handed the
// console. Written by RecordingHost, read back by RecordingReader for ReplayHost.
//
//   GORMELAX recording 1 gormelax 1.0.0     the format's version and the game's
//   c 1234567                               a clock reading, in microseconds
//   c +19000                                ...19 ms after the time before (the last
//                                           clock reading or key poll's time)
//   c                                       ...the same as the time before
//   d 12 30 5 17                            a time-of-day reading: h m s hundredths
//   k 1234567 4 \x20 \x00K                  a key poll that found keys: when, and the keys
//   p 12                                    12 key polls in a row that found none
//   b 1                                     the break key, answering the 1st break check
//                                           since the event before
//   r ran 3 1 1 a 3:1:4107 ...              the command: its status, the cursor (row,
//                                           column, shown) it left, the keys it left, and
//                                           the cells it changed (row:column:char attr hex)
//   h 1234567 2500000                       the host held the game 2.5 s (terminal too
//                                           small, suspended) until then; a note only
//   x 0                                     the program's end, with its exit status
//   q 0                                     the host ended the program (its window closed)
//
// A key is its bytes, printable ones as they are and the rest (space, backslash, |) as \xNN.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/screen.h"

namespace gormelax::recording {

inline constexpr int kFormatVersion = 1;
inline constexpr char kMagic[] = "GORMELAX recording";
// No line the game writes comes near this; a longer one is not a recording.
inline constexpr std::size_t kLongestLine = 64 * 1024;
// Empty polls per line at most, so that a game killed while it idles loses little.
inline constexpr std::int64_t kLongestPollRun = 1000;
// Beyond thirty years of microseconds: no clock reads that, and sums stay far from overflow.
inline constexpr std::int64_t kLatestUs = std::int64_t{1} << 50;

enum class EventKind {
  kClock,
  kTimeOfDay,
  kKeys,
  kNoKeys,
  kBreak,
  kCommand,
  kHeld,
  kEnd,
  kHostEnd,
};

// Cells the command changed: consecutive cells of one row from (row, column) on.
struct CellRun {
  int row = 1;
  int column = 1;
  std::vector<Cell> cells;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

struct Event {
  EventKind kind = EventKind::kClock;
  // Clock: the reading. Keys: when they came. Held: the clock when the game went on.
  std::int64_t time_us = 0;
  // Clock: time_us is after the time before by this much (as written, and as parsed until
  // the reader adds the time before).
  bool relative = false;
  // No keys: how many polls. Break: which break check. Held: for how long. Ends: the status.
  std::int64_t count = 0;
  TimeOfDay time_of_day;
  // Keys: the keys found. Command: the keys it left for the game.
  std::vector<std::string> keys;
  CommandStatus status = CommandStatus::kRan;
  CursorState cursor;
  std::vector<CellRun> cells;
};

struct Header {
  int format_version = 0;
  std::string game_version;
};

std::string HeaderLine(const std::string& game_version);
// The header, or why the line is none.
struct HeaderOrError {
  std::optional<Header> header;
  std::string error;
};
HeaderOrError ParseHeader(std::string_view line);

// One event as a line, without its line feed.
std::string EventLine(const Event& event);
// The event on a line, or why the line is none (empty `error` on success).
struct EventOrError {
  Event event;
  std::string error;
};
EventOrError ParseEvent(std::string_view line);

std::string EncodeKey(const std::string& key);
// The key of a token, or nullopt when the token is not a key of the console.
std::optional<std::string> DecodeKey(std::string_view token);

// The cells that differ between two grids, as runs of consecutive cells a row.
std::vector<CellRun> ChangedCells(const Grid& before, const Grid& after);

// A digest of the screen's cells and colours: 16 hex digits of FNV-1a.
std::string ScreenDigest(const Grid& grid);

// Microseconds as seconds with six decimals, for messages.
std::string Seconds(std::int64_t us);

}  // namespace gormelax::recording
