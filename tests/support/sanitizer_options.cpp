// Options for the sanitizer builds, compiled into every test program so that no
// environment needs to be set up around them.
extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

// Leaks inside system libraries we do not own (X11, Mesa, fontconfig, ...).
const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libdbus\n"
         "leak:libGLX\n"
         "leak:libGL\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libasound\n"
         "leak:libpulse\n";
}
}
