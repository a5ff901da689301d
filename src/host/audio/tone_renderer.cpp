#include "host/audio/tone_renderer.h"

#include <algorithm>

namespace gormelax {

void ToneRenderer::Clear() {
  incoming_.clear();
  placed_.clear();
  anchor_.reset();
}

std::int64_t ToneRenderer::SampleAt(std::int64_t t_us) const {
  const std::int64_t delta = (t_us - anchor_->at_us) * rate_hz_;
  // Round toward minus infinity, so a note never starts a sample late.
  const std::int64_t samples = delta >= 0 ? delta / 1000000 : -((-delta + 999999) / 1000000);
  return anchor_->sample + samples;
}

void ToneRenderer::PlaceIncoming(std::int64_t now_us) {
  for (const Note& note : incoming_) {
    const std::int64_t length = (note.length_us * rate_hz_ + 500000) / 1000000;
    if (length <= 0) continue;
    if (!anchor_) anchor_ = Anchor{now_us, position_};
    // Nothing may start before what is already playing has finished, nor in the past: a
    // late note starts late, never cut short, and the run's spacing moves with it.
    const std::int64_t earliest = std::max(
        position_, placed_.empty() ? position_ : placed_.back().start + placed_.back().length);
    std::int64_t start = SampleAt(note.start_us);
    if (start < earliest) {
      anchor_ = Anchor{note.start_us, earliest};
      start = earliest;
    }
    placed_.push_back({note.frequency_hz, start, length});
  }
  incoming_.clear();
}

std::int16_t ToneRenderer::SampleOf(const Placed& note, std::int64_t at) const {
  // A rest, or a pitch the sample rate cannot carry (a PC speaker up there is inaudible).
  if (note.frequency_hz <= 0 || 2 * static_cast<std::int64_t>(note.frequency_hz) > rate_hz_)
    return 0;
  // Counting half periods in whole numbers keeps the pitch exact however long the note.
  const std::int64_t half_periods = (at - note.start) * 2 * note.frequency_hz / rate_hz_;
  return half_periods % 2 == 0 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
}

void ToneRenderer::Render(std::int16_t* out, int frames, std::int64_t now_us) {
  PlaceIncoming(now_us);
  std::fill(out, out + frames, std::int16_t{0});
  const std::int64_t end = position_ + frames;
  for (const Placed& note : placed_) {
    const std::int64_t from = std::max(note.start, position_);
    const std::int64_t to = std::min(note.start + note.length, end);
    for (std::int64_t s = from; s < to; ++s) out[s - position_] = SampleOf(note, s);
  }
  position_ = end;
  std::erase_if(placed_, [&](const Placed& n) { return n.start + n.length <= position_; });
  if (placed_.empty()) anchor_.reset();
}

}  // namespace gormelax
