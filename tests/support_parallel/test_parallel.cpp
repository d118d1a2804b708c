// Work shared out to threads: the stretches of a job, and jobs left to run in the background.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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
