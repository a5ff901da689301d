// The report that ends the program after an error or the break key.
#include <cstdio>

#include "console/console.h"

namespace gormelax {
namespace {
constexpr char kModuleName[] = "GORMELAX";  // eight characters
constexpr int kCodeSegment = 0x1A3F;
constexpr std::int64_t kReportPauseUs = 500000;
}  // namespace

void Console::ReportError(const std::exception& error, int place) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", kCodeSegment, (place * 0x37) & 0xFFFF);
  EndLine();
  PrintText(std::string(error.what()) + " in " + "module " + kModuleName + " at address " +
            address);
  EndLine();
  FinishReport();
}

void Console::ReportBreak() {
  keys_.clear();
  PrintText("*Break*");
  FinishReport();
}

// Waits for one key, which the break key also is here.
void Console::FinishReport() {
  EndLine();
  PrintText("Hit any key to return to system");
  Present();
  const std::int64_t pause_end = host_.NowUs() + kReportPauseUs;
  while (host_.NowUs() < pause_end) host_.SleepUntilUs(pause_end);
  keys_.clear();
  host_.PollKeys(keys_);
  keys_.clear();
  (void)host_.TakeBreak();
  // Nothing more happens until the key.
  while (keys_.empty() && !host_.TakeBreak()) {
    Present();
    host_.WaitForKeys(keys_);
  }
  keys_.clear();
  EndLine();
  SilenceSpeaker();
  state_.cursor_visible = true;
  Present();
}

}  // namespace gormelax
