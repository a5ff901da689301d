#include "host/web/web_host.h"

#include <sys/time.h>

#include <algorithm>
#include <array>
#include <ctime>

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

std::int64_t WebHost::NowUs() {
  return static_cast<std::int64_t>(gormelax_now_ms() * 1000.0);
}

TimeOfDay WebHost::LocalTime() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm local;
  localtime_r(&tv.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

void WebHost::Present(const Grid& grid, const CursorState& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  presented_ = true;
  Draw();
}

void WebHost::Draw() {
  const pixels::Area changed = picture_.Draw(grid_, cursor_, pixels::BlinkPhaseAt(NowUs()));
  if (changed.empty()) return;
  gormelax_show_picture(picture_.pixels(), changed.x, changed.y, changed.width, changed.height);
  drew_since_poll_ = true;
}

void WebHost::PollKeys(KeyBuffer& keys) {
  // The game's key loops poll without pause; once polls keep finding nothing, each one waits
  // a little for a key, which still answers the key the moment it comes.
  still_polls_ = drew_since_poll_ ? 0 : still_polls_ + 1;
  drew_since_poll_ = false;
  const bool idle = idle_polls_ >= kIdlePollsBeforeWait && keys_.keys().empty();
  const bool still = idle && still_polls_ >= kStillPollsBeforeLongWait;
  Pump(still ? kStillWaitUs : idle ? kIdleWaitUs : 0);
  if (keys_.keys().empty()) {
    ++idle_polls_;
    return;
  }
  idle_polls_ = 0;
  still_polls_ = 0;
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
  const int breaks_before = keys_.breaks();
  for (std::int64_t now = NowUs(); keys_.breaks() == breaks_before && now < deadline_us;
       now = NowUs()) {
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
  const std::int64_t now = NowUs();
  std::int64_t until = now + timeout_us;
  if (presented_) {
    if (const auto change = picture_.NextChangeUs(now)) until = std::min(until, *change);
  }
  // Keys come only while the browser has its turn: a poll that does not wait leaves them for
  // the next one that does.
  const std::int64_t wait_us = until - now;
  if (wait_us > 0) gormelax_wait(static_cast<int>((wait_us + 999) / 1000));
  keys_.Take();
  if (presented_) Draw();
}

void WebHost::QueueNote(const Note& note) {
  if (note.frequency_hz == 0) return;
  gormelax_play_note(note.frequency_hz, static_cast<double>(note.start_us) / 1000.0,
                     static_cast<double>(note.length_us) / 1000.0,
                     static_cast<double>(NowUs()) / 1000.0);
}

void WebHost::SilenceSpeaker() {
  gormelax_silence();
}

void WebHost::TellPageTheProgramEnded(int exit_code) {
  gormelax_program_ended(exit_code);
}

}  // namespace gormelax
