// Recordings made on the headless host and played back on it, in the terminal and in the
// window: the golden games end where they were recorded to end, a key storm replays as it
// was played, and damaged recordings are refused with one clear line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "frontend/game.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/recording/playback.h"
#include "host/recording/recording_host.h"

namespace gormelax::recording {
namespace {

constexpr std::int64_t kSecondUs = 1000000;

std::string Golden(const std::string& name) {
  return std::string(GORMELAX_SOURCE_DIR) + "/src/host/recording/golden/" + name;
}

// A file that cannot be opened reads as an empty string, so a missing golden file shows up as a
// failed comparison, not as an exception.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps test programs that run side by side off each other's files.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "gormelax-" + std::to_string(::getpid()) + "-" + name;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Where a playback on some host ended: what --check prints, from the game's state and the
// picture the host showed last.
struct Ending {
  PlaybackResult result;
  std::string summary;
};

// Plays the recording with a fresh game and sums up how it ended. The caller passes `shown` to
// fetch the last picture from its presenter, so nothing here depends on the kind of host.
Ending Replay(const std::string& path, Host& presenter, const Grid& (*shown)(Host&),
              ReplayOptions options = {.paced = false}) {
  GameState end;
  Ending ending;
  ending.result = PlayRecording(path, presenter, options, [&end](Host& host) {
    Console console(host);
    Game game(console);
    try {
      const int status = RunProgram(game);
      end = game.state;
      return status;
    } catch (...) {
      // The Game lives only inside this callback, so its state is copied out on this path too;
      // otherwise a playback that ends in an exception would be summed up from an untouched
      // GameState.
      end = game.state;
      throw;
    }
  });
  ending.summary =
      CheckSummary(end.Points, end.Level, end.Lives, ending.result.virtual_us, shown(presenter));
  return ending;
}

// The cast is unchecked: pass this only together with a HeadlessHost as the presenter.
const Grid& HeadlessGrid(Host& host) {
  return static_cast<HeadlessHost&>(host).grid();
}

Ending ReplayHeadless(const std::string& path) {
  HeadlessHost host;
  return Replay(path, host, HeadlessGrid);
}

// A game played on a recording headless host, and what --check would print for it.
std::string RecordOn(HeadlessHost& host, const std::string& path) {
  // The console talks to the recorder, which talks to the host. When this function returns, the
  // recorder's destructor writes the last empty polls and closes the file, so callers read the
  // file only after that.
  RecordingHost recorder(host, path, "test");
  Console console(recorder);
  Game game(console);
  try {
    recorder.Finish(RunProgram(game));
  } catch (const HeadlessStop&) {
    // Stopped as a killed game stops: the recording ends at its last event.
  }
  // The time is the last one recorded, not the host's clock: after a stop the host may be past the
  // last event, and a playback can reach no further than the file does.
  return CheckSummary(game.state.Points, game.state.Level, game.state.Lives,
                      recorder.recorded_now_us(), host.grid());
}

TEST(GoldenGames, EachPlaysToItsEndOnTheScreenItWasRecordedWith) {
  for (const char* name : {"long_round", "configuration", "break"}) {
    const Ending ending = ReplayHeadless(Golden(std::string(name) + ".rec"));
    EXPECT_EQ(ending.result.end, PlaybackResult::End::kPlayedToItsEnd)
        << name << ": " << ending.result.message;
    EXPECT_FALSE(ending.result.cut_short) << name;
    EXPECT_EQ(ending.summary, ReadAll(Golden(std::string(name) + ".expected"))) << name;
  }
}

TEST(GoldenGames, TheLongRoundReachesLevelTenThroughTheDroppingsWithTheShield) {
  HeadlessHost host;
  // The flags stick once set, since each sight need show in just one of the pictures presented
  // along the way, not in the last.
  bool shield = false, falling = false, bar = false;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    shield = shield || TextOf(grid, 22, 55, 12) == "▌SHIELD ON ▐";
    bar = bar || TextOf(grid, 22, 70, 3) == "▌B▐";
    // Rows and columns count from 1 but the grid's indexes from 0, so this looks at grid[10] to
    // grid[18], indexes 2 to 77.
    for (int row = 11; row <= 19; ++row) {
      for (int column = 3; column <= 78; ++column) {
        falling = falling || grid[row - 1][column - 1].character == 0xDF;  // ▀
      }
    }
  };
  const Ending ending = Replay(Golden("long_round.rec"), host, HeadlessGrid);
  // The line feed belongs to the search: without it, level 100 would match as well.
  EXPECT_NE(ending.summary.find("level 10\n"), std::string::npos) << ending.summary;
  EXPECT_TRUE(shield);
  EXPECT_TRUE(falling) << "a dropping falls";
  EXPECT_TRUE(bar);
}

TEST(Recording, AKeyStormThatFillsTheBufferReplaysAsItWasPlayed) {
  HeadlessHost host;
  host.Type({"c", "x", "2"});
  // Forty keys at one instant: fifteen fit, the rest are lost, as a held key's are.
  for (int i = 0; i < 40; ++i) host.TypeAt(3 * kSecondUs, i % 4 == 3 ? " " : "6");
  host.TypeAt(9 * kSecondUs, "q");
  host.TypeAt(9 * kSecondUs, "1");
  const std::string path = TempPath("storm.rec");
  const std::string recorded = RecordOn(host, path);
  const std::string text = ReadAll(path);
  // The first four keys, i from 0 to 3, are 6 6 6 and a space, and the time is 3 s in
  // microseconds. A space key is written as \x20, since a bare space separates keys.
  const std::size_t storm = text.find("\nk 3000000 6 6 6 \\x20");
  ASSERT_NE(storm, std::string::npos) << "the storm's keys in one poll";
  const std::string line = text.substr(storm + 1, text.find('\n', storm + 1) - storm - 1);
  // One space after the k, one after the time and 14 between 15 keys make 16; the space keys are
  // escaped and add none.
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2 + 14) << line << ": fifteen keys";
  const Ending replayed = ReplayHeadless(path);
  EXPECT_EQ(replayed.result.end, PlaybackResult::End::kPlayedToItsEnd) << replayed.result.message;
  EXPECT_EQ(replayed.summary, recorded);
  std::remove(path.c_str());
}

