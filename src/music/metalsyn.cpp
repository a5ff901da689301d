#include "music/metalsyn.h"

#include <stdexcept>

#include "music/instruments.h"
#include "music/song_notation.h"

namespace gormelax::music {
namespace {

// Samples, numbered as the module numbers them.
enum : int { kKick = 1, kSnare, kHat, kCrash, kChug, kChord, kBass, kLead, kArp };
constexpr int kDrumNote = 24;  // C-3: the drums play at the rate they were made at

const std::array<Voice, kChannels> kVoices = {
    Voice{0,
          0,
          {{'K', {kKick, kDrumNote}},
           {'S', {kSnare, kDrumNote}},
           {'H', {kHat, kDrumNote}},
           {'C', {kCrash, kDrumNote}}}},
    Voice{kChord, kChug, {}},  // capitals ring, small letters are palm-muted chugs
    Voice{kBass, 0, {}}, Voice{kLead, kArp, {}},  // small letters: the arpeggio voice
};

// Speed 6 at 150 BPM: a row is a sixteenth note of 0.1 s, a pattern 6.4 s.
constexpr int kSpeed = 6;
constexpr int kBpm = 150;

// Drums: K kick, S snare, H hi-hat, C crash.
constexpr const char* kIntroHits = "C . . . . . . . K . . . . . . .";
constexpr const char* kIntroFill = "S . S . S . S . S S S S S S S S";
constexpr const char* kBeat = "K . H . S . H . K . K . S . H .";
constexpr const char* kBeatCrash = "C . H . S . H . K . K . S . H .";
constexpr const char* kGallop = "K . K K S . K K K . K K S . K K";
constexpr const char* kGallopCrash = "C . K K S . K K K . K K S . K K";
constexpr const char* kFill = "K . S . S S . S K . S S S S S S";
constexpr const char* kHalfTime = "C . H . H . H . S . H . H . H .";
constexpr const char* kHalfTimeKicks = "K . H . H . K . S . H . K K H .";

// Guitar: power chords in capitals, palm-muted chugs in small letters.
constexpr const char* kIntroE = "E-2 . . . . . . . . . . . . . . .";
constexpr const char* kIntroC = "C-3 . . . . . . . . . . . . . . .";
constexpr const char* kIntroD = "D-3 . . . . . . . . . . . . . . .";
constexpr const char* kIntroB = "B-2 . . . . . . . e-2 e-2 e-2 e-2 e-2 e-2 e-2 e-2";
constexpr const char* kGallopE = "e-2 . e-2 e-2 e-2 . e-2 e-2 e-2 . e-2 e-2 E-2 . . .";
constexpr const char* kGallopG = "e-2 . e-2 e-2 e-2 . e-2 e-2 G-2 . . . F#2 . . .";
constexpr const char* kGallopA = "e-2 . e-2 e-2 A-2 . . . e-2 . e-2 e-2 B-2 . . .";
constexpr const char* kGallopEnd = "e-2 . e-2 e-2 e-2 . e-2 e-2 C-3 . B-2 . A-2 . G-2 .";
constexpr const char* kChugE = "E-2 . . . e-2 e-2 e-2 . e-2 e-2 e-2 . E-2 . e-2 e-2";
constexpr const char* kChugC = "C-3 . . . c-3 c-3 c-3 . c-3 c-3 c-3 . C-3 . c-3 c-3";
constexpr const char* kChugD = "D-3 . . . d-3 d-3 d-3 . d-3 d-3 d-3 . D-3 . d-3 d-3";
constexpr const char* kChugB = "B-2 . . . b-2 b-2 b-2 . B-2 . . . . . . .";
constexpr const char* kBreakE = "e-2 . . e-2 . . e-2 . . . e-2 . e-2 . . .";
constexpr const char* kBreakF = "f-2 . . f-2 . . f-2 . . . e-2 . E-2 . . .";

// Bass, an octave under the guitar.
constexpr const char* kBassLongE = "E-1 . . . . . . . . . . . . . . .";
constexpr const char* kBassLongC = "C-2 . . . . . . . . . . . . . . .";
constexpr const char* kBassLongD = "D-2 . . . . . . . . . . . . . . .";
constexpr const char* kBassLongB = "B-1 . . . . . . . B-1 . B-1 . B-1 . B-1 .";
constexpr const char* kBassGallopE = "E-1 . E-1 E-1 E-1 . E-1 E-1 E-1 . E-1 E-1 E-1 . . .";
constexpr const char* kBassGallopG = "E-1 . E-1 E-1 E-1 . E-1 E-1 G-1 . . . F#1 . . .";
constexpr const char* kBassGallopA = "E-1 . E-1 E-1 A-1 . . . E-1 . E-1 E-1 B-1 . . .";
constexpr const char* kBassGallopEnd = "E-1 . E-1 E-1 E-1 . E-1 E-1 C-2 . B-1 . A-1 . G-1 .";
constexpr const char* kBassE = "E-1 . E-1 . E-1 . E-1 . E-1 . E-1 . E-1 . E-1 .";
constexpr const char* kBassC = "C-2 . C-2 . C-2 . C-2 . C-2 . C-2 . C-2 . C-2 .";
constexpr const char* kBassD = "D-2 . D-2 . D-2 . D-2 . D-2 . D-2 . D-2 . D-2 .";
constexpr const char* kBassB = "B-1 . B-1 . B-1 . B-1 . B-1 . . . . . . .";
constexpr const char* kBassBreakE = "E-1 . . E-1 . . E-1 . . . E-1 . E-1 . . .";
constexpr const char* kBassBreakF = "F-1 . . F-1 . . F-1 . . . E-1 . E-1 . . .";

// Lead in capitals (E-2 is E4), the arpeggio voice in small letters.
constexpr const char* kRest = ". . . . . . . . . . . . . . . .";
constexpr const char* kStop = "- . . . . . . . . . . . . . . .";
constexpr const char* kArpEm = "e-2^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37";
constexpr const char* kArpC = "c-2^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47";
constexpr const char* kArpD = "d-2^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47";
constexpr const char* kArpB = "b-1^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47";
constexpr const char* kArpBreak =
    "e-2^37 ^37 ^37 ^37 ^37 ^37 ^37 ^37 f-2^47 ^47 ^47 ^47 ^47 ^47 ^47 ^47";
constexpr const char* kLeadEm = "B-2 . . . . . . . G-2 . . . E-2 . G-2 .";
constexpr const char* kLeadC = "C-3 . . . . . ~ ~ ~ ~ ~ ~ B-2 . C-3 .";
constexpr const char* kLeadD = "D-3 . . . C-3 . B-2 . A-2 . . . F#2 . A-2 .";
constexpr const char* kLeadB = "B-2 . . . ~ ~ ~ ~ ~ ~ ~ ~ D#3 . F#3 .";
constexpr const char* kLeadEm2 = "E-3 . . . D-3 . B-2 . D-3 . . . E-3 . G-3 .";
constexpr const char* kLeadC2 = "G-3 . . . ~ ~ ~ ~ E-3 . . . C-3 . E-3 .";
constexpr const char* kLeadD2 = "F#3 . . . E-3 . D-3 . A-3 . . . ~ ~ ~ ~";
constexpr const char* kLeadB2 = "B-3 . . . ~ ~ ~ ~ ~ ~ ~ ~ - . . .";
constexpr const char* kLeadRiff1 = "E-2 . . . G-2 . . . A-2 . . . B-2 . . .";
constexpr const char* kLeadRiff2 = "D-3 . . . ~ ~ ~ ~ B-2 . . . G-2 . A-2 .";
constexpr const char* kLeadRiff3 = "B-2 . . . A-2 . . . G-2 . . . F#2 . . .";
constexpr const char* kLeadRiff4 = "E-2 . . . ~ ~ ~ ~ ~ ~ ~ ~ - . . .";

// Each pattern: four bars on each of drums, guitar, bass and lead.
using PatternBars = std::array<ChannelBars, kChannels>;
const PatternBars kPatterns[] = {
    // 0: intro, ringing chords under arpeggios
    {{{kIntroHits, kIntroHits, kIntroHits, kIntroFill},
      {kIntroE, kIntroC, kIntroD, kIntroB},
      {kBassLongE, kBassLongC, kBassLongD, kBassLongB},
      {kArpEm, kArpC, kArpD, kArpB}}},
    // 1: the gallop
    {{{kGallopCrash, kGallop, kGallop, kFill},
      {kGallopE, kGallopG, kGallopE, kGallopA},
      {kBassGallopE, kBassGallopG, kBassGallopE, kBassGallopA},
      {kStop, kRest, kRest, kRest}}},
    // 2: E minor, C, D, B with the lead
    {{{kBeatCrash, kBeat, kBeat, kFill},
      {kChugE, kChugC, kChugD, kChugB},
      {kBassE, kBassC, kBassD, kBassB},
      {kLeadEm, kLeadC, kLeadD, kLeadB}}},
    // 3: the gallop with a tune over it
    {{{kGallopCrash, kGallop, kGallop, kGallop},
      {kGallopE, kGallopG, kGallopA, kGallopEnd},
      {kBassGallopE, kBassGallopG, kBassGallopA, kBassGallopEnd},
      {kLeadRiff1, kLeadRiff2, kLeadRiff3, kLeadRiff4}}},
    // 4: half-time breakdown
    {{{kHalfTime, kHalfTimeKicks, kHalfTime, kFill},
      {kBreakE, kBreakF, kBreakE, kBreakF},
      {kBassBreakE, kBassBreakF, kBassBreakE, kBassBreakF},
      {kArpBreak, kArpBreak, kArpBreak, kArpBreak}}},
    // 5: the progression again, the lead an octave up, then back to the gallop
    {{{kBeatCrash, kBeat, kGallop, kFill},
      {kChugE, kChugC, kChugD, kChugB},
      {kBassE, kBassC, kBassD, kBassB},
      {kLeadEm2, kLeadC2, kLeadD2, kLeadB2}}},
};
const std::vector<int> kOrder = {0, 1, 2, 1, 3, 4, 5};
constexpr int kLoopTo = 1;  // the intro plays once

// Puts an effect into the first channel of a row that has none.
void AddEffect(Row& row, int effect, int param) {
  for (Event& e : row) {
    if (e.effect == 0 && e.param == 0) {
      e.effect = effect;
      e.param = param;
      return;
    }
  }
  throw std::logic_error("no channel free for an effect");
}

}  // namespace

Module Metalsyn() {
  Module m;
  m.title = "GORMELAX METALSYN";
  m.samples = {Kick(),       Snare(),     HiHat(), Crash(),        ChuggedChord(),
               PowerChord(), SynthBass(), Lead(),  ArpeggioVoice()};
  for (const PatternBars& bars : kPatterns) m.patterns.push_back(BuildPattern(bars, kVoices));
  m.order = kOrder;
  Row& first = m.patterns[m.order.front()][0];
  AddEffect(first, 0xF, kSpeed);
  AddEffect(first, 0xF, kBpm);
  AddEffect(m.patterns[m.order.back()][kRowsPerPattern - 1], 0xB, kLoopTo);
  return m;
}

}  // namespace gormelax::music
