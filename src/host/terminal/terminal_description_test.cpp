// TERM through terminfo: the renderer sends a terminal only the sequences its description
// lists, the picture stays the grid, and a terminal that cannot move its cursor is refused
// before anything reaches it.
#include "host/terminal/terminal_description.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "console/screen.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/renderer.h"
#include "host/terminal/terminal_host.h"

namespace gormelax {
namespace {

// The kinds of control sent: "CSI b", "CSI ?l", "SGR 91", "ESC M", "BS", "LF", "CR".
std::set<std::string> Controls(const std::string& bytes) {
  // The scan reads byte by byte. Text and unlisted control bytes add nothing, and a sequence cut
  // off by the end of the string is left out, so only complete sequences count.
  std::set<std::string> kinds;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (b == '\b') kinds.insert("BS");
    if (b == '\n') kinds.insert("LF");
    if (b == '\r') kinds.insert("CR");
    if (b != '\x1b' || i + 1 >= bytes.size()) continue;
    if (bytes[i + 1] != '[') {
      // Only the ESC is consumed here, so the byte after it is looked at again on the next turn,
      // as text. For ESC M that is a plain M, which adds nothing.
      kinds.insert(std::string("ESC ") + bytes[i + 1]);
      continue;
    }
    // A CSI sequence ends at its first byte from 0x40 to 0x7E. Digits, semicolons and the question
    // mark all lie below that range, so the scan passes over them.
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    const std::string params = bytes.substr(i + 2, end - i - 2);
    if (end < bytes.size() && bytes[end] == 'm') {
      std::size_t from = 0;
      // One SGR sequence may set several attributes, and each is a kind of its own: "0;91" gives
      // "SGR 0" and "SGR 91". With no parameters the body still runs once and finds an empty one,
      // which means reset and so counts as "SGR 0". The loop then ends, as from is 1 and the size
      // 0.
      do {
        const std::size_t semicolon = std::min(params.find(';', from), params.size());
        const std::string p = params.substr(from, semicolon - from);
        kinds.insert("SGR " + (p.empty() ? "0" : p));
        from = semicolon + 1;
      } while (from <= params.size());
    } else if (end < bytes.size()) {
      // The numbers are dropped but the question mark is kept, so ESC [ 5 ; 9 H is "CSI H" and ESC
      // [ ? 25 l is "CSI ?l". Reading params[0] is allowed on an empty string: it yields the
      // terminating null.
      kinds.insert(std::string("CSI ") + (params[0] == '?' ? "?" : "") + bytes[end]);
    }
    // Leaves i on the final byte, so the loop's increment goes on after it and no parameter byte
    // is taken for text.
    i = end;
  }
  return kinds;
}

// An empty set gives "", which is what the tests compare with. Otherwise a failure names each kind
// by which the sets differ.
std::string Join(const std::set<std::string>& kinds) {
  std::string out;
  for (const std::string& k : kinds) out += (out.empty() ? "" : ", ") + k;
  return out;
}

// Both ends are included: Sgr(30, 37) holds eight codes, Sgr(22, 22) one.
std::set<std::string> Sgr(int from, int to) {
  std::set<std::string> codes;
  for (int c = from; c <= to; ++c) codes.insert("SGR " + std::to_string(c));
  return codes;
}
// Takes its first set by value, so kMoves and kSixteen stay unchanged however often the table
// extends them.
std::set<std::string> Plus(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// This set and kSixteen must stay above kTerms: objects at namespace scope in one file are
// initialised in the order they are defined, and the table copies both.
const std::set<std::string> kMoves = {"CSI H", "CSI A", "CSI B", "CSI C", "CSI D",
                                      "BS",    "LF",    "CR",    "ESC M"};
// Holds neither 1 nor 22, so a bright colour sent as bold to a sixteen-colour terminal turns up as
// a stray control.
const std::set<std::string> kSixteen =
    Plus(Plus(Plus(Sgr(0, 0), Sgr(30, 37)), Sgr(40, 47)), Sgr(90, 97));

// The two sets bound the output from both sides: a control sent outside allowed fails, and so does
// one in used that was not sent. The second catches a renderer that is correct but ignores what
// the terminal can do.
struct TermCase {
  const char* name;
  const char* term;
  const char* tmux;
  ColourMode colours;
  std::set<std::string> allowed;  // what its description lists
  std::set<std::string> used;     // what the game's screens must make use of
};
const TermCase kTerms[] = {
    {"xterm: REP, ECH, CHA and VPA, sixteen colours",
     "xterm-256color",
     nullptr,
     ColourMode::kAnsi16,
     Plus(Plus(kMoves, kSixteen),
          {"CSI G", "CSI d", "CSI X", "CSI K", "CSI J", "CSI b", "CSI ?l", "CSI ?h"}),
     {"CSI b", "SGR 91"}},
    {"xterm-16color: sixteen colours, the bright ones never as bold",
     "xterm-16color",
     nullptr,
     ColourMode::kAnsi16,
     Plus(Plus(kMoves, kSixteen),
          {"CSI G", "CSI d", "CSI X", "CSI K", "CSI J", "CSI b", "CSI ?l", "CSI ?h"}),
     {"SGR 91"}},
    {"tmux: no REP or ECH in its description",
     "tmux-256color",
     "/tmp/tmux-1000/default,1,0",
     ColourMode::kAnsi16,
     Plus(Plus(kMoves, kSixteen), {"CSI G", "CSI d", "CSI K", "CSI J", "CSI ?l", "CSI ?h"}),
     {"CSI K"}},
    {"Linux console: eight colours, bright ones bold",
     "linux",
     nullptr,
     ColourMode::kAnsi8,
     Plus(Plus(Plus(Plus(kMoves, Sgr(0, 1)), Sgr(22, 22)), Plus(Sgr(30, 37), Sgr(40, 47))),
          {"CSI G", "CSI d", "CSI X", "CSI K", "CSI J", "CSI ?l", "CSI ?h"}),
     {"SGR 1", "SGR 22", "CSI X"}},
    {"vt100: no colours, no CHA, VPA or ECH, a cursor it cannot hide",
     "vt100",
     nullptr,
     ColourMode::kNone,
     Plus(Plus(kMoves, Sgr(0, 0)), {"CSI K", "CSI J"}),
     {"CSI J"}},
};

// A screen the way the game draws them: a box with a frame of ═ and a shadow, coloured text
// in every attribute, blinking cells, and changes from frame to frame.
Grid Frame(int n, std::mt19937& rng) {
  // The generator comes in by reference and moves on with each call, so successive frames scatter
  // different cells, while a fixed seed in the caller makes the whole series repeatable.
  Grid grid;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) grid[r][c] = {' ', 0x07};
  }
  for (int c = 10; c < 70; ++c) grid[5][c] = grid[15][c] = {0xCD, 0x1E};
  // Blank cells on a coloured background, 60 to a row: a run that can be erased instead of
  // written, provided the erased cells come out in the right colour.
  for (int r = 6; r < 15; ++r) {
    for (int c = 10; c < 70; ++c) grid[r][c] = {' ', 0x5F};
  }
  for (int i = 0; i < 120; ++i) {
    grid[rng() % kRows][rng() % kColumns] = {static_cast<std::uint8_t>(rng() % 256),
                                             static_cast<std::uint8_t>(rng() % 256)};
  }
  // The row of stars grows by three cells a frame and changes colour each time. The largest n used
  // here is 19, which fills 57 columns; 3 * n must not exceed kColumns, or the write leaves the
  // row.
  for (int c = 0; c < 3 * n; ++c) grid[20][c] = {'*', static_cast<std::uint8_t>(0x0C + n % 3)};
  // Frames 3, 7, 11 and so on give the frame's corner another attribute under the same glyph, so a
  // comparison by character alone would miss the change.
  if (n % 4 == 3) grid[5][10] = {0xCD, 0x0E};
  return grid;
}

