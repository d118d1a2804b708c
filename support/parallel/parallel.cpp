#include "support/parallel/parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

std::size_t most_threads() {
  // Beyond eight, memory rather than cores bounds the jobs we share out.
  const std::size_t cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores, 1, 8);
}

void for_stretches(std::size_t n, std::size_t min_per_thread,
                   const std::function<void(std::size_t, std::size_t)>& work) {
  if (n == 0) return;
  const std::size_t threads =
      std::clamp<std::size_t>(n / std::max<std::size_t>(min_per_thread, 1), 1, most_threads());
  if (threads == 1) return work(0, n);
  std::vector<std::exception_ptr> failed(threads);
  auto run = [&](std::size_t k) {
    try {
      work(n * k / threads, n * (k + 1) / threads);
    } catch (...) {
      failed[k] = std::current_exception();
    }
  };
  std::vector<std::thread> started;
  started.reserve(threads - 1);
  std::size_t k = 1;
  try {
    for (; k < threads; ++k) started.emplace_back(run, k);
  } catch (const std::system_error&) {
    // No more threads to be had: the calling thread does the rest.
  }
  run(0);
  for (std::size_t rest = k; rest < threads; ++rest) run(rest);
  for (std::thread& t : started) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

}  // namespace parallel
