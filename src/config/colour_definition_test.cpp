/*
 * Drives the colour screen through a scripted host: tests queue answers, run from that screen
 * until the host stops, then read the text grid, the attributes and the stored colours. Answers go
 * in pairs, a slot name and then a code, because the screen reads both before it acts on either. A
 * script that ends early leaves the screen waiting at the next prompt, which is how the prompts
 * themselves are checked. An attribute is the background code times 16 plus the foreground code.
 */
#include <cstring>

#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using ColourDefinitionTest = ConfigurationTest;

TEST_F(ColourDefinitionTest, ListsEverySlotWithItsCode) {
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(TextAt(1, 29, 22), " System Configuration ");
  EXPECT_EQ(TextAt(2, 29, 22), "   Color Definition   ");
  const char* labels[] = {" C0  = ", " C1  = ", " C2  = ", " C3  = ", " C4  = ", " C5  = ",
                          " C6  = ", " C7  = ", " C8  = ", " C9  = ", " C10 = ", " C11 = ",
                          " C12 = ", " C13 = ", " C14 = ", " C15 = ", " C30 = "};
  // The number takes a place for the sign in front and a blank behind, then come the two blanks
  // that end the line: " 0   " is five cells, " 10   " six.
  const char* values[] = {" 0   ",  " 1   ",  " 2   ",  " 3   ",  " 4   ",  " 5   ",
                          " 6   ",  " 7   ",  " 8   ",  " 9   ",  " 10   ", " 11   ",
                          " 12   ", " 13   ", " 14   ", " 15   ", " 30   "};
  // Slot i stands on row 4 + i, so C30, the last at i = 16, is on row 20; labels are seven cells
  // wide, which puts the numbers at column 22.
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(TextAt(4 + i, 15, 7), labels[i]) << labels[i];
    EXPECT_EQ(TextAt(4 + i, 22, static_cast<int>(std::strlen(values[i]))), values[i]) << labels[i];
  }
  EXPECT_EQ(TextAt(21, 15, 16), " X   = Main Menu");
  EXPECT_EQ(TextAt(8, 40, 21), " Variable to change: ");
  EXPECT_EQ(AttrAt(1, 29), 11);
  EXPECT_EQ(AttrAt(20, 15), 15);
  // The 21-cell prompt begins at column 40 and so leaves the cursor at 61.
  EXPECT_EQ(host.cursor(), (CursorState{8, 61, true}));
}

TEST_F(ColourDefinitionTest, ANewCodeShowsInTheListAtOnce) {
  Answer({"c30", "14"});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(state.Colours.C30, 14);
  EXPECT_EQ(TextAt(20, 15, 13), " C30 =  14   ");
  // The answers are blanked and asked again.
  EXPECT_EQ(TextAt(8, 40, 23), " Variable to change:   ");
  // Row 9 held the code just typed; the footer's blanks clear both answer rows before the name is
  // asked again.
  EXPECT_EQ(TextAt(9, 40, 31), std::string(31, ' '));
}

// One name and code typed at the prompts, with the slot to look at afterwards. For a refused code,
// want is the value the slot started with.
struct CodeCase {
  const char* name;
  const char* slot_name;
  const char* code;
  float ColourTable::*slot;
  float want;
};

// GoogleTest finds this by overload and prints the case's name in a failure instead of the
// struct's bytes.
void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourCodeTest : public ConfigurationTest, public ::testing::WithParamInterface<CodeCase> {};

// Each case gets a fresh fixture, so a refused code is compared with an untouched starting value.
TEST_P(ColourCodeTest, StoresOnlyCodesItsSlotCanBeDrawnWith) {
  const CodeCase& c = GetParam();
  Answer({c.slot_name, c.code});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(state.Colours.*c.slot, c.want);
  // Stored or not, the screen goes on with both prompts.
  EXPECT_EQ(TextAt(8, 40, 21), " Variable to change: ");
  EXPECT_EQ(TextAt(2, 29, 22), "   Color Definition   ");
}

