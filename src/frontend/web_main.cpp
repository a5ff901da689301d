// GORMELAX in a web page: the same game on the web host; the page is told when it ends.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "frontend/program.h"
#include "host/web/web_host.h"

int main() {
  int code = 1;
  try {
    gormelax::WebHost host;
    gormelax::Console console(host);
    gormelax::Game game(console);
    code = gormelax::RunProgram(game);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gormelax: %s\n", e.what());
  }
  gormelax::WebHost::TellPageTheProgramEnded(code);
  return code;
}
