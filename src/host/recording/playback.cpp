/*
 * Plays a recording in two passes, CountEvents first and then a reader that feeds the ReplayHost
 * the game runs on, and turns the recording's own exceptions into a PlaybackResult. Any other
 * exception goes on to the caller. CheckSummary is independent of this and formats whatever final
 * state it is handed.
 */
#include "host/recording/playback.h"

#include <cstdio>

namespace gormelax::recording {
namespace {

// Nine significant digits tell any two different floats apart.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string CheckSummary(float score, float level, float lives, std::int64_t time_us,
                         const Grid& screen) {
  return "score " + Number(score) + "\nlevel " + Number(level) + "\nlives " + Number(lives) +
         "\ntime " + Seconds(time_us) + "\nscreen " + ScreenDigest(screen) + "\n";
}

PlaybackResult PlayRecording(const std::string& path, Host& presenter, ReplayOptions options,
                             const std::function<int(Host&)>& run_game) {
  PlaybackResult result;
  try {
    // Bad input is refused before anything is shown.
    result.events = CountEvents(path);
    RecordingReader reader(path);
    result.recorded_by = reader.header().game_version;
    ReplayHost replay(presenter, reader, options);
    try {
      const int status = run_game(replay);
      replay.Finish(status);
      result.end = PlaybackResult::End::kPlayedToItsEnd;
    } catch (const RecordingEnded&) {
      result.end = PlaybackResult::End::kPlayedToItsEnd;
      result.cut_short = true;
    } catch (const PlaybackStopped&) {
      result.end = PlaybackResult::End::kStopped;
    }
    // Reached after a normal end, an early end or a stop; a RecordingFault jumps past it and
    // leaves virtual_us at 0.
    result.virtual_us = replay.virtual_now_us();
    result.cut_short = result.cut_short || reader.cut_short();
  } catch (const RecordingFault& fault) {
    result.end = PlaybackResult::End::kFault;
    result.message = fault.what();
  }
  return result;
}

}  // namespace gormelax::recording
