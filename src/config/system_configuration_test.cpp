/*
 * Checks the configuration menu: its drawing, the keys that leave it and the keys it ignores. Keys
 * are scripted on the host, the run starts at the menu, and the grid is read wherever control has
 * arrived when the host stops. Since the menu polls for keys and asks no question, no answers are
 * needed here. Beginning a round is also timed, through the notes the host records and the moment
 * the playfield first appears.
 */
#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using SystemConfigurationTest = ConfigurationTest;

TEST_F(SystemConfigurationTest, DrawsTheMenuOnTheBackgroundColour) {
  state.Colours.C0 = 1;
  RunFrom(Screen::kSystemConfiguration);
  EXPECT_EQ(TextAt(10, 29, 22), " System Configuration ");
  EXPECT_EQ(TextAt(12, 30, 20), " [E]nemy Statistics ");
  EXPECT_EQ(TextAt(13, 30, 23), " [P]ersonal Statistics ");
  EXPECT_EQ(TextAt(14, 30, 10), " [C]olors ");
  EXPECT_EQ(TextAt(15, 30, 14), " [B]egin Game ");
  EXPECT_EQ(AttrAt(1, 1), 16 + 11);  // cleared in C11 on C0
  EXPECT_EQ(AttrAt(10, 29), 16 + 11);
  // Column 43 is the last cell of the 14-cell "Begin" item, so its closing blank is coloured too.
  EXPECT_EQ(AttrAt(15, 43), 16 + 15);
  EXPECT_EQ(RowText(11), std::string(80, ' '));
  // The menu only polls the keyboard, unlike the settings screens, whose prompts show a cursor.
  EXPECT_FALSE(host.cursor().visible);
}

// A key and a piece of text that identifies the screen it leads to.
struct MenuKeyCase {
  const char* name;
  const char* key;
  int row, column;
  const char* text;  // what the screen it opens shows there
};

void PrintTo(const MenuKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuKeyTest : public ConfigurationTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, OpensItsScreen) {
  host.Type({GetParam().key});
  RunFrom(Screen::kSystemConfiguration);
  // The length is taken after conversion to one byte per cell: "██▀▀" is twelve bytes in UTF-8 but
  // four cells.
  EXPECT_EQ(TextAt(GetParam().row, GetParam().column, Cp437(GetParam().text).size()),
            GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         ::testing::Values(MenuKeyCase{"E", "E", 2, 29, "   Enemy Statistics   "},
                                           MenuKeyCase{"e", "e", 2, 29, "   Enemy Statistics   "},
                                           MenuKeyCase{"P", "P", 2, 29, "    Personal Stats    "},
                                           MenuKeyCase{"p", "p", 2, 29, "    Personal Stats    "},
                                           MenuKeyCase{"C", "C", 2, 29, "   Color Definition   "},
                                           MenuKeyCase{"c", "c", 2, 29, "   Color Definition   "},
                                           MenuKeyCase{"B", "B", 1, 1, "██▀▀"},
                                           MenuKeyCase{"b", "b", 1, 1, "██▀▀"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique; this gives E_upper and e_lower.
                           return std::string(info.param.name) +
                                  (info.param.name[0] >= 'a' ? "_lower" : "_upper");
                         });

// Ignored keys leave no sound and no trace: LastKey is overwritten at every poll and ends empty
// once the script runs out.
TEST_F(SystemConfigurationTest, OtherKeysAreIgnoredSilently) {
  host.Type({"x", "1", "5", " ", keys::kEnter, keys::kF1});
  RunFrom(Screen::kSystemConfiguration);
  EXPECT_EQ(TextAt(10, 29, 22), " System Configuration ");
  EXPECT_TRUE(host.notes().empty());
  EXPECT_EQ(state.LastKey, "");
}

// The state is given values of its own before the menu runs, so finding them afterwards shows that
// beginning a round from here resets none of them. The cannon is drawn from its column, 40.
TEST_F(SystemConfigurationTest, BeginRestsTwoSilentSecondsThenPlaysAsConfigured) {
  state.Points = 120;
  state.Lives = 3;
  state.Level = 1;
  state.CannonColumn = 40;
  std::int64_t drawn_at = -1;
  // Only the first frame with the playfield's corner is timed.
  host.on_present = [&](const Grid& grid, const CursorState&) {
    if (drawn_at < 0 && grid[0][0].character == 219) drawn_at = host.NowUs();
  };
  host.Type({"B"});
  RunFrom(Screen::kSystemConfiguration);
  ASSERT_EQ(host.notes().size(), 1u);
  // A rest is recorded as a note of frequency 0.
  EXPECT_EQ(host.notes()[0].frequency_hz, 0);
  EXPECT_EQ(host.notes()[0].length_us, 2000000);
  // The playfield may show up to 4,000 microseconds before the rest has run out, but no earlier.
  EXPECT_GE(drawn_at, host.notes()[0].start_us + 2000000 - 4000);
  EXPECT_EQ(TextAt(20, 40, 9), " ╓┼▄█▄┼╖ ");
  EXPECT_EQ(state.Points, 120);
  EXPECT_EQ(state.Lives, 3);
  EXPECT_EQ(state.Level, 1);
  EXPECT_EQ(state.LastKey, "");  // polled again by the round
}

}  // namespace
}  // namespace gormelax
