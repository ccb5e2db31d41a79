#pragma once

#include "core/PodrizenyProces.h"

#include <sys/types.h>
#include <memory>

// The registry of running child processes, shared by every runner, so that
// quitting the application can end them all. Its lock is never held while
// waiting for a child.
namespace kvelo::PodrizeneProcesy {

// Registers a started child; its runner removes it once it has collected it.
void pridej(std::shared_ptr<PodrizenyProces> proces);
// Removing a child that is not registered does nothing.
void odeber(const std::shared_ptr<PodrizenyProces>& proces);
int pocet();

// True from the moment ukonciVse starts; never cleared. Runners start no
// child once it is set.
bool ukoncuje();

// At quit: sets ukoncuje, resumes every registered child that still runs (a
// stopped one could not end), asks each to terminate, waits up to `limit`
// seconds in 0.05 s steps, then kills those still running. A child that
// leads its own group gets each signal with its whole group. Returns how
// many were running. The entries stay; their runners remove them.
int ukonciVse(double limit = 2);

// Sends a signal to the registered child with this process id, through its
// process descriptor: a process that merely got the same id later is never
// hit. False when no such child is registered or it no longer exists.
bool posliSignal(pid_t pid, int signal);

// Sets the scheduling priority (nice value) of the registered child with this
// process id while it has not ended. False when no such child runs or the
// system refused.
bool nastavPrioritu(pid_t pid, int nice);

}  // namespace kvelo::PodrizeneProcesy
