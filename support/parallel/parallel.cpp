#include "support/parallel/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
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

namespace {

// The threads of for_parts, kept from job to job: starting a thread maps its stack and a finished
// one unmaps it, and each of those waits for the address space's lock, which the mapping of
// fresh memory (heap::make_room) holds for milliseconds at a time while a large index opens.
struct Latch {
  std::mutex lock;
  std::condition_variable done;
  std::size_t left = 0;
};

struct Worker {
  std::mutex lock;
  std::condition_variable wake;
  std::function<void()> job;
};

struct Pool {
  std::mutex lock;
  std::vector<Worker*> idle;
  std::size_t threads = 0;
};

// More threads than this are let go once their part is done; two jobs at once (a build worked
// out ahead while another runs) stay within it.
std::size_t most_kept() { return 2 * most_threads(); }

// Made once and never destroyed: its threads wait on it while the program ends.
Pool* pool() {
  static Pool* p = [] {
    auto* made = new Pool;
    // A thread going back to the pool cannot fail for want of room (more than this many end).
    made->idle.reserve(most_kept() + 1);
    return made;
  }();
  return p;
}

void serve(Worker* w) {
  Pool* p = pool();
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> hold(w->lock);
      w->wake.wait(hold, [w] { return static_cast<bool>(w->job); });
      job = std::move(w->job);
      w->job = nullptr;
    }
    job();
    job = nullptr;
    std::lock_guard<std::mutex> hold(p->lock);
    if (p->threads > most_kept()) {
      --p->threads;
      delete w;
      return;
    }
    p->idle.push_back(w);
  }
}

// A new thread that runs job (none: it waits for one) and then serves the pool; null when no
// thread, or no memory for one, can be had.
Worker* start_worker(std::function<void()> job) {
  Worker* w = nullptr;
  try {
    w = new Worker;
    w->job = std::move(job);
    std::thread(serve, w).detach();
    return w;
  } catch (...) {
    delete w;
    return nullptr;
  }
}

// Runs job on a kept thread, or on a new one; false when no thread can be had.
bool hand_out(std::function<void()> job) {
  Pool* p = pool();
  Worker* w = nullptr;
  {
    std::lock_guard<std::mutex> hold(p->lock);
    if (!p->idle.empty()) {
      w = p->idle.back();
      p->idle.pop_back();
    } else {
      ++p->threads;
    }
  }
  if (w) {
    // Woken under its lock: once the job is done the worker may end and take its lock with it.
    std::lock_guard<std::mutex> hold(w->lock);
    w->job = std::move(job);
    w->wake.notify_one();
    return true;
  }
  if (start_worker(std::move(job))) return true;
  std::lock_guard<std::mutex> hold(p->lock);
  --p->threads;
  return false;
}

}  // namespace

void start_threads() {
  Pool* p = pool();
  std::lock_guard<std::mutex> hold(p->lock);
  while (p->idle.size() + 1 < most_threads() && p->threads < most_kept()) {
    // The thread waits for a job, and takes the pool's lock only once it has done one.
    Worker* w = start_worker(nullptr);
    if (!w) return;  // they will be started as jobs need them
    ++p->threads;
    p->idle.push_back(w);
  }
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
  Latch latch;
  latch.left = parts - 1;
  std::size_t k = 1;
  for (; k < parts; ++k) {
    bool handed = false;
    try {
      handed = hand_out([&run, &latch, k] {
        run(k);
        // Told under the lock: the caller cannot return, and take the latch with it, before the
        // lock is let go.
        std::lock_guard<std::mutex> hold(latch.lock);
        if (--latch.left == 0) latch.done.notify_one();
      });
    } catch (...) {
      // No memory for the job: the parts handed out need this frame until they end.
    }
    if (!handed) break;  // no more threads to be had: the calling thread does the rest
  }
  run(0);
  for (std::size_t rest = k; rest < parts; ++rest) run(rest);
  {
    std::unique_lock<std::mutex> hold(latch.lock);
    latch.left -= parts - k;
    latch.done.wait(hold, [&latch] { return latch.left == 0; });
  }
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