TEST(TerminalDescription, EachTermGetsOnlyWhatItsDescriptionListsAndShowsTheGrid) {
  for (const TermCase& t : kTerms) {
    // COLORTERM is passed as null, so the colours expected here come from TERM's own description.
    const TerminalTraits traits = DescribeTerminal(t.term, nullptr, t.tmux);
    EXPECT_EQ(traits.colours, t.colours) << t.name;
    // The first size fits the grid exactly. The second leaves a margin around it, so the
    // comparison has to start from the renderer's top and left.
    for (const auto& [rows, columns] : {std::pair{25, 80}, std::pair{31, 97}}) {
      // The renderer and the emulated terminal live through all twenty frames, so a cell left over
      // from an earlier frame shows up as a difference in a later one.
      Renderer renderer(traits);
      renderer.SetTerminalSize(rows, columns);
      EmulatedTerminal terminal(rows, columns, traits.colours);
      std::string out;
      renderer.Clear(out);
      std::set<std::string> sent = Controls(out);
      terminal.Feed(out);
      // Seeded anew for each size and terminal, so all of them are given the same twenty frames.
      std::mt19937 rng(7);
      for (int n = 0; n < 20; ++n) {
        const Grid grid = Frame(n, rng);
        const bool blink_visible = n % 3 != 0;
        // The emulated terminal has already taken the earlier bytes; feeding them again would
        // replay old frames.
        out.clear();
        renderer.Render(grid, {10, 5 + n, n % 2 == 0}, blink_visible, out);
        terminal.Feed(out);
        const std::set<std::string> now = Controls(out);
        sent.insert(now.begin(), now.end());
        ASSERT_EQ(terminal.FirstDifference(grid, renderer.top(), renderer.left(), blink_visible),
                  "")
            << t.name << ", " << columns << " x " << rows << ", frame " << n;
      }
      // Both operands are std::set and therefore sorted, as set_difference requires. The order of
      // the operands matters: here sent minus allowed, further down used minus sent.
      std::set<std::string> stray;
      std::set_difference(sent.begin(), sent.end(), t.allowed.begin(), t.allowed.end(),
                          std::inserter(stray, stray.begin()));
      EXPECT_EQ(Join(stray), "") << t.name << ", " << columns << " x " << rows;
      if (columns != 80) continue;  // the grid reaches no edge for EL
      std::set<std::string> unused;
      std::set_difference(t.used.begin(), t.used.end(), sent.begin(), sent.end(),
                          std::inserter(unused, unused.begin()));
      EXPECT_EQ(Join(unused), "") << t.name << ", " << columns << " x " << rows;
    }
  }
}

