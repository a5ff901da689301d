/*
 * Draws the title on a headless console and compares characters and attributes with what the
 * chosen scheme should give. Tests that call RunTitle replace the music player with a handler that
 * returns at once, so the screen stays as the title left it; the caption test also watches each
 * presented frame to time the stages. The last test installs no handler, so the player really
 * waits for a key before the menu follows.
 */
#include <set>
#include <vector>

#include "frontend/front_end_test.h"
#include "frontend/title_banner.h"

namespace gormelax {
namespace {

class TitleScreenTest : public FrontEndTest {
 protected:
  // The title up to its music, with a player that ends at once.
  void RunTitle(const ColourTable& scheme) {
    // The scheme must be in the state before the call: the title reads Colours but does not choose
    // them.
    state.Colours = scheme;
    host.command_handler = [](const std::string&, Grid&, CursorState&) {
      return CommandStatus::kRan;
    };
    EXPECT_EQ(game.TitleScreen(), Screen::kGameMenu);
  }
  // Reads the scheme from the state, so it is meaningful only once RunTitle has stored one.
  int Curtain() const { return Attr(state.Colours.C9, state.Colours.C0); }
};

struct Scheme {
  const char* name;
  ColourTable colours;
};
const Scheme kSchemes[] = {{"colour", kColourScheme}, {"monochrome", kMonochromeScheme}};

TEST_F(TitleScreenTest, CurtainLeavesColumn80AndRow25Clear) {
  for (const Scheme& s : kSchemes) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = s.colours;
    host.command_handler = [](const std::string&, Grid&, CursorState&) {
      return CommandStatus::kRan;
    };
    game.TitleScreen();
    // Cleared cells carry C9 on C0 because the title sets that colour before it clears the screen.
    const Cell blank{' ', static_cast<std::uint8_t>(Attr(s.colours.C9, s.colours.C0))};
    // 219 is the full block in code page 437, the form in which the grid holds characters.
    const Cell block{219, blank.attribute};
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.grid()[row - 1][79], blank) << s.name;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(console.grid()[24][column - 1], blank) << s.name << " row 25 column " << column;
    }
    // Rows nothing else is drawn on show the curtain whole.
    for (int row : {1, 7, 8, 17, 19, 20, 21, 23, 24}) {
      for (int column = 1; column <= 79; ++column) {
        EXPECT_EQ(console.grid()[row - 1][column - 1], block)
            << s.name << " at " << row << "," << column;
      }
    }
  }
}

TEST_F(TitleScreenTest, BannerIsSixLinesOf56CellsInItsGlyphs) {
  const std::set<std::string> glyphs = {" ", "─", "│", "┌", "┐", "└", "┘", "█", "▄", "▀"};
  for (std::size_t line = 0; line < kTitleBanner.size(); ++line) {
    const std::string text = Cp437ToUtf8(Cp437(kTitleBanner[line]));
    EXPECT_EQ(text, kTitleBanner[line]) << "line " << line << " has no code page 437 glyph";
    EXPECT_EQ(Cells(text), 56) << "line " << line;
    for (std::size_t i = 0; i < text.size();) {
      // The line-drawing and block glyphs take three bytes in UTF-8 and a space takes one, so the
      // loop advances by whole glyphs.
      const std::size_t length = (text[i] & 0x80) ? 3 : 1;
      EXPECT_TRUE(glyphs.contains(text.substr(i, length)))
          << "line " << line << ": " << text.substr(i, length);
      i += length;
    }
  }
}

TEST_F(TitleScreenTest, BannerStandsOnAPanelCutOutOfTheCurtain) {
  RunTitle(kColourScheme);
  for (int line = 0; line < 6; ++line) {
    ExpectText({"banner", 10 + line, 12, std::string(kTitleBanner[line]), Curtain()});
    // The frame covers columns 10 to 69, which leaves 1 to 9 and 70 to 79 to the curtain.
    ExpectText({"curtain left of the frame", 10 + line, 1, Repeat("█", 9), Curtain()});
    ExpectText({"curtain right of the frame", 10 + line, 70, Repeat("█", 10), Curtain()});
  }
}

