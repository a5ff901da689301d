// Tone and PlayNotes on the speaker's schedule. Neither waits for its own note, only for the
// sound before it.
#include <cctype>
#include <cmath>

#include "console/console.h"
#include "console/integer_argument.h"

namespace gormelax {
namespace {
constexpr std::int64_t kTickUnits = 22;  // a clock tick is 1/18.2 s, 22 music units
constexpr int kTempo = 120;              // quarter notes a minute; the game never changes it
constexpr int kBeepHz = 800;
constexpr std::int64_t kBeepUs = 250000;
}  // namespace

void Console::QueueTone(int frequency_hz, std::int64_t length_us) {
  acted_ = true;
  host_.QueueNote(tones_.Append(frequency_hz, length_us, host_.NowUs()));
}

void Console::WaitForSoundAllButFinished() {
  WaitUntilUs(tones_.AllButFinishedAt(host_.NowUs()));
}

void Console::SilenceSpeaker() {
  acted_ = true;
  tones_.Clear();
  host_.SilenceSpeaker();
}

void Console::Tone(float frequency, float duration_ticks) {
  const int hz = ToInteger(frequency, Place::kTone);
  if (!(duration_ticks >= 0.0f) || NearestWhole(duration_ticks) >= 65536.0) {
    IllegalFunctionCall(Place::kTone);
  }
  RequireRange(hz, 37, 32767, Place::kTone);
  if (duration_ticks == 0.0f) {
    SilenceSpeaker();
    return;
  }
  const auto units = std::min<std::int64_t>(
      static_cast<std::int64_t>(NearestWhole(static_cast<double>(duration_ticks) * kTickUnits)),
      65535);
  if (units == 0) return;
  WaitForSoundAllButFinished();
  QueueTone(hz, units * ToneSchedule::kUnitUs);
}

// The game plays only rests ("P" n); any other music command is refused.
void Console::PlayNotes(std::string_view music) {
  std::vector<std::int64_t> rests;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < music.size() && music[i] == ' ') ++i;
  };
  for (skip_blanks(); i < music.size(); skip_blanks()) {
    if (std::toupper(static_cast<unsigned char>(music[i])) != 'P')
      IllegalFunctionCall(Place::kPlayNotes);
    ++i;
    int n = 0, digits = 0;
    while (i < music.size() && std::isdigit(static_cast<unsigned char>(music[i])) && digits < 3) {
      n = n * 10 + (music[i++] - '0');
      ++digits;
    }
    if (digits == 0 || n < 1 || n > 64) IllegalFunctionCall(Place::kPlayNotes);
    // A 1/n note at the tempo: 96000 / (tempo x n) units, a half rounded up.
    const std::int64_t units = (2 * 96000 + kTempo * n) / (2 * kTempo * n);
    rests.push_back(units * ToneSchedule::kUnitUs);
  }
  for (std::int64_t length : rests) {
    WaitForSoundAllButFinished();
    QueueTone(0, length);
  }
  WaitForSoundAllButFinished();
}

void Console::Beep() {
  acted_ = true;
  host_.QueueNote(tones_.Append(kBeepHz, kBeepUs, host_.NowUs()));
}

// Keys refused in a row while one beep sounds would otherwise beep on long after the typing.
void Console::BeepUnlessBeeping() {
  for (const Note& note : tones_.Pending(host_.NowUs())) {
    if (note.frequency_hz == kBeepHz && note.length_us == kBeepUs) return;
  }
  Beep();
}

}  // namespace gormelax