// The limits are tested on the rounded code but the code is stored as typed: 15.5 rounds to the
// even 16 and is refused, 14.5 rounds to 14 and stays 14.5, and -.5 rounds to a zero that passes
// as not below 0. "C01" fails because its "01" is compared as text with "1".
INSTANTIATE_TEST_SUITE_P(
    Codes, ColourCodeTest,
    ::testing::Values(CodeCase{"C30_14", "c30", "14", &ColourTable::C30, 14},
                      CodeCase{"C15_31_blinking", "C15", "31", &ColourTable::C15, 31},
                      CodeCase{"C15_32_refused", "C15", "32", &ColourTable::C15, 15},
                      CodeCase{"C0_15", "C0", "15", &ColourTable::C0, 15},
                      CodeCase{"C0_16_refused", "C0", "16", &ColourTable::C0, 0},
                      CodeCase{"C1_15_5_rounds_to_16_refused", "c1", "15.5", &ColourTable::C1, 1},
                      CodeCase{"C4_14_5_rounds_to_14", "C4", "14.5", &ColourTable::C4, 14.5f},
                      CodeCase{"C5_minus_1_refused", "C5", "-1", &ColourTable::C5, 5},
                      CodeCase{"C6_minus_half_rounds_to_0", "C6", "-.5", &ColourTable::C6, -0.5f},
                      CodeCase{"C8_32_refused", "C8", "32", &ColourTable::C8, 8},
                      // Nothing draws C2, C3 or C7.
                      CodeCase{"C2_31_5_taken", "C2", "31.5", &ColourTable::C2, 31.5f},
                      CodeCase{"C3_minus_40000_taken", "c3", "-40000", &ColourTable::C3, -40000},
                      CodeCase{"C7_1E6_taken", "C7", "1E6", &ColourTable::C7, 1e6f},
                      CodeCase{"C10", "c10", "3", &ColourTable::C10, 3},
                      CodeCase{"leading_zero_names_no_slot", "C01", "9", &ColourTable::C1, 1},
                      CodeCase{"blank_inside_names_no_slot", "C 1", "9", &ColourTable::C1, 1},
                      CodeCase{"blanks_around_are_trimmed", "  c1  ", "9", &ColourTable::C1, 9},
                      CodeCase{"C16_names_no_slot", "C16", "9", &ColourTable::C15, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes far out of range go into the three undrawn slots, and then a round is begun, since a bad
// code would only show its effect once something is drawn.
TEST_F(ColourDefinitionTest, CodesInSlotsNothingDrawsLetTheGameGoOn) {
  Answer({"C2", "99", "C3", "-7", "C7", "1E6", "X", "0"});
  host.Type({"B"});
  host.StopWhenScriptDone(3000000);  // the two-second rest, then the round
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(state.Colours.C7, 1e6f);
  EXPECT_EQ(RowText(1), "██" + Repeat("▀", 76) + "██") << "the playfield is drawn";
  EXPECT_EQ(TextAt(20, 15, 9), " ╓┼▄█▄┼╖ ");
}

TEST_F(ColourDefinitionTest, XStillAsksForTheCode) {
  Answer({"X"});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(TextAt(9, 40, 17), " New Color Code: ");
}

TEST_F(ColourDefinitionTest, XThenACodeGoesBackToTheMenuInTheNewColours) {
  Answer({"C11", "12", "x", "3"});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(TextAt(10, 29, 22), " System Configuration ");
  // The menu draws its title in C11 on C0, here 0 * 16 + 12.
  EXPECT_EQ(AttrAt(10, 29), 12);
  EXPECT_EQ(state.Colours.C3, 3.0f);  // the discarded code changed nothing
}

// The title is drawn once, before the loop, and keeps 0 * 16 + 11, while the list and footer are
// printed again after each pair of answers, ending at 1 * 16 + 14.
TEST_F(ColourDefinitionTest, TheListIsRepaintedInItsNewColoursButNotTheTitle) {
  Answer({"C15", "14", "C0", "1"});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(AttrAt(4, 15), 16 + 14);
  EXPECT_EQ(AttrAt(21, 15), 16 + 14);
  EXPECT_EQ(AttrAt(1, 29), 11);
}

// " .03125   " fills columns 22 to 31. The later " 1   " covers only 22 to 26, so the old "25" is
// left at 27 and 28.
TEST_F(ColourDefinitionTest, AMuchShorterCodeLeavesTheOldTail) {
  Answer({"C30", ".03125", "C30", "1"});
  RunFrom(Screen::kColorDefinition);
  EXPECT_EQ(TextAt(20, 22, 10), " 1   25   ");
}

}  // namespace
}  // namespace gormelax
