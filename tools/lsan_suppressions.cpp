// Linked into the sanitizer builds of the programs that open SDL's video: SDL keeps its D-Bus
// connection until the process ends, which LeakSanitizer reports as a leak that is not the
// game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

// The suppressed leak is not news: say nothing of it on the program's standard error.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
