// The renderer against libvterm: whatever the console draws, the emulated terminal must end
// up showing exactly the grid, glyph and colour for every cell.
#include "host/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "host/headless/headless_host.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/terminal_description.h"

namespace gormelax {
namespace {

// One emulated terminal to test against. The name only labels failures; the size and traits
// configure both the renderer and the terminal that reads its bytes.
struct TerminalSetup {
  std::string name;
  int rows;
  int columns;
  TerminalTraits traits;
};
TerminalTraits Traits(ColourMode colours, bool background_erase) {
  TerminalTraits traits;
  traits.colours = colours;
  traits.background_erase = background_erase;
  return traits;
}
// Made by hand, and as the descriptions of real terminals have them.
const std::vector<TerminalSetup>& Setups() {
  static const std::vector<TerminalSetup> setups = [] {
    // Tests pick setups by position through SetupAt: 0 is the plain 80 x 25 one, where grid and
    // terminal coincide, and 3 is the 97 x 31 one. Add new setups after these, or those tests run
    // on another terminal.
    std::vector<TerminalSetup> all = {
        {"80 x 25, ANSI colours", 25, 80, Traits(ColourMode::kAnsi16, true)},
        {"80 x 25, 24-bit colour", 25, 80, Traits(ColourMode::kTrueColour, true)},
        {"80 x 25, no background erase", 25, 80, Traits(ColourMode::kAnsi16, false)},
        {"97 x 31, grid in the middle", 31, 97, Traits(ColourMode::kAnsi16, true)},
    };
    for (const char* term : {"xterm-256color", "tmux-256color", "linux", "vt100"}) {
      const TerminalTraits traits = DescribeTerminal(term, nullptr, "in tmux");
      all.push_back({std::string("TERM=") + term, 25, 80, traits});
      // Where erasing to the edge is of no use, the moves matter most.
      if (!traits.moves.column_absolute || !traits.erase_characters) {
        all.push_back({std::string("TERM=") + term + ", 97 x 31", 31, 97, traits});
      }
    }
    return all;
  }();
  return setups;
}
// The index is not checked; it must lie within Setups().
const TerminalSetup& SetupAt(int index) {
  return Setups()[static_cast<std::size_t>(index)];
}

// The renderer feeding an emulated terminal of the setup's size.
struct Screen {
  // Clear comes after SetTerminalSize, as the renderer requires, and its bytes are fed at once, so
  // that the renderer's record and the emulated terminal start out equal.
  explicit Screen(const TerminalSetup& s)
      : setup(s), renderer(s.traits), terminal(s.rows, s.columns, s.traits.colours) {
    renderer.SetTerminalSize(s.rows, s.columns);
    std::string out;
    renderer.Clear(out);
    terminal.Feed(out);
  }
  // Renders one frame and feeds it. Render updates the renderer's record of what the terminal
  // shows, so bytes left unfed would make later frames build on a screen that does not exist.
  std::string Show(const Grid& grid, const CursorState& cursor, bool blink_visible = true) {
    std::string out;
    renderer.Render(grid, cursor, blink_visible, out);
    terminal.Feed(out);
    return out;
  }
  TerminalSetup setup;
  Renderer renderer;
  EmulatedTerminal terminal;
};

// The first place where the terminal differs from the grid and cursor, or "".
std::string Mismatch(const Screen& s, const Grid& grid, const CursorState& cursor,
                     bool blink_visible = true) {
  const int top = s.renderer.top(), left = s.renderer.left();
  // blink_visible must be the value the frame was rendered with, or blinking cells are compared
  // with the wrong phase.
  if (std::string d = s.terminal.FirstDifference(grid, top, left, blink_visible); !d.empty()) {
    return d;
  }
  // A terminal that cannot hide its cursor shows it all the time.
  if (s.setup.traits.hide_cursor && s.terminal.CursorVisible() != cursor.visible) {
    return "cursor visibility";
  }
  // The grid's corner and the cursor both count from 1, hence the -1: with left 1, cursor column
  // 20 is terminal column 20. A hidden cursor may stand anywhere.
  if (cursor.visible && (s.terminal.CursorRow() != top + cursor.row - 1 ||
                         s.terminal.CursorColumn() != left + cursor.column - 1)) {
    return "cursor at " + std::to_string(s.terminal.CursorRow()) + "," +
           std::to_string(s.terminal.CursorColumn());
  }
  return "";
}

// No byte of a cell may act on the terminal: the only controls sent are ESC starting a
// sequence, CR, LF and BS moving the cursor, and no C1 control is encoded.
std::string StrayControl(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool c0 = (b < 0x20 || b == 0x7F) && b != 0x1B && b != '\r' && b != '\n' && b != '\b';
    // UTF-8 encodes U+0080 to U+009F as C2 followed by 80 to 9F. The second byte decides: C2 A3,
    // the pound sign, is a glyph and passes.
    const bool c1 = b == 0xC2 && i + 1 < bytes.size() &&
                    static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
    if (c0 || c1) return "byte " + std::to_string(b) + " at " + std::to_string(i);
  }
  return "";
}

// Does one random thing to the console, with printing the likeliest. All choices come from rng, so
// the seed named in a failure repeats the run in the same build.
void RandomOperation(Console& console, std::mt19937& rng) {
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto text = [&] {
    // Up to 119 bytes of any value: long enough to run past the 80 columns, and with control codes
    // among them.
    std::string t(static_cast<std::size_t>(pick(120)), ' ');
    for (char& ch : t) ch = static_cast<char>(pick(256));
    return t;
  };
  const ConsoleState& state = console.state();
  switch (pick(12)) {
    case 0:
      console.ClearScreen();
      break;
    case 1:
    case 2:
      console.SetColour(pick(32), pick(16));
      break;
    case 3:
    case 4: {
      const int rows = state.window_bottom - state.window_top + 1;
      // One time in eight the bottom row, else a row of the text window: for a window from 2 to
      // 23, rows is 22 and the result lies between 2 and 23.
      const int row = pick(8) == 0 ? 25 : state.window_top + pick(rows);
      console.Locate(row, 1 + pick(80), pick(3) == 0 ? 1 : 0);
      break;
    }
    case 5:
    case 6:
    case 7:
      console.PrintText(text());
      break;
    case 8:
    case 9:
      console.PrintLine(text());
      break;  // often on the bottom row: scrolls
    case 10:
      // The top is 1 to 3 and the bottom 22 to 25, so the window keeps at least 20 rows.
      console.SetTextWindow(1 + pick(3), 22 + pick(4));
      break;
    default:
      // Row 25 lies outside the window whenever its bottom was set to 22, 23 or 24.
      console.Locate(25, 1 + pick(80), 0);
      console.PrintLine(text());
      break;
  }
}

TEST(Renderer, TerminalShowsTheGridAfterRandomConsoleOperations) {
  for (const TerminalSetup& setup : Setups()) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      Screen screen(setup);
      HeadlessHost host;
      Console console(host);
      std::mt19937 rng(seed);
      bool blink_visible = true;
      std::string failure;
      int frames = 0;
      host.on_present = [&](const Grid& grid, const CursorState& cursor) {
        // After the first failure later frames are skipped, so the message keeps the earliest
        // cause.
        if (!failure.empty()) return;
        // Flips the blink phase on about a quarter of the frames, so that blinking cells change
        // together with ordinary drawing.
        if (rng() % 4 == 0) blink_visible = !blink_visible;
        const std::string bytes = screen.Show(grid, cursor, blink_visible);
        // Stray controls are looked for first, since one could itself upset the screen and show up
        // as a mere mismatch.
        failure = StrayControl(bytes);
        if (failure.empty()) failure = Mismatch(screen, grid, cursor, blink_visible);
        if (!failure.empty()) failure += " after frame " + std::to_string(frames);
        ++frames;
      };
      console.SetTextWindow(1, 25);
      // Each round does one to four operations before the frame is shown, so a single presentation
      // may carry several changes.
      for (int i = 0; i < 250 && failure.empty(); ++i) {
        for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) RandomOperation(console, rng);
        console.WaitUntilUs(host.NowUs());  // shows it; a poll after nothing new would wait
      }
      EXPECT_EQ(failure, "") << setup.name << ", seed " << seed;
    }
  }
}