TEST_F(TitleScreenTest, FrameBlinksRoundTheBannerInTheColourScheme) {
  RunTitle(kColourScheme);
  // Blink adds 128, the background counts 16 times, and a foreground above 15 loses 16: 20 on 2
  // gives 128 + 32 + 4 = 164, and 18 on 4 gives 128 + 64 + 2 = 194.
  const int red = 128 + 16 * 2 + 4, green = 128 + 16 * 4 + 2;  // 20 on 2, 18 on 4
  const auto expect_pair = [&](int row, int column, bool is_green) {
    for (int c = column; c <= column + 1; ++c) {
      EXPECT_EQ(TextAt(row, c, 1), "█") << row << "," << c;
      EXPECT_EQ(AttrAt(row, c), is_green ? green : red) << row << "," << c;
    }
  };
  // Two-cell blocks that alternate all the way round.
  for (int column = 10; column <= 68; column += 2) {
    // Green falls on columns 12, 16 to 68 in the top row but on 10, 14 to 66 in the bottom row.
    // With the sides green on even rows at the left and odd rows at the right, the colours also
    // alternate across the corners.
    expect_pair(9, column, column >= 12 && (column - 12) % 4 == 0);
    expect_pair(16, column, column <= 66 && (column - 10) % 4 == 0);
  }
  for (int row = 10; row <= 15; ++row) {
    expect_pair(row, 10, row % 2 == 0);
    expect_pair(row, 68, row % 2 == 1);
  }
}

TEST_F(TitleScreenTest, MonochromeLeavesTheFrameOut) {
  RunTitle(kMonochromeScheme);
  // The title skips the frame when C5 is 1, so the cells it would cover must still show the
  // curtain.
  for (int column = 10; column <= 69; ++column) {
    ExpectText({"row 9", 9, column, "█", Curtain()});
    ExpectText({"row 16", 16, column, "█", Curtain()});
  }
  for (int row = 10; row <= 15; ++row) {
    ExpectText({"left side", row, 10, "██", Curtain()});
    ExpectText({"right side", row, 68, "██", Curtain()});
  }
}

TEST_F(TitleScreenTest, CaptionBandBuildsUpWithItsPauses) {
  struct Seen {
    std::int64_t at_us;
    std::string row18;
  };
  std::vector<Seen> seen;
  // Must be installed before the title runs. Consecutive frames with the same text in row 18 count
  // as one stage, timed at its first appearance.
  host.on_present = [&](const Grid&, const CursorState&) {
    const std::string row18 = host.TextAt(18, 15, 50);
    if (seen.empty() || seen.back().row18 != row18) seen.push_back({host.NowUs(), row18});
  };
  RunTitle(kColourScheme);
  const std::string caption = "            GORMELAX            ";
  // Each stage is 50 cells wide. The third joins two shades, since the title prints the dark shade
  // and the full block with no pause between them; the last has 9 cells on either side of the
  // 32-cell caption.
  const std::vector<std::string> want = {
      Repeat("░", 50),
      Repeat("░", 3) + Repeat("▒", 44) + Repeat("░", 3),
      Repeat("░", 3) + Repeat("▒", 2) + Repeat("▓", 2) + Repeat("█", 36) + Repeat("▓", 2) +
          Repeat("▒", 2) + Repeat("░", 3),
      Repeat("░", 3) + Repeat("▒", 2) + Repeat("▓", 2) + Repeat("█", 2) + caption + Repeat("█", 2) +
          Repeat("▓", 2) + Repeat("▒", 2) + Repeat("░", 3),
  };
  // ASSERT, because the code below indexes seen by stage and calls back() on it.
  ASSERT_EQ(seen.size(), want.size()) << "the four stages of the band, in one colour each";
  // Each pause is 100 busy delays of 10 counts.
  const std::int64_t pause_us = 100 * 10 * kBusyDelayCountUs;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].row18, want[i]) << "stage " << i;
    if (i > 0) {
      EXPECT_EQ(seen[i].at_us - seen[i - 1].at_us, pause_us) << "stage " << i;
    }
  }
  // With the player returning at once, nothing after the last pause moves the virtual clock, so
  // the end time still measures that pause.
  EXPECT_EQ(host.NowUs() - seen.back().at_us, pause_us) << "the last pause comes before the slug";
  for (int column = 15; column <= 64; ++column) {
    EXPECT_EQ(AttrAt(18, column), Attr(state.Colours.C14, state.Colours.C5)) << column;
  }
  ExpectText({"curtain left of the band", 18, 1, Repeat("█", 14), Curtain()});
  ExpectText({"curtain right of the band", 18, 65, Repeat("█", 15), Curtain()});
}