TEST(TerminalDescription, TwentyFourBitColourWhereColortermSaysSoAndThereAreColours) {
  EXPECT_EQ(DescribeTerminal("xterm-256color", "truecolor", nullptr).colours,
            ColourMode::kTrueColour);
  EXPECT_EQ(DescribeTerminal("linux", "24bit", nullptr).colours, ColourMode::kTrueColour);
  // COLORTERM adds no colours to a terminal whose description has none.
  EXPECT_EQ(DescribeTerminal("vt100", "truecolor", nullptr).colours, ColourMode::kNone);
  // A value other than the two above is ignored, leaving what the description gives.
  EXPECT_EQ(DescribeTerminal("xterm-256color", "yes", nullptr).colours, ColourMode::kAnsi16);
}

TEST(TerminalDescription, GnuScreenErasesInDefaultColoursAndTmuxInTheBackground) {
  // The same TERM gives opposite answers in these two lines; only the TMUX value tells the two
  // programs apart.
  EXPECT_FALSE(DescribeTerminal("screen-256color", nullptr, nullptr).background_erase);
  EXPECT_TRUE(DescribeTerminal("screen-256color", nullptr, "/tmp/tmux,1,0").background_erase);
  EXPECT_TRUE(DescribeTerminal("tmux-256color", nullptr, "/tmp/tmux,1,0").background_erase);
  EXPECT_TRUE(DescribeTerminal("xterm-256color", nullptr, nullptr).background_erase);
}

