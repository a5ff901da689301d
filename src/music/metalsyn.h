// METALSYN.MOD, the title music: a galloping E-minor riff, a chord progression with a synth
// lead over it, and an arpeggiated breakdown, at 150 beats a minute.
#pragma once

#include "music/protracker.h"

namespace gormelax::music {

Module Metalsyn();

}  // namespace gormelax::music
