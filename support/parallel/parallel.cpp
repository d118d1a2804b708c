#include "support/parallel/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

std::size_t most_threads() {
  // Beyond eight, memory rather than cores bounds the jobs we share out.
  const std::size_t cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores, 1, 8);
}

std::size_t stretches_for(std::size_t n, std::size_t min_per_thread) {
  return std::clamp<std::size_t>(n / std::max<std::size_t>(min_per_thread, 1), 1, most_threads());
}

void for_parts(std::size_t n, std::size_t parts,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
  if (n == 0) return;
  parts = std::clamp<std::size_t>(parts, 1, n);
  if (parts == 1) return work(0, 0, n);
  std::vector<std::exception_ptr> failed(parts);
  auto run = [&](std::size_t k) {
    try {
      work(k, n * k / parts, n * (k + 1) / parts);
    } catch (...) {
      failed[k] = std::current_exception();
    }
  };
  std::vector<std::thread> started;
  started.reserve(parts - 1);
  std::size_t k = 1;
  try {
    for (; k < parts; ++k) started.emplace_back(run, k);
  } catch (const std::system_error&) {
    // No more threads to be had: the calling thread does the rest.
  }
  run(0);
  for (std::size_t rest = k; rest < parts; ++rest) run(rest);
  for (std::thread& t : started) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

void for_stretches(std::size_t n, std::size_t min_per_thread,
                   const std::function<void(std::size_t, std::size_t)>& work) {
  for_parts(n, stretches_for(n, min_per_thread),
            [&](std::size_t, std::size_t b, std::size_t e) { work(b, e); });
}

namespace {

struct Background {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool running = false;
};

void run_jobs(Background* b) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> hold(b->lock);
      b->wake.wait(hold, [b] { return !b->jobs.empty(); });
      job = std::move(b->jobs.front());
      b->jobs.pop_front();
    }
    try {
      job();
    } catch (...) {
    }
    // What the job holds goes here, on this thread, too.
    job = nullptr;
  }
}

// Made once and never destroyed: a job may still be running while the program ends.
Background* background() {
  static Background* b = [] {
    auto* made = new Background;
    try {
      std::thread(run_jobs, made).detach();
      made->running = true;
    } catch (const std::system_error&) {
    }
    return made;
  }();
  return b;
}

}  // namespace

void in_background(std::function<void()> work) {
  Background* b = background();
  if (!b->running) {
    work();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(b->lock);
    b->jobs.push_back(std::move(work));
  }
  b->wake.notify_one();
}

}  // namespace parallel
