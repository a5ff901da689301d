/*
 * Checks the written bytes against the file format, and the refusal of modules that break it. Both
 * tests start from Small(), a valid module with two samples and two patterns: one reads the output
 * at fixed offsets, the other spoils a fresh copy for each case and expects an exception.
 */
#include "music/protracker.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gormelax::music {
namespace {

Module Small() {
  Module m;
  m.title = "T";
  m.samples.push_back({"one", std::vector<std::int8_t>(10, 5), -1, 40, 0, 0});
  m.samples.push_back({"loop", std::vector<std::int8_t>(8, -3), 0, 64, 2, 6});
  m.patterns.resize(2);
  m.patterns[1][0][3] = {428, 18, 0xC, 0x20};
  // Names both patterns, so the highest entry plus one equals the pattern count, as the writer
  // demands.
  m.order = {1, 0, 1};
  return m;
}

TEST(ProtrackerTest, WritesTheFileLayout) {
  const auto bytes = WriteProtracker(Small());
  // 1084 is 20 for the title, 31 * 30 for sample headers, 2 + 128 for the order list and 4 for the
  // tag; a pattern is 64 * 4 cells of 4 bytes.
  ASSERT_EQ(bytes.size(), 1084u + 2 * 1024 + 10 + 8);
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  const std::size_t one = 20, loop = 50;
  EXPECT_EQ(bytes[one + 22] * 256 + bytes[one + 23], 5) << "length in words";
  EXPECT_EQ(bytes[one + 24], 0x0F) << "finetune -1";
  EXPECT_EQ(bytes[one + 25], 40);
  EXPECT_EQ(bytes[one + 28] * 256 + bytes[one + 29], 1) << "no loop is a loop of one word";
  EXPECT_EQ(bytes[loop + 26] * 256 + bytes[loop + 27], 1) << "loop start in words";
  EXPECT_EQ(bytes[loop + 28] * 256 + bytes[loop + 29], 3) << "loop length in words";
  EXPECT_EQ(bytes[950], 3) << "song length";
  EXPECT_EQ(bytes[952], 1);
  EXPECT_EQ(bytes[953], 0);
  // Pattern 1, row 0, channel 4: sample 18 split across two nibbles, period 428.
  const std::size_t cell = 1084 + 1024 + 3 * 4;
  EXPECT_EQ(bytes[cell], 0x11);
  EXPECT_EQ(bytes[cell + 1], 0xAC);
  EXPECT_EQ(bytes[cell + 2], 0x2C);
  EXPECT_EQ(bytes[cell + 3], 0x20);
  EXPECT_EQ(static_cast<std::int8_t>(bytes[1084 + 2048]), 5) << "sample data follows";
}

TEST(ProtrackerTest, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* name;
    void (*spoil)(Module&);
  };
  // Each case breaks one rule: a loop length of 8 from start 2 ends at 10, past the 8 bytes of
  // data.
  const Case cases[] = {
      {"odd sample length", [](Module& m) { m.samples[0].data.push_back(0); }},
      {"loop past the end", [](Module& m) { m.samples[1].loop_length = 8; }},
      {"long title", [](Module& m) { m.title = std::string(21, 'x'); }},
      {"pattern never played", [](Module& m) { m.order = {0}; }},
      {"volume above 64", [](Module& m) { m.samples[0].volume = 65; }},
  };
  for (const Case& c : cases) {
    Module m = Small();
    c.spoil(m);
    EXPECT_THROW(WriteProtracker(m), std::invalid_argument) << c.name;
  }
}

}  // namespace
}  // namespace gormelax::music
