// The title music's instruments, synthesised here: drums from noise and falling sines, a
// distorted power-chord guitar, a synth bass, a lead and an arpeggio voice.
//
// Tuning: every sample is made at the rate an Amiga plays note C-3 (period 214, 16574 Hz), and
// a pitched one repeats every 128 samples there, so C-3 sounds a C of 129.5 Hz; finetune +1
// lifts that to within a few cents of concert pitch. Written notes are then the notes heard:
// E-2 is the guitar's low E. The lead and the arpeggio are two octaves higher (32 samples a
// cycle), so their E-2 is E4.
#pragma once

#include "music/protracker.h"

namespace gormelax::music {

inline constexpr double kSynthesisRateHz = 7093789.2 / (2 * 214);
inline constexpr int kCycle = 128;
inline constexpr int kTuningFinetune = 1;

Sample Kick();
Sample Snare();
Sample HiHat();
Sample Crash();
Sample ChuggedChord();  // palm-muted, short
Sample PowerChord();    // let ring
Sample SynthBass();
Sample Lead();
Sample ArpeggioVoice();

}  // namespace gormelax::music
