#include "host/recording/recording_reader.h"

#include <cerrno>
#include <cstring>

namespace gormelax::recording {

RecordingReader::RecordingReader(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb"), &std::fclose) {
  if (!file_) throw RecordingFault("cannot read " + path + ": " + std::strerror(errno));
  const std::optional<std::string> first = Line();
  if (!first) {
    throw RecordingFault(path_ + ": not a GORMELAX recording (" +
                         (cut_short_ ? "it ends inside its header)" : "it is empty)"));
  }
  HeaderOrError header = ParseHeader(*first);
  if (!header.header) throw RecordingFault(path_ + ": " + header.error);
  header_ = *header.header;
}

void RecordingReader::Fail(const std::string& what) const {
  throw RecordingFault(path_ + ": line " + std::to_string(line_) + ": " + what);
}

std::optional<std::string> RecordingReader::Line() {
  std::string line;
  ++line_;
  for (;;) {
    const int c = std::getc(file_.get());
    if (c == EOF) {
      if (std::ferror(file_.get())) Fail(std::string("cannot read: ") + std::strerror(errno));
      // Bytes without a line feed are dropped and flagged; a file that ends after a whole line
      // leaves this false.
      cut_short_ = !line.empty();
      return std::nullopt;
    }
    if (c == '\n') return line;
    // A carriage return is refused too, so a file with CRLF line ends does not pass.
    if (c < 0x20 || c >= 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", c);
      Fail(std::string("a byte that is not text (") + code + "): this is no recording");
    }
    if (line.size() >= kLongestLine) {
      Fail("longer than " + std::to_string(kLongestLine) + " bytes: this is no recording");
    }
    line += static_cast<char>(c);
  }
}

std::optional<Event> RecordingReader::Next() {
  const std::optional<std::string> line = Line();
  if (!line) return std::nullopt;
  EventOrError event = ParseEvent(*line);
  if (!event.error.empty()) Fail(event.error);
  Event& e = event.event;
  if (e.kind == EventKind::kClock && e.relative) {
    e.relative = false;
    // After a time of 1234567, c +19000 becomes 1253567.
    e.time_us += time_us_;
    if (e.time_us > kLatestUs) Fail("a clock reading past any clock");
  }
  // Key polls move the base too, as they do in RecordingHost; the two must agree.
  if (e.kind == EventKind::kClock || e.kind == EventKind::kKeys) time_us_ = e.time_us;
  return std::move(e);
}

std::int64_t CountEvents(const std::string& path) {
  RecordingReader reader(path);
  std::int64_t count = 0;
  while (reader.Next()) ++count;
  return count;
}

}  // namespace gormelax::recording
