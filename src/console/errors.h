// The ways a program ends from deep inside: a console error, the break key, or its own end.
#pragma once

#include <stdexcept>
#include <string>

namespace gormelax {

inline constexpr char kIllegalFunctionCall[] = "Illegal function call";
inline constexpr char kOverflow[] = "Overflow";
inline constexpr char kOutOfMemory[] = "Out of memory";

// Caught in main, which shows the error report and ends the program.
class ConsoleError : public std::runtime_error {
 public:
  ConsoleError(const std::string& message, int place)
      : std::runtime_error(message), place_(place) {}
  // Where the failing call stands, shown in the report's address.
  int place() const { return place_; }

 private:
  int place_;
};

// Ctrl+C or Ctrl+Break; caught in main like an error.
class BreakPressed : public std::exception {
 public:
  const char* what() const noexcept override { return "*Break*"; }
};

// EndProgram; caught in main, which gives the terminal back and exits with the code.
class ProgramEnd : public std::exception {
 public:
  explicit ProgramEnd(int exit_code) : exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }
  const char* what() const noexcept override { return "program end"; }

 private:
  int exit_code_;
};

}  // namespace gormelax
