#include "host/pixels/sharp_scale.h"

#include <algorithm>

namespace gormelax::pixels {

SharpScale::Axis SharpScale::Weights(int source_size, int size, std::vector<int>& first,
                                     std::vector<int>& last) {
  Axis axis;
  first.assign(static_cast<std::size_t>(source_size), size);
  last.assign(static_cast<std::size_t>(source_size), -1);
  // In units of 1 / size of a source pixel: target pixel o covers [o * source_size,
  // (o + 1) * source_size), source pixel s covers [s * size, (s + 1) * size).
  const auto rounded = [&](std::int64_t covered) {
    return static_cast<int>((covered * kOne + source_size / 2) / source_size);
  };
  for (int o = 0; o < size; ++o) {
    axis.begin.push_back(static_cast<int>(axis.taps.size()));
    const std::int64_t begin = std::int64_t{o} * source_size, end = begin + source_size;
    std::int64_t covered = 0;
    int given = 0;
    for (int s = static_cast<int>(begin / size); s < source_size && std::int64_t{s} * size < end;
         ++s) {
      const std::int64_t overlap =
          std::min(end, std::int64_t{s + 1} * size) - std::max(begin, std::int64_t{s} * size);
      covered += overlap;
      // Rounded as a running total, so that the weights make kOne exactly.
      const int weight = rounded(covered) - given;
      given += weight;
      if (weight == 0) continue;
      axis.taps.push_back({s, weight});
      first[static_cast<std::size_t>(s)] = std::min(first[static_cast<std::size_t>(s)], o);
      last[static_cast<std::size_t>(s)] = std::max(last[static_cast<std::size_t>(s)], o);
    }
  }
  axis.begin.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

SharpScale::SharpScale(int source_width, int source_height, int width, int height)
    : columns_(Weights(source_width, width, first_column_, last_column_)),
      rows_(Weights(source_height, height, first_row_, last_row_)) {}

Area SharpScale::Covering(Area source) const {
  if (source.empty() || width() == 0 || height() == 0) return {};
  const auto at = [](const std::vector<int>& v, int i) { return v[static_cast<std::size_t>(i)]; };
  const int left = at(first_column_, source.x);
  const int right = at(last_column_, source.x + source.width - 1);
  const int top = at(first_row_, source.y);
  const int bottom = at(last_row_, source.y + source.height - 1);
  return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// A pixel's four bytes weighed two at a time, each in 16 bits of a 32-bit word: with weights
// making 256 no lane overflows, and the compiler can do many pixels at once.
constexpr std::uint32_t kLanes = 0x00FF00FF;
struct Sum {
  std::uint32_t even = 0x00800080, odd = 0x00800080;  // rounding, half of 256
  void Add(Pixel p, std::uint32_t weight) {
    even += (p & kLanes) * weight;
    odd += (p >> 8 & kLanes) * weight;
  }
  Pixel Rounded() const { return (even >> 8 & kLanes) | (odd & ~kLanes); }
};

Pixel Blend(Pixel a, std::uint32_t wa, Pixel b, std::uint32_t wb) {
  Sum sum;
  sum.Add(a, wa);
  sum.Add(b, wb);
  return sum.Rounded();
}

}  // namespace

// Across first, each source row the area needs once; then down, where a target row inside one
// source row is that row as it is and one between rows blends them.
void SharpScale::Draw(const Pixel* source, int source_pitch, Pixel* target, int target_pitch,
                      Area area) const {
  static_assert(kOne == 256, "a lane holds 8 bits times weights making 256");
  if (area.empty()) return;
  const int first = RowTaps(area.y).front().source;
  const int last = RowTaps(area.y + area.height - 1).back().source;
  const auto width = static_cast<std::size_t>(area.width);
  across_.resize(static_cast<std::size_t>(last - first + 1) * width);
  for (int s = first; s <= last; ++s) {
    const Pixel* line = source + static_cast<std::ptrdiff_t>(s) * source_pitch;
    Pixel* out = across_.data() + static_cast<std::size_t>(s - first) * width;
    for (int x = area.x; x < area.x + area.width; ++x, ++out) {
      const std::span<const Tap> taps = ColumnTaps(x);
      if (taps.size() == 1) {
        *out = line[taps[0].source];
        continue;
      }
      Sum sum;
      for (const Tap& tap : taps) sum.Add(line[tap.source], static_cast<std::uint32_t>(tap.weight));
      *out = sum.Rounded();
    }
  }
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::span<const Tap> down = RowTaps(y);
    Pixel* out = target + static_cast<std::ptrdiff_t>(y) * target_pitch + area.x;
    const auto row = [&](const Tap& tap) {
      return across_.data() + static_cast<std::size_t>(tap.source - first) * width;
    };
    if (down.size() == 1) {
      std::copy_n(row(down[0]), width, out);
    } else if (down.size() == 2) {  // an enlargement's edge between two rows
      const Pixel* a = row(down[0]);
      const Pixel* b = row(down[1]);
      const auto wa = static_cast<std::uint32_t>(down[0].weight);
      const auto wb = static_cast<std::uint32_t>(down[1].weight);
      for (std::size_t x = 0; x < width; ++x) out[x] = Blend(a[x], wa, b[x], wb);
    } else {
      for (std::size_t x = 0; x < width; ++x) {
        Sum sum;
        for (const Tap& tap : down) sum.Add(row(tap)[x], static_cast<std::uint32_t>(tap.weight));
        out[x] = sum.Rounded();
      }
    }
  }
}

}  // namespace gormelax::pixels
