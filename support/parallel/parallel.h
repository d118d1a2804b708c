// Work over many independent items shared out to the machine's cores: the bodies of a large
// page, the keys of a large index. Small jobs stay on the calling thread, where starting threads
// would cost more than it saves.
#pragma once

#include <cstddef>
#include <functional>

namespace parallel {

// The most threads a job is shared out to (the calling thread among them).
std::size_t most_threads();

// Calls work(part, begin, end) for `parts` consecutive stretches of [0, n) (fewer when n is
// smaller), numbered from 0, the calling thread taking the first
// and each other one a thread of its own; returns when all are done. An exception thrown by any
// stretch is thrown again here once all have ended.
void for_parts(std::size_t n, std::size_t parts,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& work);

// Calls work(begin, end) over stretches that together cover [0, n) once, each on a thread of its
// own, the calling thread taking the first; returns when all are done. With fewer than
// min_per_thread items a thread, the stretches are fewer (one, on the calling thread, for a
// small n). An exception thrown by any stretch is thrown again here once all have ended.
void for_stretches(std::size_t n, std::size_t min_per_thread,
                   const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace parallel
