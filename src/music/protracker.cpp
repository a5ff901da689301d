/*
 * Turns a Module into the bytes of a ProTracker file. WriteProtracker appends to one growing
 * vector in strict file order: title, sample headers, order list, tag, patterns, then sample data.
 * The Put helpers add their piece at its end, so the order of the calls is the layout. Values are
 * checked before they are packed into narrower fields, and a failed check throws, so the caller
 * never gets a partial file.
 */
#include "music/protracker.h"

#include <algorithm>
#include <stdexcept>

namespace gormelax::music {
namespace {

// ProTracker's own table: these exact numbers, not a formula, are what players expect.
constexpr int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                              428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                              214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument("module: " + what);
}

// Pads with zeros up to width. Longer text would be cut off, so callers check the length first.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : 0);
}

// High byte first, the Amiga's order: 428 is 0x01AC and goes out as 01 AC.
void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void PutSampleHeader(std::vector<std::uint8_t>& out, const Sample& s) {
  // The length is stored as a 16-bit count of words: 131070 bytes are 65535 words, the most the
  // field holds.
  Require(s.name.size() <= 22 && s.data.size() % 2 == 0 && s.data.size() <= 131070,
          "sample " + s.name);
  Require(s.finetune >= -8 && s.finetune <= 7 && s.volume >= 0 && s.volume <= 64,
          "sample " + s.name);
  Require(s.loop_start % 2 == 0 && s.loop_length % 2 == 0 &&
              s.loop_start + s.loop_length <= s.data.size(),
          "loop of " + s.name);
  PutText(out, s.name, 22);
  PutWord(out, s.data.size() / 2);
  // Four-bit two's complement: -1 becomes 0x0F, -8 becomes 0x08.
  out.push_back(static_cast<std::uint8_t>(s.finetune & 0x0F));
  out.push_back(static_cast<std::uint8_t>(s.volume));
  // A loop of one word at 0 is the format's way of saying "no loop".
  PutWord(out, s.loop_length == 0 ? 0 : s.loop_start / 2);
  PutWord(out, s.loop_length == 0 ? 1 : s.loop_length / 2);
}

void PutEvent(std::vector<std::uint8_t>& out, const Event& e) {
  Require(e.period >= 0 && e.period < 4096 && e.sample >= 0 && e.sample <= 31 && e.effect >= 0 &&
              e.effect <= 15 && e.param >= 0 && e.param <= 255,
          "pattern event");
  // The sample number is split around the 12-bit period: sample 18 (0x12), period 428 (0x1AC),
  // effect 0xC and param 0x20 give 11 AC 2C 20.
  out.push_back(static_cast<std::uint8_t>((e.sample & 0xF0) | (e.period >> 8)));
  out.push_back(static_cast<std::uint8_t>(e.period & 0xFF));
  out.push_back(static_cast<std::uint8_t>(((e.sample & 0x0F) << 4) | e.effect));
  out.push_back(static_cast<std::uint8_t>(e.param));
}

}  // namespace

int PeriodOf(int note) {
  Require(note >= kLowestNote && note <= kHighestNote, "note out of range");
  return kPeriods[note];
}

std::vector<std::uint8_t> WriteProtracker(const Module& module) {
  Require(module.title.size() <= 20, "title");
  Require(module.samples.size() <= 31, "more than 31 samples");
  Require(!module.order.empty() && module.order.size() <= 128, "order list");
  Require(!module.patterns.empty() && module.patterns.size() <= 64, "pattern count");
  std::vector<std::uint8_t> out;
  PutText(out, module.title, 20);
  for (std::size_t i = 0; i < 31; ++i) {
    // Unused slots still get a 30-byte header, as the fields after them sit at fixed offsets.
    PutSampleHeader(out, i < module.samples.size() ? module.samples[i] : Sample{});
  }
  out.push_back(static_cast<std::uint8_t>(module.order.size()));
  out.push_back(127);  // ProTracker writes 127 here; the song loops by a position jump
  for (std::size_t i = 0; i < 128; ++i) {
    const int p = i < module.order.size() ? module.order[i] : 0;
    Require(p >= 0 && static_cast<std::size_t>(p) < module.patterns.size(), "order entry");
    out.push_back(static_cast<std::uint8_t>(p));
  }
  // Players count the patterns from the highest entry of the order list.
  int highest = 0;
  for (int p : module.order) highest = std::max(highest, p);
  // A player that counted too few would take pattern bytes for sample data. Order {0} with two
  // patterns gives 1 against 2 and throws.
  Require(static_cast<std::size_t>(highest) + 1 == module.patterns.size(), "unplayed pattern");
  PutText(out, "M.K.", 4);
  for (const Pattern& pattern : module.patterns) {
    for (const Row& row : pattern) {
      for (const Event& e : row) PutEvent(out, e);
    }
  }
  for (const Sample& s : module.samples) {
    for (std::int8_t v : s.data) out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

}  // namespace gormelax::music