// Every code in every attribute at once: 2000 cells cover the 256 codes and 256 attributes.
Grid EveryCodeAndAttribute() {
  Grid grid;
  for (int i = 0; i < kRows * kColumns; ++i) {
    // 7 is odd, so 256 cells in a row take 256 different attributes; adding i / 256 gives each
    // code another attribute in the next 256. Cell 300 has code 44 and attribute 2101 % 256 = 53,
    // where cell 44 has 52.
    grid[i / kColumns][i % kColumns] = {static_cast<std::uint8_t>(i % 256),
                                        static_cast<std::uint8_t>((i * 7 + i / 256) % 256)};
  }
  return grid;
}

TEST(Renderer, EveryCodeShowsItsGlyphInEveryAttribute) {
  for (const TerminalSetup& setup : Setups()) {
    Screen screen(setup);
    const Grid grid = EveryCodeAndAttribute();
    const CursorState cursor{};
    EXPECT_EQ(StrayControl(screen.Show(grid, cursor)), "") << setup.name;
    EXPECT_EQ(Mismatch(screen, grid, cursor), "") << setup.name;
    // The grid's second cell holds code 1. Naming its glyph outright checks one character
    // independently of any conversion table.
    EXPECT_EQ(screen.terminal.At(screen.renderer.top(), screen.renderer.left() + 1).glyph, U'☺')
        << setup.name;
  }
}

