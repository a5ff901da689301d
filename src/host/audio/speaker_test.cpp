// The speaker on SDL's disk driver: what the console's tone schedule asks for, recorded as the
// samples a sound card would have played, and measured from them. The schedule is made on a
// virtual clock and handed over whole, and the recording is read once the device has played
// it all: the disk driver's pace, which a loaded machine slows, changes nothing but when.
#include "host/audio/speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "console/console.h"
#include "host/audio/held_stderr.h"
#include "host/audio/recorded_sound.h"
#include "host/headless/headless_host.h"
#include "host/testing/real_clock_host.h"

namespace gormelax {
namespace {
using testing::SoundRun;

// The notes the console schedules for what a test plays, made on a virtual clock.
std::vector<Note> Schedule(const std::function<void(Console&)>& play) {
  HeadlessHost host;
  Console console(host);
  play(console);
  return host.notes();
}

class SpeakerOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("gormelax-speaker-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    speaker_ = std::make_unique<Speaker>(
        [this](std::int64_t, const std::int16_t*, int frames) { handed_over_ += frames; });
    EXPECT_FALSE(speaker_->active()) << "no sound system until there is something to play";
    speaker_->Open();
    ASSERT_TRUE(speaker_->active());
    host_.on_note = [this](const Note& n) { speaker_->Play(n); };
    host_.on_silence = [this] { speaker_->Silence(); };
  }
  void TearDown() override {
    speaker_.reset();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(path_);
  }

  // Hands the speaker a schedule whole, moved to start a little ahead: the device places all
  // of it from one anchor however its buffers and these calls interleave.
  void PlayFromNow(const std::vector<Note>& notes) {
    ASSERT_FALSE(notes.empty());
    const std::int64_t shift = Speaker::NowUs() + 300000 - notes.front().start_us;
    for (Note note : notes) {
      note.start_us += shift;
      speaker_->Play(note);
    }
  }

  // Waits until the device has taken every note, closes it and reads back what it played.
  std::vector<SoundRun> Recorded() {
    while (!speaker_->PlayedOut()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rate_ = speaker_->rate_hz();
    speaker_->Close();
    return testing::SoundRuns(testing::ReadSamples(path_));
  }

  std::filesystem::path path_;
  std::atomic<std::int64_t> handed_over_{0};  // frames given to the device so far
  std::unique_ptr<Speaker> speaker_;
  testing::RealClockHost host_;
  Console console_{host_};
  int rate_ = 0;
};

double Ms(std::int64_t samples, int rate_hz) {
  return 1000.0 * samples / rate_hz;
}

// A whole number of samples from a whole schedule; only the last half period may be cut.
constexpr double kTolerance = 0.01;

TEST_F(SpeakerOnDiskTest, MenuWrongKeyToneIs100HzFor110Ms) {
  PlayFromNow(Schedule([](Console& c) { c.Tone(100, 2); }));
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].FrequencyHz(rate_), 100.0, 100.0 * kTolerance);
  EXPECT_NEAR(runs[0].LengthMs(rate_), 110.0, 110.0 * kTolerance);
}

TEST_F(SpeakerOnDiskTest, TwoTonesInARowFollowEachOtherWithoutAGap) {
  PlayFromNow(Schedule([](Console& c) {
    c.Tone(100, 2);
    c.Tone(200, 1);
  }));
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 1u) << "back to back, one run of sound";
  EXPECT_NEAR(runs[0].LengthMs(rate_), 165.0, 165.0 * kTolerance);
}

TEST_F(SpeakerOnDiskTest, RestOfP1IsTwoSecondsOfSilence) {
  PlayFromNow(Schedule([](Console& c) {
    c.Tone(100, 2);
    c.PlayNotes("P1");
    c.Tone(200, 1);
  }));
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 2u);
  const double gap_ms = Ms(runs[1].start - runs[0].start - runs[0].length, rate_);
  EXPECT_NEAR(gap_ms, 2000.0, 2000.0 * kTolerance);
  EXPECT_NEAR(runs[1].FrequencyHz(rate_), 200.0, 200.0 * kTolerance);
  EXPECT_NEAR(runs[1].LengthMs(rate_), 55.0, 55.0 * kTolerance);
}

