// The exception hook and the end of the preview load lock.
#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr int release_delay_ms = 250;
constexpr int max_frames = 64;

std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(name);
}

// The stack is already unwound when the trampoline catches an error, so the trace shows the
// path from the event loop to the handler: which callback it was, not the throw site.
std::string backtrace_text() {
  void* frames[max_frames];
  int n = backtrace(frames, max_frames);
  std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, n), std::free);
  if (!names) return {};
  std::string out = "Traceback (most recent call first):";
  for (int i = 0; i < n; ++i) {
    out += "\n  ";
    out += names.get()[i];
  }
  return out;
}

}  // namespace

void handle_exception(const std::string& exc_type, const std::string& exc_value,
                      const std::string& exc_traceback) {
  std::string record = "Unhandled exception";
  if (!exc_traceback.empty()) {
    record += '\n';
    record += exc_traceback;
  }
  record += '\n';
  record += exc_type;
  record += ": ";
  record += exc_value;
  lg::critical(record);
}

void handle_exception(const std::exception& e) {
  handle_exception(demangled(typeid(e).name()), e.what(), backtrace_text());
}

std::optional<std::string> take_waiting_jump() {
  if (jumps_queued <= 0) return std::nullopt;
  std::string line = "insert";
  if (!jump_queue.empty()) {
    line = jump_queue.front();
    jump_queue.erase(jump_queue.begin());
  }
  --jumps_queued;
  return line;
}

void schedule_release_lock(const std::optional<std::string>&) {
  // The release is armed before anything else can fail, so a jump that throws can never leave
  // the preview locked for good.
  tk::call({"after", std::to_string(release_delay_ms), "::corvane::release_lock"});
  // The preview's jump_to_preview replays the line taken here.
  take_waiting_jump();
}

void release_lock() { html_lock = false; }

}  // namespace corvane