TEST(Recording, AGameKilledMidRoundLeavesARecordingThatPlaysUpToItsLastEvent) {
  HeadlessHost host;
  host.Type({"c", "x", "2", "6", "6", " "});
  host.StopAt(6 * kSecondUs + 123);
  const std::string path = TempPath("killed.rec");
  const std::string recorded = RecordOn(host, path);
  // And the line it was writing when it died, half written.
  std::ofstream(path, std::ios::app) << "c 60001";
  // c 60001 would parse as a clock reading; what keeps it out is the missing line feed, for which
  // the reader drops it and sets cut_short.
  const Ending replayed = ReplayHeadless(path);
  EXPECT_EQ(replayed.result.end, PlaybackResult::End::kPlayedToItsEnd) << replayed.result.message;
  EXPECT_TRUE(replayed.result.cut_short);
  EXPECT_EQ(replayed.summary, recorded);
  std::remove(path.c_str());
}

// A host that held the game for two seconds at 1 s, its clock stopped meanwhile.
class HoldingHost : public HeadlessHost {
 public:
  // A running total, as RecordingHost expects: 0 before 1 s and a steady 2000000 after, so the
  // difference is noted a single time.
  std::int64_t HeldUs() override { return NowUs() >= kSecondUs ? 2 * kSecondUs : 0; }
};

TEST(Recording, TheHostsHoldsAreNotedAndPlayedOver) {
  HoldingHost host;
  host.Type({"c", "x"});
  host.TypeAt(3 * kSecondUs, "4");
  const std::string path = TempPath("held.rec");
  const std::string recorded = RecordOn(host, path);
  const std::string text = ReadAll(path);
  const std::size_t hold = text.find("\nh ");
  ASSERT_NE(hold, std::string::npos);
  // The menu waits for its key without a poll in between: the hold is noted when that wait
  // ends, at the key of 3 s.
  EXPECT_EQ(text.substr(hold + 1, text.find('\n', hold + 1) - hold - 1), "h 3000000 2000000");
  // Once the hold is noted, held_us_ equals the host's total, and later readings and polls find
  // nothing new to write.
  EXPECT_EQ(text.find("\nh ", hold + 1), std::string::npos) << "once";
  const Ending replayed = ReplayHeadless(path);
  EXPECT_EQ(replayed.result.end, PlaybackResult::End::kPlayedToItsEnd) << replayed.result.message;
  EXPECT_EQ(replayed.summary, recorded);
  std::remove(path.c_str());
}