// Returns "" both when the command cannot be started and when it prints nothing, so callers can
// treat the two alike. pclose waits for the command to end.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// What a real terminal, tmux, shows after the bytes: its picture, with colours, as libvterm
// reads it back.
class Tmux {
 public:
  // The process id keeps this server apart from those of other test runs and from the user's own.
  // Show builds its file name from the same string.
  explicit Tmux(const std::string& name)
      : socket_("gormelax-" + name + "-" + std::to_string(getpid())) {}
  ~Tmux() { Run("kill-server"); }
  // The arguments go through a shell as they are, so the caller does the quoting. The user's tmux
  // configuration is not read, and an error shows only as missing output.
  std::string Run(const std::string& args) {
    return Shell("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_ + " " + args + " 2>/dev/null");
  }
  void Show(const std::string& bytes, EmulatedTerminal& seen) {
    const std::string file = "/tmp/" + socket_ + ".bytes";
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // and closed before the pane's cat opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    // Raw output, as the game has it: a line feed only goes down. tmux reads what the pane
    // writes in order, so once the title the bytes end with is set, it has read them all.
    Run("new-session -d -x 80 -y 25 \"stty -opost -echo; cat " + file +
        "; printf '\\033]2;shown\\007'; exec sleep 600\"");
    // Waits at most 400 times 50 ms, about 20 seconds. On a timeout it goes on with whatever the
    // pane shows, and the caller's comparison has to catch it.
    for (int i = 0; i < 400 && Run("display -p '#{pane_title}'") != "shown\n"; ++i) {
      usleep(50000);
    }
    const std::string picture = Run("capture-pane -p -e -N");
    std::remove(file.c_str());
    std::size_t from = 0;
    for (int row = 1; row <= kRows && from < picture.size(); ++row) {
      const std::size_t end = std::min(picture.find('\n', from), picture.size());
      // The captured lines end in a bare line feed, which would not return to column 1, so each
      // row is placed by its own cursor move: the third starts with ESC [ 3 ; 1 H.
      seen.Feed("\x1b[" + std::to_string(row) + ";1H" + picture.substr(from, end - from));
      from = end + 1;
    }
  }

 private:
  std::string socket_;
};

// The grid's last column drawn cell by cell, each in a pen of its own.
std::string LastColumn(const Grid& grid, ColourMode colours) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    const Cell& cell = grid[r][kColumns - 1];
    const int fg = Foreground(cell.attribute), bg = Background(cell.attribute);
    // Cursor positions count from 1, the grid from 0. The leading 0 of the SGR resets the pen, so
    // bold or a colour from the row above does not carry over.
    out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(kColumns) + "H\x1b[0";
    if (colours == ColourMode::kAnsi8) {
      // Foregrounds 8 to 15 become bold plus the base colour here, and codes from 90 up in the
      // branch below. In both, the low three bits choose the colour.
      out += (fg >= 8 ? ";1;" : ";") + std::to_string(30 + AnsiOfPcColour(fg & 7));
    } else if (colours != ColourMode::kNone) {
      out += ";" + std::to_string((fg >= 8 ? 90 : 30) + AnsiOfPcColour(fg & 7));
    }
    if (colours != ColourMode::kNone) out += ";" + std::to_string(40 + AnsiOfPcColour(bg));
    out += "m";
    const bool blank = cell.character == 0 || cell.character == 0xFF;
    AppendUtf8(out, blank ? U' ' : Cp437ToUnicode(cell.character));
  }
  return out;
}

TEST(TerminalDescription, WhatEachTermIsSentShowsTheGridInTmux) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
  for (const TermCase& t : kTerms) {
    // The prefix keeps this socket apart from the one the next test makes for the same TERM in the
    // same process.
    Tmux tmux(std::string("bytes-") + t.term);
    const TerminalTraits traits = DescribeTerminal(t.term, nullptr, t.tmux);
    Renderer renderer(traits);
    renderer.SetTerminalSize(kRows, kColumns);
    std::string out;
    renderer.Clear(out);
    std::mt19937 rng(11);
    Grid grid;
    // The bytes of all twelve frames pile up in out and tmux gets them in one go, so only the last
    // grid is compared, after every update leading to it.
    for (int n = 0; n < 12; ++n) {
      grid = Frame(n, rng);
      renderer.Render(grid, {}, true, out);
    }
    // tmux leaves out a row's erased cells after its last glyph, whatever their colour: a
    // glyph drawn at the end of each row, the grid's own, keeps them in.
    out += LastColumn(grid, traits.colours);
    EmulatedTerminal seen(kRows, kColumns, traits.colours);
    tmux.Show(out, seen);
    EXPECT_EQ(seen.FirstDifference(grid, 1, 1), "") << t.name;
  }
}