// However late the program gets there, nothing sounds after the buffer that was being filled
// when the command silenced the speaker. Counted in the frames the device asked for.
TEST_F(SpeakerOnDiskTest, CommandSilencesTheToneAtOnce) {
  std::int64_t silenced_at = -1;
  host_.on_silence = [&] {
    speaker_->Silence();
    silenced_at = handed_over_;
  };
  const std::int64_t before_tone = handed_over_;
  console_.Tone(100, 20);  // 1.1 s
  const int buffer = speaker_->buffer_frames();
  while (handed_over_ < before_tone + 4 * buffer) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  console_.RunCommand("true");
  const auto runs = Recorded();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LE(runs[0].length, silenced_at - before_tone + buffer);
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

// The times are the schedule's, given to CloseIfIdle: when the card goes is arithmetic.
TEST_F(SpeakerOnDiskTest, LetsGoOfTheCardTwoSecondsAfterTheLastTone) {
  const std::int64_t t0 = Speaker::NowUs();
  speaker_->Play({200, t0, 55000});
  const std::int64_t close_at = t0 + 55000 + Speaker::kIdleCloseUs;
  EXPECT_EQ(speaker_->idle_close_at_us(), close_at);
  speaker_->Play({0, t0 + 55000, 1000000});  // a rest keeps nothing open
  EXPECT_EQ(speaker_->idle_close_at_us(), close_at);
  speaker_->CloseIfIdle(close_at - 1);
  EXPECT_TRUE(speaker_->active());
  speaker_->CloseIfIdle(close_at);
  EXPECT_FALSE(speaker_->active());
  EXPECT_EQ(speaker_->idle_close_at_us(), std::nullopt);
}

TEST_F(SpeakerOnDiskTest, ARestNeverTakesTheCard) {
  speaker_->Close();
  console_.PlayNotes("P64");
  EXPECT_FALSE(speaker_->active());
  EXPECT_EQ(speaker_->idle_close_at_us(), std::nullopt);
}

// After a close for silence the next schedule starts with its first tone and keeps its
// spacing: nothing of the old device's stream is left to delay it.
TEST_F(SpeakerOnDiskTest, ATuneRightAfterTheCloseKeepsItsSchedule) {
  PlayFromNow(Schedule([](Console& c) { c.Tone(100, 2); }));
  while (!speaker_->PlayedOut()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  speaker_->CloseIfIdle(*speaker_->idle_close_at_us());
  ASSERT_FALSE(speaker_->active());
  PlayFromNow(Schedule([](Console& c) {
    c.Tone(200, 1);
    c.PlayNotes("P8");  // 250 ms
    c.Tone(100, 2);
  }));
  ASSERT_TRUE(speaker_->active());
  const auto runs = Recorded();  // the reopened device's file: the tune alone
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].FrequencyHz(rate_), 200.0, 200.0 * kTolerance);
  EXPECT_NEAR(Ms(runs[1].start - runs[0].start, rate_), 55.0 + 250.0, 1.0);
  EXPECT_NEAR(runs[1].LengthMs(rate_), 110.0, 110.0 * kTolerance);
}

TEST_F(SpeakerOnDiskTest, MutedItLetsGoAndNeverTakesTheCard) {
  speaker_->Mute();
  EXPECT_FALSE(speaker_->active());
  console_.Tone(200, 1);
  EXPECT_FALSE(speaker_->active());
}

std::string Slurp(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

// Standard error into a file for as long as it lives.
class StderrToFile {
 public:
  StderrToFile()
      : path_(std::filesystem::temp_directory_path() /
              ("gormelax-stderr-" + std::to_string(::getpid()) + ".log")) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrToFile() {
    Restore();
    std::filesystem::remove(path_);
  }
  std::string Text() {
    Restore();
    return Slurp(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::filesystem::path path_;
  int saved_ = -1;
};

TEST(HeldStderr, PutsItsLineAboveWhatTheLibrariesPrinted) {
  StderrToFile log;
  {
    HeldStderr held;
    (void)!::write(STDERR_FILENO, "ALSA lib: cannot find card '0'\n", 31);
    held.SayFirst("gormelax: sound off: no card");
  }
  (void)!::write(STDERR_FILENO, "later\n", 6);
  EXPECT_EQ(log.Text(), "gormelax: sound off: no card\nALSA lib: cannot find card '0'\nlater\n");
}

TEST(SpeakerWithoutDevice, SaysSoundOffOnceInThePlainestWay) {
  StderrToFile log;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    Speaker speaker;
    speaker.Play({100, Speaker::NowUs(), 110000});
    EXPECT_FALSE(speaker.active());
    speaker.Play({200, Speaker::NowUs(), 55000});
    speaker.Close();  // as for the title's music, after which the next tone tries again
    speaker.Play({100, Speaker::NowUs(), 110000});
    EXPECT_FALSE(speaker.active());
  }
  ::unsetenv("SDL_AUDIODRIVER");
  const std::string text = log.Text();
  EXPECT_EQ(text.rfind("gormelax: sound off: ", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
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