// A host that ends the program of its own at 4 s, as a window does when it is closed.
class ClosingHost : public HeadlessHost {
 public:
  void PollKeys(KeyBuffer& keys) override {
    // At or after, not exactly: a poll need not fall on 4 s. The throw passes through the
    // recorder's Ending, which writes the q line and throws it on.
    if (NowUs() >= 4 * kSecondUs) throw ProgramEnd(0);
    HeadlessHost::PollKeys(keys);
  }
};

TEST(Recording, TheHostsOwnEndOfTheProgramIsPlayedWhereItCame) {
  ClosingHost host;
  host.Type({"c", "x", "2", "6"});
  const std::string path = TempPath("closed.rec");
  const std::string recorded = RecordOn(host, path);
  const std::string text = ReadAll(path);
  // The q line with its line feed is four bytes: nothing comes after it, not even an x line from
  // Finish.
  EXPECT_EQ(text.substr(text.size() - 4), "q 0\n") << "the last event";
  const Ending replayed = ReplayHeadless(path);
  EXPECT_EQ(replayed.result.end, PlaybackResult::End::kPlayedToItsEnd) << replayed.result.message;
  EXPECT_FALSE(replayed.result.cut_short);
  EXPECT_EQ(replayed.summary, recorded);
  std::remove(path.c_str());
}

TEST(RecordingFormat, KeysAndEventsReadBackAsWritten) {
  // The list takes in the printable characters that are escaped all the same (space, backslash and
  // bar), next to control bytes and one above 0x7f.
  for (const std::string& key :
       {std::string("a"), std::string(" "), std::string("\\"), std::string("|"), std::string("\r"),
        std::string("\x1b"), std::string("\xe1"), keys::Extended(72), keys::Extended(0)}) {
    EXPECT_EQ(DecodeKey(EncodeKey(key)), key) << EncodeKey(key);
  }
  Grid before{}, after{};
  after[2][0] = {'A', 0x1e};
  after[2][1] = {0xdb, 0x07};
  after[24][79] = {'z', 0x8f};
  Event ran;
  ran.kind = EventKind::kCommand;
  ran.status = CommandStatus::kCannotStart;
  ran.cursor = {25, 80, true};
  ran.keys = {"x", keys::kUp};
  ran.cells = ChangedCells(before, after);
  // The first two cells are neighbours in row 3 and make one run; the one at row 25, column 80
  // makes the other.
  ASSERT_EQ(ran.cells.size(), 2u);
  const EventOrError back = ParseEvent(EventLine(ran));
  ASSERT_EQ(back.error, "") << EventLine(ran);
  // Event has no comparison of its own, so the lines are compared. The cells and the cursor are
  // then checked directly, since a value lost in writing would be missing from both lines alike.
  EXPECT_EQ(EventLine(back.event), EventLine(ran));
  EXPECT_EQ(back.event.cells, ran.cells);
  EXPECT_EQ(back.event.cursor, ran.cursor);
}

// --check, as a player runs it: its status and what it says.
struct CheckRun {
  int status;
  std::string output;
};

// Runs the built program through a shell, with its errors folded into the output, so that a
// message is found whichever stream it went to.
CheckRun Check(const std::string& arguments) {
  const std::string command = std::string(GORMELAX_BINARY_DIR) + "/gormelax " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A run ended by a signal gives -1 here, or 128 and more if the shell reports it. The tests
  // expect 0, 1 or 2, so a crash fails them either way.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string&)> damage;  // of the break game's recording
  int status;
  std::string says;
};

