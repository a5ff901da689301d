// The speaker's notes turned into samples: a square wave for each note, silence between them.
// A note's start time on the host's clock is placed on the sample stream through an anchor
// (a moment and the sample heard then), so the notes of one run keep their exact spacing and
// every note sounds for exactly its length. The anchor is dropped whenever the speaker falls
// idle, so the next note starts with the next buffer and does not inherit an old delay.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/host.h"

namespace gormelax {

class ToneRenderer {
 public:
  static constexpr std::int16_t kAmplitude = 6000;

  explicit ToneRenderer(int rate_hz = 48000) : rate_hz_(rate_hz) {}
  void SetRate(int rate_hz) { rate_hz_ = rate_hz; }

  void Add(const Note& note) { incoming_.push_back(note); }
  void Clear();

  // Fills the next frames samples; now_us is the host's clock as this buffer is handed over.
  void Render(std::int16_t* out, int frames, std::int64_t now_us);

  bool idle() const { return incoming_.empty() && placed_.empty(); }

 private:
  struct Placed {
    int frequency_hz;
    std::int64_t start;  // in samples since the first buffer
    std::int64_t length;
  };
  struct Anchor {
    std::int64_t at_us;
    std::int64_t sample;
  };
  std::int64_t SampleAt(std::int64_t t_us) const;
  void PlaceIncoming(std::int64_t now_us);
  std::int16_t SampleOf(const Placed& note, std::int64_t at) const;

  int rate_hz_;
  std::int64_t position_ = 0;
  std::optional<Anchor> anchor_;
  std::vector<Note> incoming_;
  std::vector<Placed> placed_;
};

}  // namespace gormelax
