// A whole playback: the recording checked through once, then played on a host, and the ways
// it can end made one answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/recording/replay_host.h"

namespace gormelax::recording {

struct PlaybackResult {
  enum class End {
    kPlayedToItsEnd,  // every event played, and the game ended where the recording does
    kStopped,         // the player broke off
    kFault,           // a recording this game cannot play: `message` says why
  };
  End end = End::kFault;
  std::string message;
  std::string recorded_by;  // the game's version that made it
  std::int64_t virtual_us = 0;
  std::int64_t events = 0;
  bool cut_short = false;  // its last line was cut off, or it stops before the game's end
};

// What --check prints: the game's score, level and lives, the recorded clock at the end and
// a digest of the last picture, one "name value" a line.
std::string CheckSummary(float score, float level, float lives, std::int64_t time_us,
                         const Grid& screen);

// `run_game` runs the whole program on the host it is given and returns its exit status.
PlaybackResult PlayRecording(const std::string& path, Host& presenter, ReplayOptions options,
                             const std::function<int(Host&)>& run_game);

}  // namespace gormelax::recording