// Replaces the first match only. When `from` is not in the text, find gives npos and replace
// throws std::out_of_range, so a golden recording that has changed fails the test instead of
// passing undamaged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(DamagedRecordings, AreRefusedWithOneClearLineAndNeverCrash) {
  const std::vector<Damage> table = {
      {"played to its end", [](const std::string& t) { return t; }, 0, "score 0\nlevel 0\n"},
      {"truncated mid-line",
       [](const std::string& t) { return t.substr(0, t.find("\nc +1000\n") + 4); }, 0,
       "note: the recording stops before the game's end"},
      {"another game's version",
       [](const std::string& t) {
         return "GORMELAX recording 1 gormelax 0.9" + t.substr(t.find('\n'));
       },
       0, "note: recorded by gormelax 0.9, played by "},
      {"a wrong version",
       [](const std::string& t) { return Replaced(t, "recording 1 ", "recording 7 "); }, 1,
       "unknown recording format version 7 (this game reads version 1)"},
      {"a stray event",
       [](const std::string& t) { return Replaced(t, "\nc +1000\n", "\nc +1000\np 1\n"); }, 1,
       "recording diverges at event 5, t=0.001000: the game reads the clock where the recording "
       "has a key poll"},
      {"a stray key after the end", [](const std::string& t) { return t + "k 7000001 a\n"; }, 1,
       "the recording goes on after its end with a key poll"},
      {"the clock going back",
       [](const std::string& t) { return Replaced(t, "\nc +1000\n", "\nc +1000\nc 5\n"); }, 1,
       "recording diverges at event 5, t=0.001000: the recorded clock goes back"},
      {"a number too large",
       [](const std::string& t) {
         // Twenty nines are more than 64 bits can hold, so this is refused as it is parsed.
         return Replaced(t, "\nc +1000\n", "\nc 99999999999999999999\n");
       },
       1, "line 5: a clock reading that is not one time"},
      {"a relative reading past any clock",
       [](const std::string& t) {
         return Replaced(t, "\nc +1000\n", "\nc 1125899906842000\nc +1000\n");
       },
       1, "line 6: a clock reading past any clock"},
      {"a relative reading that is no number",
       [](const std::string& t) { return Replaced(t, "\nc +1000\n", "\nc +1e3\n"); }, 1,
       "line 5: a clock reading that is not one time"},
      {"a key that is no key",
       [](const std::string& t) { return Replaced(t, "k 0 m x 1", "k 0 m \\x00 1"); }, 1,
       "line 2: a key poll with a key that is no key"},
      {"a binary file",
       [](const std::string&) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 7 % 256);
         return bytes;
       },
       1, "line 1: a byte that is not text (0x00): this is no recording"},
      {"binary after the header",
       [](const std::string& t) {
         // The length 7 is given because the text holds a zero byte, at which a plain C string
         // would end.
         return Replaced(t, "\nc +1000\n", std::string("\nc 1\0\x9b\n", 7));
       },
       1, "line 5: a byte that is not text (0x00): this is no recording"},
      {"100 MB of one line",
       [](const std::string& t) {
         // The reader gives up after 65536 bytes, so it does not take in all 104857600.
         return t.substr(0, t.find('\n') + 1) + std::string(100 << 20, 'c');
       },
       1, "line 2: longer than 65536 bytes: this is no recording"},
      {"an empty file", [](const std::string&) { return std::string(); }, 1,
       "not a GORMELAX recording (it is empty)"},
      {"cut inside its header", [](const std::string&) { return std::string("GORMELAX rec"); }, 1,
       "not a GORMELAX recording (it ends inside its header)"},
  };
  const std::string good = ReadAll(Golden("break.rec"));
  const std::string path = TempPath("damaged.rec");
  for (const Damage& d : table) {
    WriteFile(path, d.damage(good));
    const CheckRun run = Check("--replay " + path + " --check");
    EXPECT_EQ(run.status, d.status) << d.name << ": " << run.output;
    EXPECT_NE(run.output.find(d.says), std::string::npos) << d.name << ": " << run.output;
    // The bound holds for a summary with its note as well as for a refusal, and catches a flood of
    // messages.
    EXPECT_LE(std::count(run.output.begin(), run.output.end(), '\n'), 7) << d.name;
  }
  std::remove(path.c_str());
  const CheckRun missing = Check("--replay /nonexistent/no.rec --check");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("cannot read /nonexistent/no.rec: No such file or directory"),
            std::string::npos)
      << missing.output;
  for (const char* wrong : {"--check", "--replay-speed 0 --replay x.rec", "--replay-speed -1",
                            "--replay-speed fast", "--replay", "--record a.rec --replay b.rec"}) {
    // Status 2 is for a command line that is refused, apart from 1 for a recording that is.
    EXPECT_EQ(Check(wrong).status, 2) << wrong;
  }
}

}  // namespace
}  // namespace gormelax::recording
