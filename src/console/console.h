// The text console the game is written against: the screen and its printing rules, the
// keyboard buffer, tones, the clock, random numbers, busy delays, the external command,
// line input and the number format. It owns all of its state and knows nothing of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/screen.h"
#include "console/tone_schedule.h"

namespace gormelax {

// The length of one busy-delay count. Every pause of the game is a number of counts, so this
// one constant sets the pace of shots, droppings, the shield flash and the title's caption.
inline constexpr std::int64_t kBusyDelayCountUs = 100;
// A 32-bit real counter cannot count past 2^24, so no busy delay is longer than this.
inline constexpr float kLargestBusyDelay = 16777216.0f;

// Everything the console remembers besides the grid, the keys, the tones and the seed.
struct ConsoleState {
  int row = 1;
  // 81 means a pending wrap: column 80 has just been written.
  int column = 1;
  int foreground = 7;  // 0-31; 16-31 blink
  int background = 0;  // 0-15; 8-15 show as 0-7
  int border = 0;
  std::uint8_t attribute = 7;
  int window_top = 1;
  int window_bottom = 24;
  bool cursor_visible = false;
  friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

class Console {
 public:
  explicit Console(Host& host);

  // Screen and keyboard. Integer arguments come as the game's reals and are rounded here.
  void HideKeyLine();
  void SetTextWindow(float top, float bottom);
  void ClearScreen();
  void Locate(float row, float column, std::optional<float> cursor = std::nullopt);
  void SetColour(std::optional<float> foreground, std::optional<float> background = std::nullopt,
                 std::optional<float> border = std::nullopt);
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text);
  void PrintNumber(float value, bool end_line);
  std::string PollKey();

  // Tones, clock, chance, delays, the command, the end.
  void Tone(float frequency, float duration_ticks);
  void PlayNotes(std::string_view music);
  float Clock();
  void Reseed(double value);
  float Random();
  void BusyDelay(float counts);
  void RunCommand(std::string_view command);
  [[noreturn]] void EndProgram();

  // Line input.
  std::string InputLine(std::string_view prompt);
  float InputNumber(std::string_view prompt);

  // The error report, shown by main after a ConsoleError or the break key. Both return once
  // the player has pressed a key; the program then ends.
  void ReportError(const std::exception& error, int place);
  void ReportBreak();

  // Pacing for the game: the host's monotonic clock and a wait that shows the screen first.
  std::int64_t NowUs() {
    acted_ = true;
    return host_.NowUs();
  }
  void WaitUntilUs(std::int64_t deadline_us);
  // As WaitUntilUs, but over as soon as a key is waiting, so that the next PollKey answers
  // it at once.
  void WaitUntilUsOrKey(std::int64_t deadline_us);

  const Grid& grid() const { return grid_; }
  const ConsoleState& state() const { return state_; }
  std::uint32_t seed() const { return seed_; }
  const ToneSchedule& tones() const { return tones_; }

 private:
  // Writing (print.cpp).
  void WriteText(std::string_view text, bool fit_rule);
  void PutCharacter(std::uint8_t code);
  void EndLine();
  void ScrollWindow();
  void BlankRow(int row);
  void ClearWindow();
  void Beep();
  void BeepUnlessBeeping();

  // Keys (keyboard.cpp).
  void CheckBreak();
  std::string WaitForKey();
  void FinishReport();

  void Present();
  void QueueTone(int frequency_hz, std::int64_t length_us);
  void WaitForSoundAllButFinished();
  void SilenceSpeaker();

  // Line input (line_input.cpp).
  std::string ReadEditedLine();
  void RedoFromStart(bool overflow);

  Host& host_;
  // Whether the game has done anything but poll since its last poll; what it showed and
  // where it stood then. Polls that find nothing, with nothing done between, are a game
  // that only waits for a key.
  bool acted_ = true;
  Grid polled_grid_{};
  ConsoleState polled_state_{};
  Grid grid_{};
  ConsoleState state_{};
  KeyBuffer keys_;
  ToneSchedule tones_;
  std::uint32_t seed_ = 327680;  // 050000 hex
};

// The largest whole number not above the value.
float IntegerPart(float value);

}  // namespace gormelax
