// The speaker on SDL's disk driver: what the console's tone schedule asks for, recorded as the
// samples a sound card would have played, and measured from them.
#include "host/audio/speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/console.h"
#include "host/audio/recorded_sound.h"
#include "host/testing/real_clock_host.h"

namespace gormelax {
namespace {
using testing::SoundRun;

class SpeakerOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("gormelax-speaker-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    speaker_ = std::make_unique<Speaker>();
    EXPECT_FALSE(speaker_->active()) << "no sound system until there is something to play";
    speaker_->Open();
    ASSERT_TRUE(speaker_->active());
    host_.on_note = [this](const Note& n) { speaker_->Play(n); };
    host_.on_silence = [this] { speaker_->Silence(); };
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(path_);
  }

  // Lets the schedule play out, closes the device and reads back what it played.
  std::vector<SoundRun> Recorded() {
    host_.SleepUntilUs(console_.tones().AllButFinishedAt(host_.NowUs()) + 100000);
    rate_ = speaker_->rate_hz();
    speaker_.reset();
    return testing::SoundRuns(testing::ReadSamples(path_));
  }

  std::filesystem::path path_;
  std::unique_ptr<Speaker> speaker_;
  testing::RealClockHost host_;
  Console console_{host_};
  int rate_ = 0;
};

// Measured from samples, so a loaded machine changes nothing but when they were made.
constexpr double kTolerance = 0.03;

TEST_F(SpeakerOnDiskTest, MenuWrongKeyToneIs100HzFor110Ms) {
  console_.Tone(100, 2);
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].FrequencyHz(rate_), 100.0, 100.0 * kTolerance);
  EXPECT_NEAR(runs[0].LengthMs(rate_), 110.0, 110.0 * kTolerance);
}

TEST_F(SpeakerOnDiskTest, TwoTonesInARowDoNotOverlap) {
  console_.Tone(100, 2);
  console_.Tone(200, 1);
  const auto runs = Recorded();
  ASSERT_FALSE(runs.empty());
  std::int64_t sounding = 0;
  for (const SoundRun& r : runs) sounding += r.length;
  // Back to back they make one run, or two with a sliver between; never less sound.
  EXPECT_NEAR(1000.0 * sounding / rate_, 165.0, 165.0 * kTolerance);
  const SoundRun& last = runs.back();
  EXPECT_LT((last.start + last.length - runs.front().start) * 1000.0 / rate_, 165.0 + 10.0);
}

TEST_F(SpeakerOnDiskTest, RestOfP1IsTwoSecondsOfSilence) {
  console_.Tone(100, 2);
  console_.PlayNotes("P1");
  console_.Tone(200, 1);
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 2u);
  const double gap_ms = (runs[1].start - runs[0].start - runs[0].length) * 1000.0 / rate_;
  EXPECT_NEAR(gap_ms, 2000.0, 2000.0 * kTolerance);
  EXPECT_NEAR(runs[1].FrequencyHz(rate_), 200.0, 200.0 * kTolerance);
  EXPECT_NEAR(runs[1].LengthMs(rate_), 55.0, 55.0 * kTolerance);
}

TEST_F(SpeakerOnDiskTest, CommandSilencesTheToneAtOnce) {
  console_.Tone(100, 20);  // 1.1 s
  host_.SleepUntilUs(host_.NowUs() + 200000);
  console_.RunCommand("true");
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LT(runs[0].LengthMs(rate_), 400.0);
}

TEST_F(SpeakerOnDiskTest, LetsGoOfTheCardAndTakesItBack) {
  speaker_->Close();
  EXPECT_FALSE(speaker_->active());
  console_.Tone(200, 1);  // takes the card again
  ASSERT_TRUE(speaker_->active());
  const auto runs = Recorded();  // the reopened device starts a new file
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].FrequencyHz(rate_), 200.0, 200.0 * kTolerance);
}

// Without a sound card SDL's ALSA back end fills standard error with complaints; a player's
// screen must show none of them.
TEST(SpeakerWithoutDevice, IsSilentAndPrintsNothingOnTheTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(slave, STDERR_FILENO);
  ::unsetenv("SDL_AUDIODRIVER");
  {
    Speaker speaker;
    speaker.Play({100, Speaker::NowUs(), 0});
    speaker.Silence();
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(slave);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  const ssize_t n = ::read(master, buffer, sizeof buffer);
  ::close(master);
  EXPECT_LE(n, 0) << std::string(buffer, n > 0 ? n : 0);
}

}  // namespace
}  // namespace gormelax
