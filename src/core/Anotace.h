#pragma once

// clang's thread-safety analysis: which lock guards a member, which lock a
// function needs or takes. clang checks them at compile time (the build's
// KVELO_THREAD_SAFETY option turns the warnings into errors); other compilers
// see nothing.
#if defined(__clang__)
#define KVELO_ANOTACE(x) __attribute__((x))
#else
#define KVELO_ANOTACE(x)
#endif

#define KVELO_CAPABILITY(x) KVELO_ANOTACE(capability(x))
#define KVELO_SCOPED_CAPABILITY KVELO_ANOTACE(scoped_lockable)
#define KVELO_GUARDED_BY(x) KVELO_ANOTACE(guarded_by(x))
#define KVELO_PT_GUARDED_BY(x) KVELO_ANOTACE(pt_guarded_by(x))
#define KVELO_REQUIRES(...) KVELO_ANOTACE(requires_capability(__VA_ARGS__))
#define KVELO_ACQUIRE(...) KVELO_ANOTACE(acquire_capability(__VA_ARGS__))
#define KVELO_RELEASE(...) KVELO_ANOTACE(release_capability(__VA_ARGS__))
#define KVELO_TRY_ACQUIRE(...) KVELO_ANOTACE(try_acquire_capability(__VA_ARGS__))
#define KVELO_EXCLUDES(...) KVELO_ANOTACE(locks_excluded(__VA_ARGS__))
#define KVELO_RETURN_CAPABILITY(x) KVELO_ANOTACE(lock_returned(x))
#define KVELO_NO_THREAD_SAFETY_ANALYSIS KVELO_ANOTACE(no_thread_safety_analysis)