TEST_F(TitleScreenTest, SlugFacesRightUnderTheStars) {
  RunTitle(kColourScheme);
  const int slug = Attr(state.Colours.C10, state.Colours.C0);
  const int star = Attr(state.Colours.C15, state.Colours.C0);
  ExpectText({"blank row over the slug", 2, 31, Repeat(" ", 19), slug});
  // The slug's rows are every second entry of SlugSprite, printed on rows 3 to 6. The stars go on
  // top afterwards, so column 39 is the ninth character of this string.
  EXPECT_EQ(TextAt(3, 31, 19), "        ┼    ▄██▄▄ ");
  EXPECT_EQ(TextAt(4, 31, 19), "    .     ▄▄████▄▄ ");
  EXPECT_EQ(TextAt(5, 31, 19), "    ▄▄▄███████▀▀   ");
  EXPECT_EQ(TextAt(6, 31, 19), " ▀▀▀▀▀▀▀▀▀▀▀▀   .  ");
  for (const auto& [row, column] : {std::pair{3, 39}, {4, 35}, {6, 47}}) {
    EXPECT_EQ(AttrAt(row, column), star) << "star at " << row << "," << column;
  }
  EXPECT_EQ(AttrAt(3, 31), slug);
  EXPECT_EQ(AttrAt(6, 32), slug);
  EXPECT_EQ(state.SlugSprite, SlugPicture()) << "the round draws the slug from these";
}

TEST_F(TitleScreenTest, PromptWithBlinkingMarksThenTheMusic) {
  RunTitle(kColourScheme);
  EXPECT_EQ(TextAt(22, 26, 30), " << Press Any Key To Begin >> ");
  const int words = Attr(state.Colours.C15, state.Colours.C0);
  const int marks = Attr(30, state.Colours.C0);
  for (int column = 26; column <= 55; ++column) {
    // The right-hand mark is printed as three characters, so its trailing blank at column 55 has
    // the mark's colour too.
    const bool mark = column == 27 || column == 28 || column >= 53;
    EXPECT_EQ(AttrAt(22, column), mark ? marks : words) << column;
  }
  EXPECT_EQ(host.commands(), std::vector<std::string>{"MP -q METALSYN.MOD"});
}

TEST_F(TitleScreenTest, TheKeyThatEndsTheMusicLeadsToTheMenu) {
  // The headless player, like the real one, plays until a key and takes that key.
  host.StopAt(5'000'000);
  // With no key typed, the run stops while the player is still playing, so the prompt is still on
  // the screen.
  RunFrom(Screen::kTitle);
  EXPECT_EQ(TextAt(22, 30, 22), "Press Any Key To Begin") << "no key, no menu";

  // A second game with its own host, hiding the fixture's, gets one key three virtual seconds in.
  HeadlessHost host;
  Console console(host);
  Game game(console);
  // Starting at the title bypasses the monitor-type prompt, so the scheme is set by hand.
  game.state.Colours = kColourScheme;
  host.TypeAt(3'000'000, " ");
  host.StopWhenScriptDone(100'000);
  try {
    // The menu would wait for ever; the host's stop after the script ends the run, and the screen
    // is read after the catch.
    game.Run(Screen::kTitle);
  } catch (const HeadlessStop&) {
  }
  EXPECT_EQ(host.TextAt(6, 35, 11), " GAME MENU ");
  EXPECT_TRUE(host.notes().empty()) << "the menu never saw the player's key";
}

}  // namespace
}  // namespace gormelax
