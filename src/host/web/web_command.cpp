// The title's command in a page, where there is no shell: `MP` is played by the host itself,
// anything else is a program that is not there, as the shell says.
#include <functional>
#include <string>
#include <vector>

#include "host/web/page_calls.h"
#include "host/web/page_command.h"
#include "host/web/web_host.h"
#include "mp/module_player.h"

namespace gormelax {
namespace {

// Music needs no haste, only no gaps: this much queued ahead, in pieces of this many frames.
constexpr double kMusicAheadMs = 400;
constexpr int kMusicFrames = 4096;
constexpr std::int64_t kMusicPollUs = 50000;
constexpr std::int64_t kFetchPollUs = 1000000;
constexpr int kFetching = 0;
constexpr int kFetched = 1;

}  // namespace

CommandStatus WebHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                  KeyBuffer& typed_ahead) {
  game_busy_ = true;
  const PageCommand what = ReadPageCommand(command);
  switch (what.kind) {
    case PageCommand::kNothing:
      break;
    case PageCommand::kNotFound:
      WriteCommandLine(NotFoundLine(what.program), grid, cursor);
      break;
    case PageCommand::kUsage:
      WriteCommandLine("usage: MP [-q] FILE", grid, cursor);
      break;
    case PageCommand::kPlay:
      PlayModule(what.file, what.quiet, grid, cursor, typed_ahead);
      break;
  }
  Present(grid, cursor);
  return CommandStatus::kRan;
}

// As MP does: plays until a key is pressed, the key being MP's; an unplayable file is one line
// of error, and with -q it still waits for the key. A key ends the title at once even before
// the file has come.
void WebHost::PlayModule(const std::string& file, bool quiet, Grid& grid, CursorState& cursor,
                         KeyBuffer& typed_ahead) {
  const int breaks_before = keys_.breaks();
  const auto title_key = [&] {
    return !typed_ahead.empty() || !keys_.keys().empty() || keys_.breaks() != breaks_before;
  };
  std::string why;
  if (!FetchUnlessKey(file, title_key, why)) {
    EndTitle(typed_ahead);
    return;
  }
  mp::ModulePlayer player;
  if (why.empty()) why = player.Load(file);
  const int rate_hz = gormelax_audio_rate();
  if (!why.empty()) {
    WriteCommandLine("MP: cannot play " + file + ": " + why, grid, cursor);
    if (!quiet) return;
  } else if (!quiet) {
    WriteCommandLine("Playing " + file + " (" + player.title() + ")" +
                         (rate_hz > 0 ? "" : " with no sound device") + ". Press any key to stop.",
                     grid, cursor);
  }
  Present(grid, cursor);
  const bool playing = why.empty() && rate_hz > 0 && player.Start(rate_hz);
  std::vector<std::int16_t> samples(2 * kMusicFrames);
  while (!title_key()) {
    while (playing && gormelax_music_ahead_ms() < kMusicAheadMs) {
      player.Render(samples.data(), kMusicFrames);
      gormelax_queue_music(samples.data(), kMusicFrames, rate_hz);
    }
    Pump(kMusicPollUs);
  }
  gormelax_stop_music();
  EndTitle(typed_ahead);
}

// False when a key came first: the fetch is abandoned. Else why holds why the file did not
// come, or nothing.
bool WebHost::FetchUnlessKey(const std::string& file, const std::function<bool()>& key,
                             std::string& why) {
  gormelax_fetch_start(file.c_str());
  char reason[128] = "";
  int state = kFetching;
  while ((state = gormelax_fetch_state(reason, sizeof reason)) == kFetching) {
    if (key()) {
      gormelax_fetch_abandon();
      return false;
    }
    Pump(kFetchPollUs);  // the file's coming wakes it
  }
  why = state == kFetched ? "" : reason;
  return true;
}

// The key that ended the title was MP's: the oldest typed ahead, else the page's.
void WebHost::EndTitle(KeyBuffer& typed_ahead) {
  if (!typed_ahead.empty()) {
    typed_ahead.pop_front();
  } else if (!keys_.keys().empty()) {
    keys_.keys().pop_front();
  }
}

}  // namespace gormelax
