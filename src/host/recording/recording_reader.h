// Reads a recording one event at a time, so that a long one need not fit in memory, and
// refuses what is no recording with one clear line: a file that is not text, a line too long
// to be the game's, an event that does not parse. A last line without its line feed is what a
// game killed while writing leaves: it is left out.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/recording/recording_format.h"

namespace gormelax::recording {

// A recording that cannot be read, or that this game does not play as it was recorded; the
// message is one line for the player.
class RecordingFault : public std::runtime_error {
 public:
  explicit RecordingFault(const std::string& message) : std::runtime_error(message) {}
};

class RecordingReader {
 public:
  // Opens the recording and reads its header; throws RecordingFault.
  explicit RecordingReader(const std::string& path);

  // The next event, or nullopt after the last; throws RecordingFault.
  std::optional<Event> Next();

  const Header& header() const { return header_; }
  // The number of the event Next returned last: the events are the lines after the header.
  std::int64_t event_number() const { return line_ - 1; }
  // Whether the last line was cut short and left out; known once Next has said nullopt.
  bool cut_short() const { return cut_short_; }

 private:
  // The next whole line; nullopt at the end.
  std::optional<std::string> Line();
  [[noreturn]] void Fail(const std::string& what) const;

  std::string path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  Header header_;
  std::int64_t line_ = 0;
  bool cut_short_ = false;
  std::int64_t time_us_ = 0;  // that a relative clock reading counts from
};

// Reads the whole recording once, as a check before playing it: throws its first fault, else
// returns the number of events.
std::int64_t CountEvents(const std::string& path);

}  // namespace gormelax::recording
