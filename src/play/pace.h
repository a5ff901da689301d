// The round's pace. A bare loop would send the slug across the field in a blink, so each
// cycle lasts at least kCycleUs: its five keyboard polls are spread over it, one every
// kBeatUs, and a beat that ran long (a shot, a fall) is not made up for by later ones.
#pragma once

#include <cstdint>

namespace gormelax {

inline constexpr std::int64_t kBeatUs = 19000;
inline constexpr int kBeatsPerCycle = 5;
// 95 ms: at level 0 the slug takes one step a cycle and crosses the field in about 5 s.
inline constexpr std::int64_t kCycleUs = kBeatUs * kBeatsPerCycle;

}  // namespace gormelax
