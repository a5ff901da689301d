// A four-channel ProTracker module ("M.K.") as data, and the bytes of its file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gormelax::music {

inline constexpr int kChannels = 4;
inline constexpr int kRowsPerPattern = 64;
inline constexpr int kLowestNote = 0;    // C-1
inline constexpr int kHighestNote = 35;  // B-3

struct Sample {
  std::string name;               // at most 22 characters
  std::vector<std::int8_t> data;  // an even number of bytes, at most 128 KiB
  int finetune = 0;               // -8 to 7, eighths of a semitone
  int volume = 64;                // 0 to 64
  std::size_t loop_start = 0;     // in bytes, even
  std::size_t loop_length = 0;    // in bytes, even; 0 plays once
};

// One cell of a pattern. Period 0 and sample 0 leave the channel's note and sample as they are.
struct Event {
  int period = 0;
  int sample = 0;  // 1 to 31
  int effect = 0;  // 0 to 15
  int param = 0;   // 0 to 255
  friend bool operator==(const Event&, const Event&) = default;
};

using Row = std::array<Event, kChannels>;
using Pattern = std::array<Row, kRowsPerPattern>;

struct Module {
  std::string title;            // at most 20 characters
  std::vector<Sample> samples;  // at most 31
  std::vector<Pattern> patterns;
  std::vector<int> order;  // the patterns in playing order, at most 128
};

// The Amiga period of a note from C-1 (0) to B-3 (35), finetune 0.
int PeriodOf(int note);

// Throws std::invalid_argument for a module the format cannot hold.
std::vector<std::uint8_t> WriteProtracker(const Module& module);

}  // namespace gormelax::music
