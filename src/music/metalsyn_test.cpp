// The title music as a player sees it: the file the build wrote, loaded and played by libxmp.
#include "music/metalsyn.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace gormelax::music {
namespace {

std::vector<std::uint8_t> BuiltFile() {
  std::ifstream in(GORMELAX_BINARY_DIR "/data/METALSYN.MOD", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MetalsynInLibxmpTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  void SetUp() override {
    file_ = BuiltFile();
    ASSERT_FALSE(file_.empty());
    ASSERT_EQ(xmp_load_module_from_memory(xmp_, file_.data(), static_cast<long>(file_.size())), 0);
    ASSERT_EQ(xmp_start_player(xmp_, kRate, 0), 0);
  }
  void TearDown() override {
    xmp_end_player(xmp_);
    xmp_release_module(xmp_);
    xmp_free_context(xmp_);
  }
  // The loudness (RMS, full scale 32767) of each second of stereo output.
  std::vector<double> LoudnessPerSecond(int seconds) {
    std::vector<double> out;
    // One second of stereo: kRate frames of two values each.
    std::vector<std::int16_t> buffer(2 * kRate);
    for (int s = 0; s < seconds; ++s) {
      // The size is in bytes: 88200 values of two bytes are 176400. The last argument, 0, turns
      // off the loop limit, so output carries on when the song starts over.
      xmp_play_buffer(xmp_, buffer.data(), static_cast<int>(buffer.size() * 2), 0);
      double sum = 0;
      for (std::int16_t v : buffer) sum += static_cast<double>(v) * v;
      out.push_back(std::sqrt(sum / static_cast<double>(buffer.size())));
    }
    return out;
  }

  std::vector<std::uint8_t> file_;
  xmp_context xmp_ = xmp_create_context();
};

TEST_F(MetalsynInLibxmpTest, IsAFourChannelProTrackerModuleOfHalfAMinute) {
  xmp_module_info info;
  xmp_get_module_info(xmp_, &info);
  EXPECT_EQ(info.mod->chn, 4);
  EXPECT_NE(std::string(info.mod->type).find("M.K."), std::string::npos) << info.mod->type;
  int with_sound = 0;
  // The format has 31 sample slots whether used or not; only those with data count, and the song
  // fills nine.
  for (int i = 0; i < info.mod->smp; ++i) with_sound += info.mod->xxs[i].len > 0 ? 1 : 0;
  EXPECT_EQ(with_sound, 9);
  xmp_frame_info frame;
  xmp_get_frame_info(xmp_, &frame);
  // In milliseconds: seven order entries of 6.4 s come to about 44800.
  EXPECT_GE(frame.total_time, 30000);
  EXPECT_LE(frame.total_time, 60000);
}

TEST_F(MetalsynInLibxmpTest, PlaysMusicEverySecondAndLoopsWithoutTheIntro) {
  xmp_frame_info frame;
  xmp_get_frame_info(xmp_, &frame);
  // With a song of about 44.8 s this is 44 + 8 = 52 s, some 7 s past the jump back, so loop_count
  // and pos are read well inside the second pass.
  const int seconds = frame.total_time / 1000 + 8;
  const std::vector<double> loudness = LoudnessPerSecond(seconds);
  for (int s = 0; s < seconds; ++s) EXPECT_GT(loudness[s], 1000.0) << "second " << s;
  for (int s = 0; s < seconds; ++s) EXPECT_LT(loudness[s], 16000.0) << "second " << s;
  xmp_get_frame_info(xmp_, &frame);
  EXPECT_GE(frame.loop_count, 1);
  EXPECT_GE(frame.pos, 1) << "the loop goes back to the gallop, not the intro";
}

TEST_F(MetalsynInLibxmpTest, EveryChannelIsHeard) {
  const char* names[kChannels] = {"drums", "guitar", "bass", "lead"};
  for (int solo = 0; solo < kChannels; ++solo) {
    xmp_restart_module(xmp_);
    for (int c = 0; c < kChannels; ++c) xmp_channel_mute(xmp_, c, c == solo ? 0 : 1);
    double loudest = 0;
    // 45 s covers one whole pass. The loudest second is taken because a channel may rest for long
    // stretches, as the lead does in the gallop.
    for (double l : LoudnessPerSecond(45)) loudest = std::max(loudest, l);
    EXPECT_GT(loudest, 1000.0) << names[solo];
  }
}

TEST(MetalsynTest, BuildWroteWhatTheSourceSays) {
  // Compared byte for byte, which works only because the synthesis is repeatable: its noise starts
  // from a fixed state.
  EXPECT_EQ(BuiltFile(), WriteProtracker(Metalsyn()));
}

}  // namespace
}  // namespace gormelax::music
