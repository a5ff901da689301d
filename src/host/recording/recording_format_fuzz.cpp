// Lines of any bytes as recording events and headers: refused or read, never a crash, and an
// event read writes out as a line that reads back as the same event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/recording/recording_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gormelax::recording;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  (void)ParseHeader(line);
  const EventOrError event = ParseEvent(line);
  if (!event.error.empty()) return 0;
  const std::string written = EventLine(event.event);
  const EventOrError again = ParseEvent(written);
  if (!again.error.empty() || EventLine(again.event) != written) std::abort();
  return 0;
}
