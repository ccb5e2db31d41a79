#pragma once

namespace kvelo {

// Gives the memory freed since the last call back to the system. Work spread
// over every core frees its records in each thread's own heap, where the
// allocator keeps them between the blocks that stay: a process that let go
// of a large cache would otherwise keep its size.
void vratUvolnenouPamet();

}  // namespace kvelo
