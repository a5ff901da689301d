// The host of the web page: the game on a canvas, keys from the page, Web Audio for the
// speaker and the title music. Its waits sleep through Asyncify, so the console's blocking
// calls run unchanged while the browser goes on drawing and taking keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/host.h"
#include "host/pixels/screen_picture.h"
#include "host/web/page_keys.h"

namespace gormelax {

class WebHost : public Host {
 public:
  // A Pump's timeout that waits for a key (or what blinks) with no limit.
  static constexpr std::int64_t kUntilKey = -1;

  WebHost();
  ~WebHost() override;

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t deadline_us) override;
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  void Present(const Grid& grid, const CursorState& cursor) override;
  void QueueNote(const Note& note) override;
  void SilenceSpeaker() override;
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;

  // Called by main once the program is over, however it ended.
  static void TellPageTheProgramEnded(int exit_code);

 private:
  // Waits up to timeout_us for a key, no longer than the picture's next blink; then takes the
  // keys that came and redraws what blinked.
  void Pump(std::int64_t timeout_us);
  // Cut short by a break that comes during the sleep and, when asked, by any key.
  void Sleep(std::int64_t deadline_us, bool wake_on_key);
  void Draw();
  // The clock, read by the host itself.
  std::int64_t Now() const;
  // Plays the module until a key comes; the key is the command's.
  void PlayModule(const std::string& file, bool quiet, Grid& grid, CursorState& cursor,
                  KeyBuffer& typed_ahead);
  bool FetchUnlessKey(const std::string& file, const std::function<bool()>& key, std::string& why);
  void EndTitle(KeyBuffer& typed_ahead);

  PageKeys keys_;
  pixels::ScreenPicture picture_;
  Grid grid_{};
  CursorState cursor_{};
  bool presented_ = false;
  int idle_polls_ = 0;
  // Polls in a row between which the game did nothing but poll; set by every host call that
  // shows it doing something else (the clock, a note, a sleep, a change on the screen).
  int quiet_polls_ = 0;
  bool game_busy_ = true;
};

}  // namespace gormelax
