#include "frontend/command_line.h"

#include <getopt.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace gormelax {
namespace {

// Control characters shown as \xNN, so that an argument cannot move the cursor or change the
// colours of the terminal it is shown on. The line's own end stays.
std::string Escaped(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    const bool line_end = code == '\n' && i + 1 == text.size();
    if ((code < 0x20 || code == 0x7f) && !line_end) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", code);
      shown += escape;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

CommandLine Refused(const std::string& said) {
  CommandLine line;
  line.action = CommandLine::Action::kRefuse;
  line.refusal = Escaped(said) + "Try 'gormelax --help' for more information.\n";
  return line;
}

// A positive whole or fractional number, as people write one: 2, 0.5, .5, 1.25. Read by hand,
// since strtod follows the locale's decimal point and accepts "inf" and hex.
bool ReadSpeed(const char* text, double& speed) {
  double whole = 0, divisor = 1;
  int points = 0, figures = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      ++points;
    } else if (*c >= '0' && *c <= '9') {
      ++figures;
      whole = whole * 10 + (*c - '0');
      if (points > 0) divisor *= 10;
    } else {
      return false;
    }
  }
  if (points > 1 || figures == 0) return false;
  const double value = whole / divisor;
  if (!std::isfinite(value) || value <= 0) return false;
  speed = value;
  return true;
}

std::string Quoted(const std::string& argument) {
  return "'" + argument + "'";
}

enum : int { kSquarePixels = 0x100, kIntegerScale, kRecord, kReplay, kReplaySpeed, kCheck };
constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"window", no_argument, nullptr, 'w'},
    {"square-pixels", no_argument, nullptr, kSquarePixels},
    {"integer-scale", no_argument, nullptr, kIntegerScale},
    {"mute", no_argument, nullptr, 'm'},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"replay-speed", required_argument, nullptr, kReplaySpeed},
    {"check", no_argument, nullptr, kCheck},
    {nullptr, 0, nullptr, 0},
};
constexpr const char* kShortOptions = "hVwm";

// What glibc's getopt_long prints for the '?' it has just returned, in its words. `seen` is its
// optopt: the short option it did not know, or the long option whose argument was wrong, or 0
// for a long option it could not tell; `argument` is then the long option as typed.
std::string GetoptWords(int seen, const std::string& argument) {
  if (seen >= 0x100 || (seen != 0 && std::strchr(kShortOptions, seen) != nullptr)) {
    const option* found = kOptions;
    while (found->val != seen) ++found;
    const std::string name = std::string("'--") + found->name + "'";
    if (argument.find('=') != std::string::npos) {
      return "gormelax: option " + name + " doesn't allow an argument\n";
    }
    return "gormelax: option " + name + " requires an argument\n";
  }
  if (seen != 0)
    return std::string("gormelax: invalid option -- '") + static_cast<char>(seen) + "'\n";
  // A long option no name begins with, or more than one does and none is it.
  const std::string typed = argument.substr(2, argument.find('=') - 2);
  std::string possibilities;
  int begun = 0;
  for (const option* o = kOptions; o->name != nullptr; ++o) {
    if (std::string_view(o->name).substr(0, typed.size()) == typed) {
      possibilities += std::string(" '--") + o->name + "'";
      ++begun;
    }
  }
  if (begun > 1) {
    return "gormelax: option '--" + typed + "' is ambiguous; possibilities:" + possibilities + "\n";
  }
  return "gormelax: unrecognized option " + Quoted(argument) + "\n";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt names the program by argv[0] and moves the arguments about: copies of our own.
  std::vector<std::string> copies{"gormelax"};
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  // getopt keeps its place in globals: a fresh start, whatever it read before. It prints
  // nothing itself (opterr), so that its words can be escaped and go where the caller says.
  CommandLine line;
  optind = 0;
  opterr = 0;
  for (int option;
       (option = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'h':
        line.action = CommandLine::Action::kHelp;
        return line;
      case 'V':
        line.action = CommandLine::Action::kVersion;
        return line;
      case 'w':
        line.window = true;
        break;
      case kSquarePixels:
        line.window = line.square_pixels = true;
        break;
      case kIntegerScale:
        line.window = line.integer_scale = true;
        break;
      case 'm':
        line.mute = true;
        break;
      case kRecord:
      case kReplay:
        if (*optarg == '\0') {
          return Refused(std::string("gormelax: option '--") +
                         (option == kRecord ? "record" : "replay") + "' needs a file name\n");
        }
        (option == kRecord ? line.record_path : line.replay_path) = optarg;
        break;
      case kReplaySpeed:
        if (!ReadSpeed(optarg, line.replay_speed)) {
          return Refused("gormelax: invalid replay speed: " + Quoted(optarg) +
                         " (a positive number is wanted)\n");
        }
        break;
      case kCheck:
        line.check = true;
        break;
      default:  // '?'
        return Refused(GetoptWords(optopt, argv[optind - 1]));
    }
  }
  if (optind < argc) return Refused("gormelax: extra operand " + Quoted(argv[optind]) + "\n");
  if (line.check && line.replay_path.empty()) {
    return Refused("gormelax: option '--check' needs '--replay FILE'\n");
  }
  if (!line.record_path.empty() && !line.replay_path.empty()) {
    return Refused("gormelax: option '--record' does not go with '--replay'\n");
  }
  return line;
}

std::string UsageText() {
  return "Usage: gormelax [OPTION]...\n"
         "Shoot the slug before it crosses the field: a text-mode arcade game, played in\n"
         "the terminal it is started from, or in a window of its own.\n"
         "\n"
         "  -w, --window          play in a window instead of the terminal\n"
         "      --square-pixels   play in the window with square pixels, not stretched to 4:3\n"
         "      --integer-scale   play in the window scaled by whole factors only\n"
         "  -m, --mute            no sound at all: no beeps, no title music\n"
         "      --record FILE     write the game to the recording FILE as it is played\n"
         "      --replay FILE     play the recording FILE back; the keys do not reach it\n"
         "      --replay-speed N  play it back N times as fast (2, 0.5, ...; default 1)\n"
         "      --check           with --replay: play it at once, unseen, and say how it ended\n"
         "  -h, --help            show this help and exit\n"
         "  -V, --version         show the version and exit\n"
         "\n"
         "Started without a terminal but with a display, the game opens its window.\n"
         "Exit status: 0 for the game's own end, 1 after an error or a break, 2 for a\n"
         "wrong command line. The keys of every screen are in gormelax(6).\n";
}

std::string VersionText() {
  return "gormelax " GORMELAX_VERSION
         "\n"
         "Copyright (C) 2026 The GORMELAX developers.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "The window's letters are Terminus Font's, under the SIL Open Font License 1.1.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

HostKind ChooseHost(const CommandLine& line, bool has_terminal, bool has_display) {
  if (line.window || (!has_terminal && has_display)) return HostKind::kWindow;
  return HostKind::kTerminal;
}

}  // namespace gormelax
