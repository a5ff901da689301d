// The fixture of the round's tests: whole rounds on the headless host with a frozen clock,
// so that every random draw is known before the round starts.
#pragma once

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/pace.h"
#include "testing/game_test.h"

namespace gormelax {

// Random results drawn one after another.
using Draws = std::vector<float>;

class RoundTest : public GameTest {
 protected:
  // A time of day (whole hundredths, as the clock reads) at which `draws` draws made right
  // after a reseed satisfy `wanted`, searched with the console's own generator. The seed's
  // low bits are those of a fresh console, as at the first random decision of a test.
  static double ClockWhere(int draws, const std::function<bool(const Draws&)>& wanted) {
    for (long hundredths = 3000000; hundredths < 8640000; ++hundredths) {
      const double seconds = hundredths / 100.0;
      if (wanted(DrawsAt(seconds, draws))) return seconds;
    }
    ADD_FAILURE() << "no time of day gives the wanted draws";
    return 0;
  }

  // The first `count` draws after reseeding a fresh console from the clock at `seconds`.
  static Draws DrawsAt(double seconds, int count) {
    HeadlessHost scratch_host;
    scratch_host.SetTimeOfDay(seconds, true);
    Console scratch(scratch_host);
    scratch.Reseed(scratch.Clock());
    Draws out;
    for (int i = 0; i < count; ++i) out.push_back(scratch.Random());
    return out;
  }

  // A clock at which the round's first slug starts heading right (from column 4) or left
  // (from column 57).
  static double ClockForFirstSlug(float heading) {
    return ClockWhere(
        1, [heading](const Draws& d) { return (IntegerPart(d[0] * 100) <= 50) == (heading == 1); });
  }

  // Plays a round from its start until the virtual clock reaches `stop_us`.
  void PlayRoundUntil(std::int64_t stop_us) {
    host.StopAt(stop_us);
    RunFrom(Screen::kRound);
  }

  // When a beat of a cycle starts, in a round where nothing has run long.
  static std::int64_t BeatAt(int cycle, int beat) { return cycle * kCycleUs + beat * kBeatUs; }

  // A busy delay of `counts` on the virtual clock.
  static std::int64_t CountsUs(float counts) {
    return static_cast<std::int64_t>(counts) * kBusyDelayCountUs;
  }

  // Rows 5 to 9 between the side borders, where the slug and a dropping's first row stand.
  bool SlugRowsBlank() const {
    for (int row = 5; row <= 9; ++row) {
      if (TextAt(row, 3, 76) != std::string(76, ' ')) return false;
    }
    return true;
  }

};

// A table of cases run as one parameterised test: each row is a fresh round, named after the
// row's `name` so that a failure names its row.
template <typename Case>
class RoundTable : public RoundTest, public ::testing::WithParamInterface<Case> {};

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string out;
    for (const char ch : std::string(info.param.name)) {
      out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return out;
  }
};

}  // namespace gormelax
