#include "host/pixels/sharp_scale.h"

#include <algorithm>

namespace gormelax::pixels {

SharpScale::Axis SharpScale::Weights(int source_size, int size, std::vector<int>& first,
                                     std::vector<int>& last) {
  Axis axis(static_cast<std::size_t>(size));
  first.assign(static_cast<std::size_t>(source_size), size);
  last.assign(static_cast<std::size_t>(source_size), -1);
  // In units of 1 / size of a source pixel: target pixel o covers [o * source_size,
  // (o + 1) * source_size), source pixel s covers [s * size, (s + 1) * size).
  const auto rounded = [&](std::int64_t covered) {
    return static_cast<int>((covered * kOne + source_size / 2) / source_size);
  };
  for (int o = 0; o < size; ++o) {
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
      axis[static_cast<std::size_t>(o)].push_back({s, weight});
      first[static_cast<std::size_t>(s)] = std::min(first[static_cast<std::size_t>(s)], o);
      last[static_cast<std::size_t>(s)] = std::max(last[static_cast<std::size_t>(s)], o);
    }
  }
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

void SharpScale::Draw(const Pixel* source, int source_pitch, Pixel* target, int target_pitch,
                      Area area) const {
  constexpr std::uint32_t kHalf = kOne * kOne / 2;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::vector<Tap>& down = RowTaps(y);
    Pixel* out = target + static_cast<std::ptrdiff_t>(y) * target_pitch;
    for (int x = area.x; x < area.x + area.width; ++x) {
      const std::vector<Tap>& across = ColumnTaps(x);
      if (down.size() == 1 && across.size() == 1) {  // inside one source pixel
        out[x] =
            source[static_cast<std::ptrdiff_t>(down[0].source) * source_pitch + across[0].source];
        continue;
      }
      std::uint32_t sum[4] = {kHalf, kHalf, kHalf, kHalf};
      for (const Tap& row : down) {
        const Pixel* line = source + static_cast<std::ptrdiff_t>(row.source) * source_pitch;
        for (const Tap& column : across) {
          const Pixel p = line[column.source];
          const auto weight = static_cast<std::uint32_t>(row.weight * column.weight);
          for (int byte = 0; byte < 4; ++byte) sum[byte] += weight * (p >> (8 * byte) & 0xFF);
        }
      }
      Pixel blended = 0;
      for (int byte = 0; byte < 4; ++byte) blended |= (sum[byte] >> 16 & 0xFF) << (8 * byte);
      out[x] = blended;
    }
  }
}

}  // namespace gormelax::pixels
