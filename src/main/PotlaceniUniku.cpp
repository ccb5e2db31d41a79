// Built into kvelo only with AddressSanitizer. When the audio toolkit opens
// FFmpeg's libraries on first use, libavformat brings in libsrt, whose static
// set-up keeps one object for the life of the process where LeakSanitizer
// cannot see it, and every such process would then end in a leak report.
// Leaks of our own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsrt-gnutls.so\n";
}
