// Work shared out to threads: the stretches of a job, and jobs left to run in the background.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/parallel/parallel.h"

// Every stretch once, the calling thread taking the first.
TEST(Parallel, PartsCoverTheJobOnce) {
  std::vector<std::atomic<int>> seen(1000);
  std::atomic<bool> first_here{false};
  const auto me = std::this_thread::get_id();
  parallel::for_parts(seen.size(), 4, [&](std::size_t part, std::size_t b, std::size_t e) {
    if (part == 0 && std::this_thread::get_id() == me) first_here = true;
    for (std::size_t i = b; i < e; ++i) ++seen[i];
  });
  for (const auto& s : seen) EXPECT_EQ(s.load(), 1);
  EXPECT_TRUE(first_here);
}

// The threads of one job serve the next: a job does not start threads of its own each time.
TEST(Parallel, ThreadsAreKeptFromJobToJob) {
  auto workers_of = [] {
    std::mutex lock;
    // The kernel's numbers: a new thread may get the library's id of one that ended.
    std::set<pid_t> ids;
    parallel::for_parts(4, 4, [&](std::size_t part, std::size_t, std::size_t) {
      // Long enough that no thread takes two parts.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::lock_guard<std::mutex> hold(lock);
      if (part > 0) ids.insert(gettid());
    });
    return ids;
  };
  const std::set<pid_t> first = workers_of();
  ASSERT_EQ(first.size(), 3u);
  // A thread goes back to the pool just after its part ends, which may be after the call returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::set<pid_t> second = workers_of();
  EXPECT_EQ(second, first);
}

// Threads started ahead serve a job of most_threads() parts: it starts none of its own.
TEST(Parallel, ThreadsStartedAheadServeTheNextJob) {
  auto threads_now = [] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
  };
  // Any job still ending from a test before goes back to the pool first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  parallel::start_threads();
  const std::size_t before = threads_now();
  std::atomic<std::size_t> during{0};
  const std::size_t parts = parallel::most_threads();
  parallel::for_parts(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
    // Long enough that every part runs on a thread of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (part == 0) during = threads_now();
  });
  EXPECT_EQ(during.load(), before);
  // Once they are all waiting again, none more are started.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  parallel::start_threads();
  EXPECT_EQ(threads_now(), before);
}

// Jobs inside a job's parts, and jobs from several threads at once, each cover their stretches
// once and end; a part that throws is thrown again to its own caller only.
TEST(Parallel, JobsAtOnceAndWithinOneAnotherEachEnd) {
  constexpr std::size_t outer = 6, inner = 500;
  std::vector<std::atomic<int>> seen(outer * inner);
  auto job = [&] {
    parallel::for_parts(outer, outer, [&](std::size_t, std::size_t b, std::size_t e) {
      for (std::size_t o = b; o < e; ++o)
        parallel::for_parts(inner, 4, [&, o](std::size_t, std::size_t ib, std::size_t ie) {
          for (std::size_t i = ib; i < ie; ++i) ++seen[o * inner + i];
        });
    });
  };
  std::thread other(job);
  job();
  EXPECT_THROW(parallel::for_parts(8, 8,
                                   [](std::size_t part, std::size_t, std::size_t) {
                                     if (part == 5) throw std::runtime_error("a part that fails");
                                   }),
               std::runtime_error);
  other.join();
  for (const auto& s : seen) EXPECT_EQ(s.load(), 2);
  std::atomic<int> after{0};
  parallel::for_parts(100, 8, [&](std::size_t, std::size_t b, std::size_t e) {
    after += static_cast<int>(e - b);
  });
  EXPECT_EQ(after.load(), 100);
}

// A background job runs on another thread while the caller goes on, the jobs in the order they
// were given; one that throws ends alone and the next still runs. What a job holds is let go
// of on that thread too.
TEST(Parallel, BackgroundJobsRunInOrderOffTheCallersThread) {
  std::promise<void> go_on;
  std::shared_future<void> started = go_on.get_future().share();
  std::mutex lock;
  std::vector<int> order;
  std::promise<std::thread::id> ran_on;
  std::promise<std::thread::id> freed_on;
  struct NotesWhereFreed {
    explicit NotesWhereFreed(std::promise<std::thread::id>* w) : where(w) {}
    std::promise<std::thread::id>* where;
    ~NotesWhereFreed() { where->set_value(std::this_thread::get_id()); }
  };
  auto held = std::make_shared<NotesWhereFreed>(&freed_on);
  parallel::in_background([&, started] {
    started.wait_for(std::chrono::seconds(5));  // the caller has gone on by now
    ran_on.set_value(std::this_thread::get_id());
    std::lock_guard<std::mutex> hold(lock);
    order.push_back(1);
  });
  parallel::in_background([] { throw std::runtime_error("a job that fails"); });
  parallel::in_background([held, &lock, &order] {
    std::lock_guard<std::mutex> hold(lock);
    order.push_back(3);
  });
  held.reset();
  std::promise<void> done;
  parallel::in_background([&done] { done.set_value(); });
  go_on.set_value();
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(ran_on.get_future().get(), std::this_thread::get_id());
  EXPECT_NE(freed_on.get_future().get(), std::this_thread::get_id());
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}
