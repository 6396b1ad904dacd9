#pragma once

#include <functional>

namespace importer {

// Runs `work` on the one thread of Qt's global thread pool and waits for it to end.
// Qt splits a large picture's conversion or smooth scaling across that pool and waits
// for the parts, but never from one of the pool's own threads: so `work` starts no
// other thread. In the helper's cell that matters: with a thread per core, the threads'
// stacks and memory arenas alone filled its address space on a 15-core machine, and a
// part whose thread could not start left Qt waiting for ever.
void runUnsplit(const std::function<void()>& work);

} // namespace importer
