// Built into kvelo only with AddressSanitizer. When the audio toolkit opens
// FFmpeg's libraries on first use, libavformat brings in libsrt, whose static
// set-up keeps one object for the life of the process where LeakSanitizer
// cannot see it, and every such process would then end in a leak report.
// GLib keeps its first table of interned strings when the table grows
// (readers may still hold it without a lock), so a process that interns more
// than 2048 of them, as the media toolkit of the library window's player
// does, would end in the same kind of report; that toolkit's registry is
// likewise kept to the end. Our own code calls no GLib function. Now and then a run that recorded ends with one block of the
// sound server's client library unaccounted for (88 bytes, allocated inside
// it; its stack ends there, and it never showed with the slower, complete
// stacks); the sound layer's own test programs, which drive that library in
// process, still report its leaks. Leaks of our own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsrt-gnutls.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libpulse.so\n";
}
