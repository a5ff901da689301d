// Records the golden games that the recording tests replay: whole games on the headless host,
// their keys scripted or played by a simple gunner that reads the round's state, each written
// with the --check summary it must end on. `make golden` runs it into
// src/host/recording/golden/.
#include <cstdio>
#include <functional>
#include <string>

#include "console/console.h"
#include "frontend/game.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/recording/playback.h"
#include "host/recording/recording_host.h"

namespace gormelax {
namespace {

constexpr std::int64_t kSecondUs = 1000000;

// Aims under the slug and fires, clear of the bar; now and then raises the shield and
// flashes it down again. Types one key at a time, when the last one has been read.
class Gunner {
 public:
  Gunner(HeadlessHost& host, const GameState& state) : host_(host), state_(state) {}

  void OnPresent() {
    if (!host_.ScriptDone() || host_.NowUs() < next_us_) return;
    next_us_ = host_.NowUs() + 19000;
    const std::string key = NextKey();
    if (!key.empty()) host_.TypeAt(host_.NowUs(), key);
  }

 private:
  bool Blocked(float column) const {
    return state_.BlockadeOn == 1 && state_.BlockadeColumn <= column &&
           column <= state_.BlockadeColumn + state_.BlockadeWidth;
  }

  std::string NextKey() {
    if (quitting_ == 1) return ++quitting_, "1";
    if (quitting_ > 1) return "";
    if (state_.Points >= 1000) return ++quitting_, "q";
    // Mid-flight the slug is about to move on: a key now would aim at where it was.
    if (state_.ShotPending == 1) return "";
    ++actions_;
    if (state_.ShieldOn == 1) return actions_ % 40 == 0 ? " " : "";
    if (actions_ % 97 == 0) return "8";
    const float shot = state_.CannonColumn + 4;
    float best = -1;
    for (float x = state_.SlugColumn + 4; x <= state_.SlugColumn + 16; x += 1) {
      if (Blocked(x) || x < 7 || x > 74) continue;
      if (best < 0 || std::abs(x - shot) < std::abs(best - shot)) best = x;
    }
    if (best < 0) return "";
    if (best == shot) return " ";
    return best < shot ? "4" : "6";
  }

  HeadlessHost& host_;
  const GameState& state_;
  std::int64_t next_us_ = 0;
  int actions_ = 0;
  int quitting_ = 0;
};

// Plays one game on a recording headless host and writes NAME.rec and NAME.expected.
bool Record(const std::string& dir, const std::string& name,
            const std::function<void(HeadlessHost&, Game&)>& script) {
  HeadlessHost host;
  host.StopAt(30 * 60 * kSecondUs);  // a game that stops going anywhere
  recording::RecordingHost recorder(host, dir + "/" + name + ".rec", GORMELAX_VERSION);
  Console console(recorder);
  Game game(console);
  script(host, game);
  int status = 0;
  try {
    status = RunProgram(game);
  } catch (const HeadlessStop&) {
    std::fprintf(stderr, "%s: the game did not end\n", name.c_str());
    return false;
  }
  recorder.Finish(status);
  const std::string summary =
      recording::CheckSummary(game.state.Points, game.state.Level, game.state.Lives,
                              recorder.recorded_now_us(), host.grid());
  std::FILE* expected = std::fopen((dir + "/" + name + ".expected").c_str(), "w");
  if (expected == nullptr) return false;
  std::fputs(summary.c_str(), expected);
  std::fclose(expected);
  std::printf("%s:\n%s", name.c_str(), summary.c_str());
  return recorder.error().empty();
}

}  // namespace
}  // namespace gormelax

int main(int argc, char** argv) {
  using namespace gormelax;
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_golden_games DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  // A long round, from the menu's Restart to level 10, through the droppings and the bar,
  // with the shield raised and flashed.
  Gunner* gunner = nullptr;
  ok &= Record(dir, "long_round", [&gunner](HeadlessHost& host, Game& game) {
    host.SetTimeOfDay(9 * 3600 + 17.25);
    host.Type({"c", "x", "2"});
    gunner = new Gunner(host, game.state);
    host.on_present = [&gunner](const Grid&, const CursorState&) { gunner->OnPresent(); };
  });
  delete gunner;
  // A game spent in the configuration screens: more lives, a faster shot, other colours,
  // the slug's droppings from level 1, a short round begun from there and quit.
  ok &= Record(dir, "configuration", [](HeadlessHost& host, Game&) {
    host.Type({"c", "x", "5", "p"});
    host.TypeText("2\r25\r1\r90\rx\r0\r");
    host.Type({"e"});
    host.TypeText("3\r1\rx\r0\r");
    host.Type({"c"});
    host.TypeText("5\r1\rx\r0\r");
    host.Type({"b"});
    for (int i = 0; i < 12; ++i) host.TypeAt((8 + i / 3) * kSecondUs, i % 3 == 2 ? " " : "6");
    host.TypeAt(14 * kSecondUs, "q");
    host.TypeAt(15 * kSecondUs, "1");
  });
  // The break key in a round, and the key that ends the program after its report.
  ok &= Record(dir, "break", [](HeadlessHost& host, Game&) {
    host.Type({"m", "x", "1"});
    host.TypeAt(3 * kSecondUs, "4");
    host.TypeAt(3 * kSecondUs + 40000, " ");
    host.TypeAt(5 * kSecondUs, keys::kBreak);
    host.TypeAt(7 * kSecondUs, "z");
  });
  return ok ? 0 : 1;
}