TEST(Renderer, SendsOnlyWhatChanged) {
  Screen screen(SetupAt(0));
  Grid grid = EveryCodeAndAttribute();
  const CursorState hidden{};
  screen.Show(grid, hidden);
  EXPECT_EQ(screen.Show(grid, hidden), "") << "nothing changed, nothing sent";

  // The cell held code 152, so X is a real change, and the attribute stays as it was.
  grid[11][40] = {'X', grid[11][40].attribute};
  const std::string one = screen.Show(grid, hidden);
  // Addressing row 12, column 41 as ESC [12;41H takes 8 bytes and the glyph 1, which leaves 8 for
  // the colours.
  EXPECT_LE(one.size(), 17u) << "a move, one colour change and the glyph";
  EXPECT_EQ(Mismatch(screen, grid, hidden), "");

  // Two neighbours in the same colours: one move and one colour change must serve both.
  grid[11][41] = {'Y', 0x1E};
  grid[11][42] = {'Z', 0x1E};
  const std::string two = screen.Show(grid, hidden);
  EXPECT_EQ(two.find("\x1b[H"), std::string::npos) << "no jump home for a change mid-screen";
  EXPECT_LE(two.size(), 20u);
  EXPECT_EQ(Mismatch(screen, grid, hidden), "");
}

TEST(Renderer, BlinkingCellsToggleAndNothingElse) {
  Screen screen(SetupAt(0));
  Grid grid;
  grid[4][9] = {'B', 0x8E};  // blinking yellow on black
  // The same colours without the blink bit, right beside the blinking cell: it must stay when that
  // one goes blank.
  grid[4][10] = {'s', 0x0E};
  const CursorState hidden{};
  screen.Show(grid, hidden, true);
  EXPECT_TRUE(screen.renderer.HasBlinkingCells());
  // The grid fills this terminal, so grid[4][9], counted from 0, is row 5, column 10 here.
  EXPECT_EQ(screen.terminal.At(5, 10).glyph, U'B');
  const std::string off = screen.Show(grid, hidden, false);
  EXPECT_EQ(screen.terminal.At(5, 10).glyph, U' ');
  EXPECT_EQ(screen.terminal.At(5, 11).glyph, U's');
  EXPECT_LE(off.size(), 12u);
  screen.Show(grid, hidden, true);
  EXPECT_EQ(screen.terminal.At(5, 10).glyph, U'B');
  EXPECT_EQ(Mismatch(screen, grid, hidden), "");
}

TEST(Renderer, CursorFollowsTheConsole) {
  // In the larger terminal the grid is offset from the corner, so a cursor placed without top and
  // left would be caught.
  Screen screen(SetupAt(3));
  Grid grid;
  screen.Show(grid, {10, 20, true});
  EXPECT_EQ(Mismatch(screen, grid, {10, 20, true}), "");
  const std::string moved = screen.Show(grid, {10, 21, true});
  // ESC [C is three bytes; a full row and column address would not fit.
  EXPECT_LE(moved.size(), 3u) << "one column right";
  screen.Show(grid, {10, 21, false});
  EXPECT_FALSE(screen.terminal.CursorVisible());
}

TEST(Renderer, ClearForgetsWhatTheTerminalShowed) {
  Screen screen(SetupAt(0));
  const Grid grid = EveryCodeAndAttribute();
  screen.Show(grid, {});
  std::string out;
  screen.renderer.Clear(out);
  screen.terminal.Feed(out);
  // This cell showed the glyph of code 1 before, so a blank here comes from the bytes of Clear.
  EXPECT_EQ(screen.terminal.At(1, 2).glyph, U' ');
  // The same grid as before: without the Clear, Render would find nothing changed and send
  // nothing, leaving the screen blank.
  screen.Show(grid, {});
  EXPECT_EQ(Mismatch(screen, grid, {}), "") << "everything drawn again";
}

}  // namespace
}  // namespace gormelax
