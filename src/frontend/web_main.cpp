// GORMELAX in a web page: the same game on the web host; the page is told when it ends. Every
// game is recorded, for the page to save; a recording opened in the page is played instead.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "frontend/program.h"
#include "host/recording/playback.h"
#include "host/recording/recording_host.h"
#include "host/web/web_host.h"

extern "C" int gormelax_take_opened_recording(const char* path);

namespace {

constexpr char kRecordingPath[] = "/gormelax.rec";
constexpr char kOpenedPath[] = "/opened.rec";

int RunGameOn(gormelax::Host& host) {
  gormelax::Console console(host);
  gormelax::Game game(console);
  return gormelax::RunProgram(game);
}

int PlayInPage(gormelax::Host& host) {
  namespace recording = gormelax::recording;
  if (gormelax_take_opened_recording(kOpenedPath)) {
    const recording::PlaybackResult result =
        recording::PlayRecording(kOpenedPath, host, {.paced = true}, RunGameOn);
    if (result.end == recording::PlaybackResult::End::kFault) {
      std::fprintf(stderr, "gormelax: %s\n", result.message.c_str());
    }
    return result.end == recording::PlaybackResult::End::kPlayedToItsEnd ? 0 : 1;
  }
  recording::RecordingHost recorder(host, kRecordingPath, GORMELAX_VERSION);
  const int code = RunGameOn(recorder);
  recorder.Finish(code);
  return code;
}

}  // namespace

int main() {
  int code = 1;
  try {
    gormelax::WebHost host;
    code = PlayInPage(host);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gormelax: %s\n", e.what());
  }
  gormelax::WebHost::TellPageTheProgramEnded(code);
  return code;
}
