// Linked into the sanitizer builds of the programs that open SDL's video: SDL keeps its D-Bus
// connection (and the library's own caches) until the process ends, which LeakSanitizer
// reports as leaks that are not the game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libSDL2-2.0.so\n";
}
