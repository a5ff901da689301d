// Writes the title music: metalsyn_tool FILE
#include <cstdio>
#include <exception>
#include <fstream>

#include "music/metalsyn.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: metalsyn_tool FILE\n");
    return 2;
  }
  try {
    // Built before the file is opened, so a module that is refused throws without truncating what
    // is already there.
    const auto bytes = gormelax::music::WriteProtracker(gormelax::music::Metalsyn());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, which flushes: one test covers a failed open, write or flush.
    if (!out) {
      std::fprintf(stderr, "metalsyn_tool: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "metalsyn_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
