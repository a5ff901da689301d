#include "host/web/web_host.h"

#include <sys/time.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>

#include "host/pixels/glyph_table.h"
#include "host/web/page_calls.h"

namespace gormelax {
namespace {

// The glyphs as the page's tests read them: 16 rows of each code.
std::array<std::uint8_t, 256 * pixels::kGlyphHeight> GlyphRows() {
  std::array<std::uint8_t, 256 * pixels::kGlyphHeight> rows{};
  for (int code = 0; code < 256; ++code) {
    const pixels::Glyph& glyph = pixels::GlyphOf(static_cast<std::uint8_t>(code));
    std::copy(glyph.begin(), glyph.end(), rows.begin() + code * pixels::kGlyphHeight);
  }
  return rows;
}

}  // namespace

WebHost::WebHost() {
  static const auto glyph_rows = GlyphRows();
  gormelax_publish(grid_.data(), &cursor_, glyph_rows.data());
}

// The picture left behind shows its blinking text and the cursor, as a terminal keeps them.
WebHost::~WebHost() {
  if (!presented_) return;
  const pixels::Area changed = picture_.Draw(grid_, cursor_, pixels::BlinkPhase{});
  if (!changed.empty()) {
    gormelax_show_picture(picture_.pixels(), changed.x, changed.y, changed.width, changed.height);
  }
}

// The game's reading of the clock; the host's own readings (Now) do not count as the game's.
std::int64_t WebHost::NowUs() {
  game_busy_ = true;
  return Now();
}

std::int64_t WebHost::Now() const {
  return static_cast<std::int64_t>(gormelax_now_ms() * 1000.0);
}

TimeOfDay WebHost::LocalTime() {
  game_busy_ = true;
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm local;
  localtime_r(&tv.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

void WebHost::Present(const Grid& grid, const CursorState& cursor) {
  if (grid != grid_ || cursor != cursor_) game_busy_ = true;
  grid_ = grid;
  cursor_ = cursor;
  presented_ = true;
  Draw();
}

void WebHost::Draw() {
  const pixels::Area changed = picture_.Draw(grid_, cursor_, pixels::BlinkPhaseAt(Now()));
  if (changed.empty()) return;
  gormelax_show_picture(picture_.pixels(), changed.x, changed.y, changed.width, changed.height);
}

void WebHost::PollKeys(KeyBuffer& keys) {
  // The game's key loops poll without pause; once polls keep finding nothing, each one waits
  // a little for a key, which still answers the key the moment it comes. A game that between
  // its polls reads no clock, plays no note, sleeps nowhere and changes nothing on the screen
  // waits for a key and nothing else: then a poll waits for the key itself, with no timer but
  // for what blinks.
  quiet_polls_ = game_busy_ ? 0 : quiet_polls_ + 1;
  game_busy_ = false;
  const bool idle = idle_polls_ >= kIdlePollsBeforeWait && keys_.keys().empty();
  const bool only_keys = idle && quiet_polls_ >= kIdlePollsBeforeWait;
  Pump(only_keys ? kUntilKey : idle ? kIdleWaitUs : 0);
  if (keys_.keys().empty()) {
    ++idle_polls_;
    return;
  }
  idle_polls_ = 0;
  for (std::string& key : keys_.keys()) keys.Push(std::move(key));
  keys_.keys().clear();
}

void WebHost::SleepUntilUs(std::int64_t deadline_us) {
  Sleep(deadline_us, false);
}

void WebHost::SleepUntilKeyOrUs(std::int64_t deadline_us) {
  Sleep(deadline_us, true);
}

void WebHost::Sleep(std::int64_t deadline_us, bool wake_on_key) {
  idle_polls_ = 0;
  game_busy_ = true;
  const int breaks_before = keys_.breaks();
  for (std::int64_t now = Now(); keys_.breaks() == breaks_before && now < deadline_us;
       now = Now()) {
    if (wake_on_key && !keys_.keys().empty()) return;
    Pump(deadline_us - now);
  }
}

bool WebHost::TakeBreak() {
  return keys_.TakeBreak();
}

void WebHost::Pump(std::int64_t timeout_us) {
  // Away from the player the game stands still, with no timer, until the player is back.
  if (gormelax_away()) {
    while (gormelax_away()) gormelax_wait(-1);
    keys_.Take();
    return;
  }
  const std::int64_t now = Now();
  std::optional<std::int64_t> until;
  if (timeout_us != kUntilKey) until = now + timeout_us;
  if (presented_) {
    if (const auto change = picture_.NextChangeUs(now))
      until = std::min(until.value_or(*change), *change);
  }
  // Keys come only while the browser has its turn: a poll that does not wait leaves them for
  // the next one that does.
  if (!until) {
    gormelax_wait(-1);
  } else if (const std::int64_t wait_us = *until - now; wait_us > 0) {
    gormelax_wait(static_cast<int>((wait_us + 999) / 1000));
  }
  keys_.Take();
  if (presented_) Draw();
}

void WebHost::QueueNote(const Note& note) {
  game_busy_ = true;
  if (note.frequency_hz == 0) return;
  gormelax_play_note(note.frequency_hz, static_cast<double>(note.start_us) / 1000.0,
                     static_cast<double>(note.length_us) / 1000.0,
                     static_cast<double>(Now()) / 1000.0);
}

void WebHost::SilenceSpeaker() {
  gormelax_silence();
}

void WebHost::TellPageTheProgramEnded(int exit_code) {
  gormelax_program_ended(exit_code);
}

}  // namespace gormelax
