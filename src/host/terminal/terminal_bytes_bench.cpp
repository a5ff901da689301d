// Bytes to the terminal. Real play is recorded on the headless host as a trace of
// presentations, then replayed through our renderer and through ncurses; every frame of both
// is checked against libvterm, so that neither wins by drawing wrongly.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "console/palette.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/renderer.h"
#include "host/terminal/terminal_description.h"

namespace gormelax {
namespace {

struct Frame {
  Grid grid;
  CursorState cursor;
};

// The play the trace records, as a player types it: the monitor-type prompt, the title, the
// menu with a refused key and the instructions, the configuration (the blockade from level
// 0), some forty seconds of a round with moves, shots, the shield and the pause and quit
// boxes, and the end. Adjust when the screens change.
void ScriptPlay(HeadlessHost& host) {
  std::int64_t at = 0;
  const auto key = [&](std::int64_t after_ms, const std::string& k) {
    at += after_ms * 1000;
    host.TypeAt(at, k);
  };
  const auto line = [&](const std::string& text) {
    for (char c : text) key(150, std::string(1, c));
    key(200, keys::kEnter);
  };
  key(1500, "c");  // colour monitor
  key(4000, " ");  // the title's music player ends on a key
  key(1500, "x");  // refused by the menu
  key(800, "3");   // instructions
  key(2000, " ");
  key(1000, "5");  // System Configuration
  key(1000, "e");  // Enemy Statistics
  line("4");       // the blockade from level 0
  line("0");
  line("x");
  line("0");
  key(1000, "b");  // begin a game
  for (int volley = 0; volley < 12; ++volley) {
    // Walk a few columns one way or the other, then fire.
    for (int step = 0; step < 4 + volley % 3; ++step) key(120, volley % 4 < 2 ? "6" : "4");
    key(700, " ");
    key(2000, " ");
  }
  key(600, "8");   // shield up
  key(800, " ");   // flash, shield down
  key(1000, "p");  // pause
  key(1500, "x");
  key(1000, "q");  // quit box
  key(1500, "3");  // back to play
  key(1500, " ");
  key(1500, "q");
  key(1000, "2");  // the game menu
  key(1500, "4");  // quit
}

std::vector<Frame> RecordTrace() {
  HeadlessHost host;
  Console console(host);
  Game game(console);
  std::vector<Frame> frames;
  host.on_present = [&](const Grid& grid, const CursorState& cursor) {
    if (frames.empty() || frames.back().cursor != cursor || frames.back().grid != grid) {
      frames.push_back({grid, cursor});
    }
  };
  ScriptPlay(host);
  host.StopWhenScriptDone(3000000);
  try {
    game.Run();
  } catch (const HeadlessStop&) {
  } catch (const ProgramEnd&) {
  }
  return frames;
}

struct Replay {
  explicit Replay(const char* n) : name(n) {}
  const char* name;
  std::vector<std::size_t> bytes;  // per frame
  int wrong_frames = 0;
  std::string first_wrong;
  double seconds = 0;
  std::size_t Total() const {
    std::size_t sum = 0;
    for (std::size_t b : bytes) sum += b;
    return sum;
  }
};

void Check(Replay& replay, const EmulatedTerminal& terminal, const Frame& frame,
           std::size_t index) {
  std::string difference = terminal.FirstDifference(frame.grid, 1, 1);
  if (difference.empty() && frame.cursor.visible &&
      (terminal.CursorRow() != frame.cursor.row ||
       terminal.CursorColumn() != frame.cursor.column)) {
    difference = "cursor";
  }
  if (difference.empty()) return;
  if (replay.wrong_frames++ == 0) {
    replay.first_wrong = "frame " + std::to_string(index) + ": " + difference;
  }
}

Replay ThroughOurs(const std::vector<Frame>& frames, const TerminalTraits& traits) {
  Replay replay("ours");
  Renderer renderer(traits);
  renderer.SetTerminalSize(kRows, kColumns);
  EmulatedTerminal terminal(kRows, kColumns);
  std::string out;
  renderer.Clear(out);
  terminal.Feed(out);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    out.clear();
    renderer.Render(frames[i].grid, frames[i].cursor, true, out);
    replay.bytes.push_back(out.size() + (i == 0 ? 11 : 0));  // the first frame pays the clear
    terminal.Feed(out);
  }
  replay.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Checking is done afresh, outside the timing.
  EmulatedTerminal check(kRows, kColumns);
  Renderer again(traits);
  again.SetTerminalSize(kRows, kColumns);
  out.clear();
  again.Clear(out);
  check.Feed(out);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    out.clear();
    again.Render(frames[i].grid, frames[i].cursor, true, out);
    check.Feed(out);
    Check(replay, check, frames[i], i);
  }
  return replay;
}

