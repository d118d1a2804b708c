#include "support/heap/heap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace heap {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

constexpr const char* tunable = "glibc.malloc.hugetlb=1";
// Holds the GLIBC_TUNABLES of the first start ("-" when it had none) while the program starts
// again.
constexpr const char* saved_var = "LEXMORA_SAVED_GLIBC_TUNABLES";

void put_back(const char* saved) {
  if (std::strcmp(saved, "-") == 0)
    unsetenv("GLIBC_TUNABLES");
  else
    setenv("GLIBC_TUNABLES", saved, 1);
  unsetenv(saved_var);
}

}  // namespace

void use_huge_pages(char** argv) {
  if (const char* saved = std::getenv(saved_var)) {
    // The second start: the setting has been read; the environment becomes what it was.
    const std::string was = saved;
    put_back(was.c_str());
    return;
  }
  const char* current = std::getenv("GLIBC_TUNABLES");
  if (current && std::strstr(current, "glibc.malloc.hugetlb")) return;
  const std::string was = current ? current : "-";
  const std::string wanted = current && *current ? std::string(current) + ":" + tunable : tunable;
  setenv(saved_var, was.c_str(), 1);
  setenv("GLIBC_TUNABLES", wanted.c_str(), 1);
  execv("/proc/self/exe", argv);
  // No new start: go on as before.
  put_back(was.c_str());
}

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Blocks up to this size come from the heap (the C library's largest mmap threshold).
constexpr std::size_t heap_block_limit = std::size_t(32) << 20;

void settle_thresholds() {
  static bool done = false;
  if (done) return;
  done = true;
  // Freed memory at the heap's top stays mapped (the room made below would be handed back at
  // once), and blocks up to the limit come from the heap, whose memory is reused, not from
  // fresh mappings each time.
  mallopt(M_MMAP_THRESHOLD, int(heap_block_limit));
  mallopt(M_TRIM_THRESHOLD, int(std::size_t(1) << 30));
}

// The heap's end when room was last made.
const void* brk_at_room = nullptr;

}  // namespace

void make_room(std::size_t bytes) {
  settle_thresholds();
  bytes = std::min(bytes, std::size_t(1) << 30);
  // The heap's top (the free memory after its last block) is what new blocks are carved from
  // once the freed ones do not serve. Blocks are taken until one no longer fits in it and the
  // heap grows, with the padding the C library adds to each growth set to the room wanted;
  // freed, they all join the grown top. Only the blocks' edges are written.
  const std::size_t top = mallinfo2().keepcost;
  if (top < bytes) {
    constexpr std::size_t block_size = heap_block_limit - (std::size_t(1) << 20);
    std::array<void*, 40> blocks{};
    std::size_t taken = 0;
    const void* const brk_before = sbrk(0);
    mallopt(M_TOP_PAD, int(bytes - top));
    while (taken < blocks.size()) {
      // Through a volatile pointer: a compiler may drop a block that is freed unused.
      void* volatile block = std::malloc(block_size);
      if (!block) break;
      blocks[taken++] = block;
      if (sbrk(0) != brk_before) break;
    }
    mallopt(M_TOP_PAD, int(std::size_t(128) << 10));
    while (taken > 0) std::free(blocks[--taken]);
  }
  const std::size_t top_now = top < bytes ? mallinfo2().keepcost : top;
  // The top runs up to the heap's end. The memory below it has been written, and what the
  // thread below maps stays mapped: only the top beyond what was mapped before is left.
  static std::uintptr_t mapped_up_to = 0;
  const auto brk_now = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t top_start = (brk_now - top_now + page - 1) & ~(page - 1);
  const std::uintptr_t start = std::max(top_start, mapped_up_to);
  const std::uintptr_t end = std::min(brk_now, top_start + std::min(top_now, bytes)) & ~(page - 1);
  brk_at_room = reinterpret_cast<const void*>(brk_now);
  if (end <= start) return;
  mapped_up_to = end;
  // Mapping without writing leaves the contents alone, so the caller may use the memory while
  // the thread maps it; pages mapped already cost next to nothing. Small steps keep the thread
  // from holding the address space's lock long.
  try {
    std::thread([start, end] {
      constexpr std::uintptr_t step = std::uintptr_t(2) << 20;
      for (std::uintptr_t at = start; at < end; at += step)
        if (madvise(reinterpret_cast<void*>(at), std::size_t(std::min(step, end - at)),
                    MADV_POPULATE_WRITE) != 0)
          return;
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the memory is mapped as it is first written, as without this.
  }
}

void keep_room(std::size_t bytes) {
  if (sbrk(0) != brk_at_room) make_room(bytes);
}

#else

void use_huge_pages(char**) {}
void make_room(std::size_t) {}
void keep_room(std::size_t) {}

#endif

}  // namespace heap
