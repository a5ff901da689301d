// Settings changed on the configuration screens are what the round begun from the menu has.
#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using ConfiguredRoundTest = ConfigurationTest;

TEST_F(ConfiguredRoundTest, EverySettingChangedIsThereWhenTheRoundBegins) {
  host.Type({"E"});
  Answer({"1", "50", "2", "4", "3", "1", "4", "0", "X", "0"});
  host.Type({"p"});
  Answer({"1", "20", "2", "3", "x", "0"});
  host.Type({"c"});
  Answer({"C9", "12", "X", "0"});
  host.Type({"b"});
  RunFrom(Screen::kSystemConfiguration);
  EXPECT_EQ(TextAt(1, 1, 3), "██▀");
  EXPECT_EQ(state.SlugDroppingPercent, 50);
  EXPECT_EQ(state.DroppingSpeed, 4);
  EXPECT_EQ(state.LevelDroppingsInitiated, 1);
  EXPECT_EQ(state.LevelBlockadeInitiated, 0);
  EXPECT_EQ(state.FiringDelay, 20);
  EXPECT_EQ(state.Lives, 3);
  EXPECT_EQ(AttrAt(20, 19), 12);  // the cannon in the new C9
}

struct CannonCase {
  const char* name;
  std::string letters;
};

TEST_F(ConfiguredRoundTest, TheCannonTypedIsDrawnOnRow20) {
  const CannonCase cases[] = {
      {"seven letters", "ABCDEFG"},
      {"twenty-five letters", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
  };
  for (const CannonCase& c : cases) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = kColourScheme;
    console.SetTextWindow(1, 25);
    host.StopWhenScriptDone(kSettleUs);
    host.Type({"P", "3", keys::kEnter});
    host.TypeText(c.letters);
    host.Type({keys::kEnter, "X", keys::kEnter, "0", keys::kEnter, "B"});
    try {
      game.Run(Screen::kSystemConfiguration);
    } catch (const HeadlessStop&) {
    }
    const std::string cannon = " " + c.letters + " ";
    EXPECT_EQ(host.TextAt(20, 15, static_cast<int>(cannon.size())), cannon) << c.name;
    EXPECT_EQ(host.AttrAt(20, 16), 9) << c.name;
  }
}

}  // namespace
}  // namespace gormelax
