#include "support/log/log.h"

#include <cstdio>
#include <mutex>

namespace lg {
namespace {
Sink& sink() {
  static Sink s;
  return s;
}
bool capturing = false;
std::string& capture_buffer() {
  static std::string b;
  return b;
}
}  // namespace

const char* level_name(level l) {
  switch (l) {
    case level::debug: return "DEBUG";
    case level::info: return "INFO";
    case level::warning: return "WARNING";
    case level::error: return "ERROR";
    case level::critical: return "CRITICAL";
  }
  return "INFO";
}

// Messages may come from the threads that build a large page; a sink that logs in turn holds
// the lock already.
void write(level l, std::string_view message) {
  static std::recursive_mutex lock;
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (capturing) {
    auto& b = capture_buffer();
    b += level_name(l);
    b += ' ';
    b += message;
    b += '\n';
  }
  if (sink()) {
    sink()(l, message);
    return;
  }
  if (l >= level::warning)
    std::fprintf(stderr, "[%s] %.*s\n", level_name(l), static_cast<int>(message.size()), message.data());
}

void set_sink(Sink s) { sink() = std::move(s); }
void capture(bool on) { capturing = on; }
std::string captured() { return capture_buffer(); }
void clear_captured() { capture_buffer().clear(); }

}  // namespace lg
