// Work over many independent items shared out to the machine's cores: the bodies of a large
// page, the keys of a large index. Small jobs stay on the calling thread, where starting threads
// would cost more than it saves.
#pragma once

#include <cstddef>
#include <functional>

namespace parallel {

// The most threads a job is shared out to (the calling thread among them).
std::size_t most_threads();

// How many stretches a job of n items is shared out in, with at least min_per_thread items a
// stretch: one for a small job, at most most_threads().
std::size_t stretches_for(std::size_t n, std::size_t min_per_thread);

// Calls work(part, begin, end) for `parts` consecutive stretches of [0, n) (fewer when n is
// smaller), numbered from 0, the calling thread taking the first
// and each other one a thread of its own (threads are kept from call to call, and a call made
// while another runs starts more); returns when all are done. An exception thrown by any
// stretch is thrown again here once all have ended.
void for_parts(std::size_t n, std::size_t parts,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& work);

// Starts the threads a job of most_threads() parts would take, where they are not waiting
// already: a large index's open maps its fresh memory while its first build runs, and a thread
// started then waits for that mapping.
void start_threads();

// Calls work(begin, end) over the stretches_for(n, min_per_thread) stretches that together cover
// [0, n) once, as for_parts does.
void for_stretches(std::size_t n, std::size_t min_per_thread,
                   const std::function<void(std::size_t, std::size_t)>& work);

// Runs work on a thread of the module's own, one job after another in the order given, while
// the caller goes on without waiting: freeing a large index's records after a render, which
// nothing waits for. A job that throws ends alone. Where no thread can be started the caller
// runs it.
void in_background(std::function<void()> work);

}  // namespace parallel
