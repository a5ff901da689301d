// Where the game only waits for a key it costs nothing: the host sleeps with no timeout, or,
// where something blinks, wakes only at the blink's phase changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

constexpr std::int64_t kSettleUs = 5'000'000;

struct Case {
  const char* name;
  std::vector<std::string> keys;  // typed ahead, read as fast as the game asks
  // Typed at a virtual time, for the screens reached in a round.
  std::vector<std::pair<std::int64_t, std::string>> later;
  const char* shows;  // on the screen once there
};

// The game from its start, stopped kSettleUs after its last key.
struct GameRun {
  explicit GameRun(const Case& c) {
    game.state.Colours = kColourScheme;
    for (const std::string& key : c.keys) host.Type({key});
    for (const auto& [at_us, key] : c.later) host.TypeAt(at_us, key);
    host.StopWhenScriptDone(kSettleUs);
    try {
      (void)RunProgram(game);
    } catch (const HeadlessStop&) {
    }
  }
  bool Shows(const char* text) const { return host.Snapshot().find(text) != std::string::npos; }

  HeadlessHost host;
  Console console{host};
  Game game{console};
};

// The shield raised, so that nothing in the status line blinks.
const Case kStill[] = {
    {"the monitor-type prompt", {}, {}, "Moniter Type:"},
    {"the game menu", {"c", " "}, {}, "GAME MENU"},
    {"the instructions", {"c", " ", "3"}, {}, "Press [SPACE] when done."},
    {"the quit box", {"c", " ", "1", "8"}, {{1'000'000, "q"}}, "admit"},
    {"the pause box", {"c", " ", "1", "8"}, {{1'000'000, "p"}}, "paused"},
    {"the system configuration menu", {"c", " ", "5"}, {}, "System Configuration"},
    {"enemy statistics, its line input", {"c", " ", "5", "e"}, {}, "Variable To Alter:"},
    {"enemy statistics, the value", {"c", " ", "5", "e", "1", "\r"}, {}, "To:"},
    {"personal statistics, its line input", {"c", " ", "5", "p"}, {}, "Choice:"},
    {"colors, its line input", {"c", " ", "5", "c"}, {}, "Variable to change:"},
    {"the break's report", {"c", " ", keys::kBreak}, {}, "Hit any key"},
};

TEST(WaitingForKeys, ScreensThatWaitForAKeySleepWithNoTimeout) {
  for (const Case& c : kStill) {
    GameRun run(c);
    HeadlessHost& host = run.host;
    EXPECT_TRUE(run.Shows(c.shows)) << c.name << "\n" << host.Snapshot();
    const HeadlessHost::KeyWait& wait = host.last_key_wait();
    EXPECT_TRUE(wait.run_ended) << c.name << ": the run ended while it waited for a key";
    EXPECT_TRUE(wait.woken_us.empty()) << c.name << ": woken " << wait.woken_us.size() << " times";
    EXPECT_LE(host.polls_since_key(), 2) << c.name << ": polls after the last key";
    EXPECT_EQ(host.timed_waits_since_key(), 0) << c.name;
  }
}

// The title's frame blinks while its music plays; the round's "SHIELD OFF" blinks under the
// boxes.
const Case kBlinking[] = {
    {"the title", {"c"}, {}, "Press Any Key To Begin"},
    {"the pause box, shield off", {"c", " ", "1"}, {{1'000'000, "p"}}, "paused"},
    {"the quit box, shield off", {"c", " ", "1"}, {{1'000'000, "q"}}, "admit"},
};

TEST(WaitingForKeys, BlinkingScreensWakeOnlyAtThePhaseChanges) {
  for (const Case& c : kBlinking) {
    GameRun run(c);
    HeadlessHost& host = run.host;
    EXPECT_TRUE(run.Shows(c.shows)) << c.name << "\n" << host.Snapshot();
    const HeadlessHost::KeyWait& wait = host.last_key_wait();
    EXPECT_TRUE(wait.run_ended) << c.name;
    // Every phase change from the wait's start to the end of the run, and nothing else.
    std::vector<std::int64_t> want;
    for (std::int64_t t = (wait.from_us / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs;
         t <= host.NowUs(); t += kBlinkHalfPeriodUs) {
      want.push_back(t);
    }
    EXPECT_GE(want.size(), 9u) << c.name;
    EXPECT_EQ(wait.woken_us, want) << c.name;
    EXPECT_LE(host.polls_since_key(), 2) << c.name;
    EXPECT_EQ(host.timed_waits_since_key(), 0) << c.name;
  }
}

}  // namespace
}  // namespace gormelax