// ncurses set up fairly: the wide library, C.UTF-8, the same TERM, 25 lines, no typeahead
// checks, and one endwin/refresh after start-up so that it stops flushing at cursor jumps.
// Its start-up bytes are not counted; our Clear is.
class Ncurses {
 public:
  explicit Ncurses(const char* term) : file_(std::tmpfile()) {
    setlocale(LC_ALL, "C.UTF-8");
    setenv("TERM", term, 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    screen_ = newterm(term, file_, stdin);
    set_term(screen_);
    start_color();
    // Pair 0 is then the terminal's own colours, as a cleared terminal shows them, so that
    // ncurses paints black cells instead of taking the cleared ones for black.
    use_default_colors();
    typeahead(-1);
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(Pair(fg, bg)), Curses(fg), Curses(bg));
    }
    endwin();
    refresh();
    Take();  // start-up bytes are not counted
  }
  ~Ncurses() {
    endwin();
    delscreen(screen_);
    std::fclose(file_);
  }
  // Draws the cells that changed since `before` and refreshes; returns the bytes sent.
  std::string Present(const Frame& frame, const Frame* before) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Cell& cell = frame.grid[r][c];
        if (before && before->grid[r][c] == cell) continue;
        const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), 0};
        cchar_t cc;
        setcchar(&cc, glyph, A_NORMAL,
                 static_cast<short>(Pair(Foreground(cell.attribute), Background(cell.attribute))),
                 nullptr);
        mvadd_wch(r, c, &cc);
      }
    }
    curs_set(frame.cursor.visible ? 1 : 0);
    leaveok(stdscr, frame.cursor.visible ? FALSE : TRUE);
    if (frame.cursor.visible) move(frame.cursor.row - 1, frame.cursor.column - 1);
    refresh();
    return Take();
  }

 private:
  static int Pair(int fg, int bg) { return 1 + bg * 16 + fg; }
  static short Curses(int pc) { return static_cast<short>(AnsiOfPcColour(pc)); }
  std::string Take() {
    std::fflush(file_);
    struct stat st;
    fstat(fileno(file_), &st);
    std::string bytes(static_cast<std::size_t>(st.st_size) - taken_, '\0');
    if (!bytes.empty())
      pread(fileno(file_), bytes.data(), bytes.size(), static_cast<off_t>(taken_));
    taken_ = static_cast<std::size_t>(st.st_size);
    return bytes;
  }
  FILE* file_;
  SCREEN* screen_ = nullptr;
  std::size_t taken_ = 0;
};

Replay ThroughNcurses(const std::vector<Frame>& frames, const char* term) {
  Replay replay("ncurses");
  Ncurses curses(term);
  EmulatedTerminal terminal(kRows, kColumns);
  std::vector<std::string> outputs;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    outputs.push_back(curses.Present(frames[i], i == 0 ? nullptr : &frames[i - 1]));
  }
  replay.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    replay.bytes.push_back(outputs[i].size());
    terminal.Feed(outputs[i]);
    Check(replay, terminal, frames[i], i);
  }
  return replay;
}

// Both sides drawing for one terminal type; returns 1 if either drew a frame wrongly.
int Compare(const std::vector<Frame>& frames, const char* term, const TerminalTraits& traits) {
  const Replay ours = ThroughOurs(frames, traits);
  const Replay theirs = ThroughNcurses(frames, term);

  std::size_t larger = 0, worst_index = 0;
  double worst_ratio = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (ours.bytes[i] > theirs.bytes[i]) ++larger;
    const double ratio = theirs.bytes[i] ? double(ours.bytes[i]) / double(theirs.bytes[i]) : 0;
    if (ratio > worst_ratio) {
      worst_ratio = ratio;
      worst_index = i;
    }
  }
  const auto largest = [](const Replay& r) {
    return *std::max_element(r.bytes.begin(), r.bytes.end());
  };
  std::printf("terminal bytes, TERM=%s: a trace of %zu presentations with changes\n", term,
              frames.size());
  std::printf("  %-8s %8zu bytes, largest presentation %6zu, replay %.2f ms\n", ours.name,
              ours.Total(), largest(ours), ours.seconds * 1e3);
  std::printf("  %-8s %8zu bytes, largest presentation %6zu, replay %.2f ms\n", theirs.name,
              theirs.Total(), largest(theirs), theirs.seconds * 1e3);
  std::printf(
      "  ours/ncurses: %.3f overall, %.3f for the largest presentations, replay time %.2f\n",
      double(ours.Total()) / double(theirs.Total()),
      double(largest(ours)) / double(largest(theirs)), ours.seconds / theirs.seconds);
  std::printf(
      "  presentations larger than ncurses': %zu (worst %.3f x at frame %zu: %zu vs %zu bytes)\n",
      larger, worst_ratio, worst_index, ours.bytes[worst_index], theirs.bytes[worst_index]);
  int failed = 0;
  for (const Replay* r : {&ours, &theirs}) {
    if (r->wrong_frames > 0) {
      std::printf("  %s drew %d frames wrongly; first %s\n", r->name, r->wrong_frames,
                  r->first_wrong.c_str());
      failed = 1;
    }
  }
  return failed;
}

}  // namespace
}  // namespace gormelax

int main() {
  using namespace gormelax;
  const std::vector<Frame> frames = RecordTrace();
  int failed = 0;
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    failed |= Compare(frames, term, DescribeTerminal(term, nullptr, "in tmux"));
  }
  return failed;
}
