// The title's command in a page, where there is no shell: `MP` is played by the host itself,
// anything else is a program that is not there, as the shell says.
#include <sstream>
#include <string>
#include <vector>

#include "host/web/page_calls.h"
#include "host/web/web_host.h"
#include "mp/module_player.h"

namespace gormelax {
namespace {

// Plain text as a command writes it to its terminal, light grey on black; a line feed
// returns the carriage too, and the screen scrolls below its last row.
void WriteLine(const std::string& text, Grid& grid, CursorState& cursor) {
  constexpr std::uint8_t kPlainAttribute = 0x07;
  for (char c : text) {
    if (cursor.column > kColumns) {
      cursor.column = 1;
      ++cursor.row;
    }
    if (cursor.row > kRows) {
      ScrollRows(grid, 1, kRows, kPlainAttribute);
      cursor.row = kRows;
    }
    grid[cursor.row - 1][cursor.column - 1] = {static_cast<std::uint8_t>(c), kPlainAttribute};
    ++cursor.column;
  }
  cursor.column = 1;
  if (++cursor.row > kRows) {
    ScrollRows(grid, 1, kRows, kPlainAttribute);
    cursor.row = kRows;
  }
}

std::vector<std::string> Words(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Music needs no haste, only no gaps: this much queued ahead, in pieces of this many frames.
constexpr double kMusicAheadMs = 400;
constexpr int kMusicFrames = 4096;
constexpr std::int64_t kMusicPollUs = 50000;

}  // namespace

CommandStatus WebHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                  KeyBuffer& typed_ahead) {
  const std::vector<std::string> words = Words(command);
  if (words.empty()) return CommandStatus::kRan;
  const bool quiet = words.size() == 3 && words[1] == "-q";
  if (words[0] != "MP") {
    WriteLine("/bin/sh: 1: " + words[0] + ": not found", grid, cursor);
  } else if (words.size() != (quiet ? 3u : 2u) || words.back()[0] == '-') {
    WriteLine("usage: MP [-q] FILE", grid, cursor);
  } else {
    PlayModule(words.back(), quiet, grid, cursor, typed_ahead);
  }
  Present(grid, cursor);
  return CommandStatus::kRan;
}

// As MP does: plays until a key is pressed, the key being MP's; an unplayable file is one line
// of error, and with -q it still waits for the key.
void WebHost::PlayModule(const std::string& file, bool quiet, Grid& grid, CursorState& cursor,
                         KeyBuffer& typed_ahead) {
  mp::ModulePlayer player;
  const std::string why =
      gormelax_fetch_music(file.c_str()) ? player.Load(file) : "No such file or directory";
  const int rate_hz = gormelax_audio_rate();
  if (!why.empty()) {
    WriteLine("MP: cannot play " + file + ": " + why, grid, cursor);
    if (!quiet) return;
  } else if (!quiet) {
    WriteLine("Playing " + file + " (" + player.title() + ")" +
                  (rate_hz > 0 ? "" : " with no sound device") + ". Press any key to stop.",
              grid, cursor);
  }
  Present(grid, cursor);
  const bool playing = why.empty() && rate_hz > 0 && player.Start(rate_hz);
  std::vector<std::int16_t> samples(2 * kMusicFrames);
  const int breaks_before = keys_.breaks();
  while (typed_ahead.empty() && keys_.keys().empty() && keys_.breaks() == breaks_before) {
    while (playing && gormelax_music_ahead_ms() < kMusicAheadMs) {
      player.Render(samples.data(), kMusicFrames);
      gormelax_queue_music(samples.data(), kMusicFrames, rate_hz);
    }
    Pump(kMusicPollUs);
  }
  gormelax_stop_music();
  if (!typed_ahead.empty()) {
    typed_ahead.pop_front();
  } else if (!keys_.keys().empty()) {
    keys_.keys().pop_front();
  }
}

}  // namespace gormelax
