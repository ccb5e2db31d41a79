// Built into kvelo only with AddressSanitizer. When the audio toolkit opens
// FFmpeg's libraries on first use, libavformat brings in libsrt, whose static
// set-up keeps one object for the life of the process where LeakSanitizer
// cannot see it, and every such process would then end in a leak report.
// GLib keeps its first table of interned strings when the table grows
// (readers may still hold it without a lock), so a process that interns more
// than 2048 of them, as the media toolkit of the library window's player
// does, would end in the same kind of report. Our own code calls no GLib
// function. Leaks of our own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsrt-gnutls.so\n"
           "leak:libglib-2.0.so\n";
}