// The real program started in tmux with each TERM: the same picture.
TEST(TerminalDescription, TheGameStartsWithEachTermInTmux) {
  if (Shell("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
  // mkdtemp writes the final name into its argument, so this has to be an array and not a pointer
  // to a literal.
  char dir[] = "/tmp/gormelax-terms-XXXXXX";
  const std::string state = mkdtemp(dir);
  std::string first;
  for (const TermCase& t : kTerms) {
    Tmux tmux(t.term);
    // tmux sets TERM for its pane; env replaces it for the game alone, so the terminal underneath
    // is the same in each case.
    tmux.Run(std::string("new-session -d -x 80 -y 25 \"env TERM=") + t.term +
             " XDG_STATE_HOME=" + state + " " GORMELAX_BINARY_DIR "/gormelax\"");
    std::string picture;
    for (int i = 0; i < 300 && picture.find("Moniter Type: ") == std::string::npos; ++i) {
      usleep(50000);
      picture = tmux.Run("capture-pane -p");
    }
    EXPECT_NE(picture.find("Moniter Type: "), std::string::npos) << t.name << ":\n" << picture;
    // The first terminal's picture is the measure for the rest. It is captured without colours, so
    // terminals that differ in colour must still agree on the text.
    if (first.empty()) first = picture;
    EXPECT_EQ(picture, first) << t.name;
  }
  Shell("rm -rf '" + state + "'");
}

struct Refusal {
  const char* name;
  const char* term;
  const char* says;
};
const Refusal kRefusals[] = {
    {"dumb cannot move its cursor", "dumb", "TERM=dumb cannot move its cursor"},
    {"no description", "no-such-terminal", "TERM=no-such-terminal has no terminfo description"},
    {"TERM empty", "", "TERM is not set"},
    {"TERM unset", nullptr, "TERM is not set"},
};

TEST(TerminalDescription, ATerminalThatCannotMoveItsCursorIsRefusedInOneLine) {
  for (const Refusal& r : kRefusals) {
    try {
      // Asks for 24-bit colour as well, to show that COLORTERM does not save a terminal that is
      // otherwise refused.
      DescribeTerminal(r.term, "truecolor", nullptr);
      ADD_FAILURE() << r.name << ": not refused";
    } catch (const TerminalUnsupported& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix; more text may follow it.
      EXPECT_EQ(message.rfind(r.says, 0), 0u) << r.name << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << r.name;
    }
  }
}

// The real program started in a pseudo-terminal with the given TERM: all it wrote there and
// its exit status.
std::pair<std::string, int> RunWithTerm(const char* term) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (term) {
      setenv("TERM", term, 1);
    } else {
      unsetenv("TERM");
    }
    execl(GORMELAX_BINARY_DIR "/gormelax", "gormelax", static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit ends the child without running the
    // test program's exit handlers, and 127 differs from the status 1 the test expects.
    _exit(127);
  }
  std::string output;
  char buffer[4096];
  // Reads until the child's side is closed, which Linux reports on the master as an error rather
  // than end of file; either ends the loop. This must come before waitpid, or a child blocked on a
  // full terminal buffer would never exit.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(TerminalDescription, TheGameRefusesADumbTerminalWithoutTouchingIt) {
  for (const char* term : {"dumb", "no-such-terminal", static_cast<const char*>(nullptr)}) {
    const auto [output, status] = RunWithTerm(term);
    const std::string name = term ? term : "(unset)";
    EXPECT_EQ(status, 1) << name;
    EXPECT_EQ(output.rfind("gormelax: TERM", 0), 0u) << name << ": " << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << name << ": nothing but the message";
    // The terminal may put a carriage return before the line feed, so only line feeds are counted.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << name << ": " << output;
  }
}

// The host reads the description before raw mode: the terminal's settings stay as they were.
TEST(TerminalDescription, TheHostIsRefusedBeforeRawMode) {
  int master = -1, slave = -1;
  winsize size{25, 80, 0, 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  termios before{}, after{};
  tcgetattr(slave, &before);
  const char* saved = std::getenv("TERM");
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  const std::string term = saved ? saved : "";
  setenv("TERM", "dumb", 1);
  TerminalHost::Options options;
  options.in_fd = options.out_fd = slave;
  options.log_stderr = false;
  // An EXPECT, not an ASSERT: the test must go on to put TERM back, as later tests in this process
  // share the environment.
  EXPECT_THROW(TerminalHost host(options), TerminalUnsupported);
  if (saved) {
    setenv("TERM", term.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  tcgetattr(slave, &after);
  // Raw mode would show in these flags: it turns off echo and line editing in c_lflag and carriage
  // return translation in c_iflag.
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace gormelax
