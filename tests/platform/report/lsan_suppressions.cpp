// Leaks that are not ours, for the sanitizer runs: cairo keeps the
// fontconfig patterns of the faces it resolved in caches of its own until
// the process ends. LeakSanitizer asks the program for these lines.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
